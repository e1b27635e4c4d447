#pragma once
// The tutorial's own canvas (assets/ui/tutorial_canvas.json): the welcome panel, the look and walk
// hint panels, and the pointers the steps show over other canvases' elements (hands, arrows and
// highlight frames). Everything starts hidden; the tutorial's steps show what they need through
// Show and PointAt, which keep the canvas itself on exactly while one of its elements shows.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
namespace eng::ui {
class Button;
class Text;
struct CanvasSpec;
}  // namespace eng::ui

namespace garmora {

class ReferenceManager;

inline constexpr std::string_view kTutorialCanvasFile = "tutorial_canvas";

class TutorialCanvas : public eng::Component {
public:
    eng::ui::Button* welcomePanel = nullptr;
    eng::GameObject* lookAroundPanel = nullptr;
    eng::GameObject* moveAroundPanel = nullptr;
    // Pointers.
    eng::GameObject* uiArrow = nullptr;
    eng::GameObject* uihighlighter = nullptr;
    eng::GameObject* setPriceIndHand = nullptr;
    eng::GameObject* buyHighlighter = nullptr;
    eng::GameObject* buyBtnHighlighter = nullptr;
    eng::GameObject* UseEnergyHand = nullptr;
    eng::GameObject* storeBtnHand = nullptr;
    eng::GameObject* licenseTabHand = nullptr;
    eng::GameObject* licenseInnerTabHand = nullptr;
    eng::GameObject* licenseCardHand = nullptr;

    // Shows the pointer over the element it marks (which a tap on it reaches); none hides it.
    void PointAt(eng::GameObject* pointer, eng::GameObject* target);
    // Shows or hides one of the canvas's elements.
    void Show(eng::GameObject* element, bool on);
    // Every pointer of this canvas.
    std::vector<eng::GameObject*> Pointers() const;

    // Keeps each shown pointer on the element it marks, wherever that element stands on screen
    // (a frame round it, a hand just below it, or above it near the screen's bottom).
    void LateUpdate() override;
};

// Builds the canvas, hidden, its texts from the "Tutorial/" terms.
TutorialCanvas* BuildTutorialCanvas(eng::Engine& e);
// The elements the builder binds, for the content check.
std::vector<std::string> TutorialCanvasErrors(const eng::ui::CanvasSpec& spec);

}  // namespace garmora
