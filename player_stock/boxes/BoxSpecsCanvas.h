#pragma once
// The look-at panel of a box: its picture, the name of what it holds and "Count: n". Opened and
// closed through the canvas layer while the crosshair is on a box.
#include "engine/core/Component.h"

namespace eng::ui {
class Image;
class Text;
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

// Fills the canvas layer's box panel with the picture and the two texts (layout from
// assets/ui/stock_panels.json) and puts the BoxSpecsCanvas on it.
BoxSpecsCanvas* BuildBoxSpecsCanvas(UICanvases& canvases);

}  // namespace garmora
