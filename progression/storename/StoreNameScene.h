#pragma once
// Builds the store name: the two signs of the layout ("StoreNameSign1", "StoreNameSign2") made
// targetable with their video icons, the preview camera point ("StoreNamePreviewCam"), the
// rename popup and the signs' own fields (assets/ui/store_name_canvas.json).
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildStoreName(eng::Engine& e, ReferenceManager& refs);
// The faults of store_name.json and of the popup's canvas file.
std::vector<std::string> StoreNameContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
