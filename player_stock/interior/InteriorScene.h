#pragma once
// Builds the store's interior design into the gameplay scene: the manager, its panel and cards
// (assets/ui/store_interior_canvas.json), the looks of interior/interior.json, the store's floor
// and wall renderers, and the design table; checks that content at start; the `interior`
// snapshot section.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

inline constexpr const char* kStoreInteriorCanvasFile = "store_interior_canvas";

void BuildStoreInterior(eng::Engine& e, ReferenceManager& refs);
std::vector<std::string> StoreInteriorContentErrors(const std::filesystem::path& assetsDir);
nlohmann::json StoreInteriorState();

}  // namespace garmora
