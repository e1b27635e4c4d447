#pragma once
// The older controls: not the game, a small room whose floor and walls are plain boxes, walked by
// the older touch joystick (Joystick_D on the touch area of assets/ui/controls_canvas.json, bottom
// left) and looked round by the older touch look (CameraLook_Old, any finger off the interface).
// Its snapshot section is "controls".
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

inline constexpr const char* kControlsCanvasFile = "controls_canvas";

void BuildControlsScene(eng::Engine& engine);
void AddControlsSnapshotSection(eng::Engine& engine);
// The canvas's faults: unreadable, or an element the scene binds missing.
std::vector<std::string> ControlsContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
