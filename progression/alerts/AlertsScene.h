#pragma once
// Builds the store alerts over the canvases they mark: the dot "storeBttnIndicator" under the
// play screen's "storeBttn" (gameplay_canvas.json), and in store_canvas.json the dots
// "licensesTabBttnIndicator" under "Panel/LicenseBttn", "servicesTabBttnIndicator" under
// "Panel/ManageBttn" and one under each page button of the Licenses tab (Products, Expansions,
// Storage, Checkout Queue).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;
class StoreAlertManager;

// Missing or wrongly kinded buttons and dots in either canvas file.
std::vector<std::string> StoreAlertCanvasErrors(const std::filesystem::path& assetsDir);
// The manager (refs.storeAlertManager), after the store canvas and the play screen are built.
StoreAlertManager* BuildStoreAlerts(eng::Engine& e, ReferenceManager& refs);
// The snapshot's "alerts": current {type, number, key} or null, alertKey, dots (shown, sorted),
// armed (the buttons that mark the alert watched when pressed, sorted), tabDotHeld.
nlohmann::json AlertsSnapshot(eng::Engine& e);

}  // namespace garmora
