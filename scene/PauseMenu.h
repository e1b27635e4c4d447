#pragma once
// The pause panel (assets/ui/pause_panel.json): shown while Escape has the app paused,
// with Resume, Settings (the app resumes, then the settings panel shows) and Quit. The game does not step while paused, so the window asks the panel what a
// click hit instead of sending it through the frame.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class PauseMenu {
public:
    enum class Choice { None, Resume, Settings, Quit };
    static constexpr const char* kFile = "pause_panel";

    explicit PauseMenu(eng::Engine& engine) : engine_(engine) {}
    // Opens or closes the panel (built from its file the first time, and again after a scene change).
    void Show(bool shown);
    // What a left click at a screen point (pixels, origin bottom-left) chose.
    Choice Click(const eng::Vec2& screen);

    // Shows the gameplay scene's settings panel as the HUD's settings button does.
    static void OpenSettings();

    // The panel's file against the buttons the menu finds in it (the start's content check).
    static std::vector<std::string> Errors(const eng::ui::CanvasSpec& spec);

private:
    eng::Engine& engine_;
    eng::Ref<eng::GameObject> root_, resume_, settings_, quit_;
};

}  // namespace garmora
