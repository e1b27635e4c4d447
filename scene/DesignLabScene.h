#pragma once
// The design lab: not the game, a small stage (assets/designlab/design_lab.json) with a mug whose
// body takes the colours and whose label takes the stickers, chosen from the two rows of buttons
// of assets/ui/design_lab_canvas.json. Its snapshot section is "designLab".
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

inline constexpr const char* kDesignLabCanvasFile = "design_lab_canvas";

void BuildDesignLabScene(eng::Engine& engine);
void AddDesignLabSnapshotSection(eng::Engine& engine);
// The lab's faults: its table's, and the canvas unreadable or without an element the scene binds.
std::vector<std::string> DesignLabContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
