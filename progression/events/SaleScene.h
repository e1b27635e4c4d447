#pragma once
// Builds the sale event from assets/events/sale.json: the manager, its pop-up
// (ui/sale_canvas.json: "Panel" with "SaleRewardedBtn" and "CloseBtn") and the countdown on the
// day HUD ("SaleTimer" with "Background" and "RemainingTime").
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
struct StoreLayoutDoc;

inline constexpr const char* kSaleCanvasFile = "sale_canvas";

void BuildSaleEvent(eng::Engine& engine, ReferenceManager& refs);
std::vector<std::string> SaleContentErrors(const std::filesystem::path& assetsDir);
// What the sale needs of the store's layout: both bus paths of two points or more, a
// touristSpot and the four camera shots, each missing one "layout/store.json: objects: ...".
std::vector<std::string> SaleLayoutErrors(const StoreLayoutDoc& layout);
// The harness's "sale" section.
nlohmann::json SaleState();

}  // namespace garmora
