#pragma once
// The look-at panel of a box: its picture, the name of what it holds and "Count: n". Opened and
// closed through the canvas layer while the crosshair is on a box.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace eng::ui {
class Image;
class Text;
struct CanvasSpec;
}  // namespace eng::ui

namespace garmora {

class Box;
class UICanvas;
class UICanvases;

class BoxSpecsCanvas : public eng::Component {
public:
    eng::ui::Image* renderImage = nullptr;
    eng::ui::Text* nameText = nullptr;
    eng::ui::Text* countText = nullptr;
    UICanvas* uiCanvas = nullptr;

    void ShowBoxSpecs(Box* box);
    void HideBoxSpecs();

    static std::string CountText(int count) { return "Count: " + std::to_string(count); }
};

// Puts the BoxSpecsCanvas on the canvas layer's box panel (assets/ui/box_look_panel.json) and
// binds its picture "Panel/RenderImage" and texts "Panel/NameText" and "Panel/CountText".
BoxSpecsCanvas* BuildBoxSpecsCanvas(UICanvases& canvases);
// What the box panel's file must hold for those bindings.
std::vector<std::string> BoxSpecsPanelErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
