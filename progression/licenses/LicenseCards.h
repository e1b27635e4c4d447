#pragma once
// Puts one LicenseCard per licence, licence 0 first (owned from the start), on the licences tab's products page, from the
// store canvas's template "LicenseCard" ("Name", "Price", "BuyBttn", "LockedBttn" with its
// "Text", "OwnedBttn", "Highlighter"), named "LicenseCard_" + the licence number.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class Engine;
namespace ui {
struct CanvasSpec;
}
}  // namespace eng

namespace garmora {

class ReferenceManager;

void BuildLicenseCards(eng::Engine& engine, ReferenceManager& refs);
// The cards built again for the licence registry's current set (the old cards are taken off the
// page and destroyed).
void RebuildLicenseCards(eng::Engine& engine, ReferenceManager& refs);
std::vector<std::string> LicenseCardErrors(const eng::ui::CanvasSpec& spec);

// The harness's "licenses" section: the owned numbers, the purchase count, each card's look,
// the products page's names in order and the prices the player set, by product name.
nlohmann::json LicensesState();

}  // namespace garmora
