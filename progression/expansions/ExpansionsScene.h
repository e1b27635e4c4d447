#pragma once
// Builds the store and storage expansions from progression/expansions.json and the layout: the
// managers with the layout's walls, groups and volumes, the cards "ExpansionCard_<n>" and
// "StorageExpansionCard_<n>" on the licences tab's expansions and storage pages (store canvas
// template "ExpansionCard": "Title", "Picture", "Price", "BuyBttn", "LockedBttn" with its "Text",
// "OwnedBttn", "Highlighter"), the signs at the layout's expansion signs, and the pop-up
// (ui/expansion_popup.json: "Panel" with "Picture", "Title", "Price", "YesBtn", "NoBtn",
// "Celebration"). The bought count takes effect here, before anything of the scene starts.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

inline constexpr const char* kExpansionPopUpFile = "expansion_popup";

void BuildExpansions(eng::Engine& engine, ReferenceManager& refs);
// The table, its layout volumes and the canvases' elements the builder binds.
std::vector<std::string> ExpansionContentErrors(const std::filesystem::path& assetsDir);

// The harness's "expansions" section.
nlohmann::json ExpansionsState();

}  // namespace garmora
