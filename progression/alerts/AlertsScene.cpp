/*
 * Wires one StoreAlertManager to buttons and dots that live on two canvases, and reports its
 * state. One path table per canvas serves both the check of the canvas files and the binding at
 * run time, so the check covers the same paths the build looks up. The build takes the store and
 * the play screen from ReferenceManager, and the snapshot only reads.
 */
#include "progression/alerts/AlertsScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/GameplayHud.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/alerts/StoreAlertManager.h"
#include "progression/objectives/ProgressionObjectiveController.h"

namespace garmora {
namespace {

namespace ui = eng::ui;
using M = StoreAlertManager;

// Paths start from the store canvas's root. The page buttons and their dots sit inside
// LicensesPanel, so a page dot can be switched on and still be out of sight while that panel is
// closed.
const ui::BindingTable<M>& StoreCanvasBindings() {
    static const ui::BindingTable<M> table = {
        ui::Bind("StoreAlertManager.storeTabBttn", &M::storeTabBttn, "Panel/StoreTabBttn"),
        ui::Bind("StoreAlertManager.licensesTabBttn", &M::licensesTabBttn, "Panel/LicenseBttn"),
        ui::Bind("StoreAlertManager.servicesTabBttn", &M::servicesTabBttn, "Panel/ManageBttn"),
        ui::Bind("StoreAlertManager.licensesTab", &M::licensesTab, "Panel/LicensesPanel"),
        ui::Bind("StoreAlertManager.storeExpansionsBttn", &M::storeExpansionsBttn, "Panel/LicensesPanel/ExpansionsTabBttn"),
        ui::Bind("StoreAlertManager.counterUpdatesBttn", &M::counterUpdatesBttn, "Panel/LicensesPanel/COQueueTabBttn"),
        ui::Bind("StoreAlertManager.storageExpansionsBttn", &M::storageExpansionsBttn, "Panel/LicensesPanel/StorageTabBttn"),
        ui::Bind("StoreAlertManager.licensesTabBttnIndicator", &M::licensesTabBttnIndicator,
                 "Panel/LicenseBttn/licensesTabBttnIndicator"),
        ui::Bind("StoreAlertManager.servicesTabBttnIndicator", &M::servicesTabBttnIndicator,
                 "Panel/ManageBttn/servicesTabBttnIndicator"),
        ui::Bind("StoreAlertManager.licensesBttnIndicator", &M::licensesBttnIndicator,
                 "Panel/LicensesPanel/LicensesTabBttn/licensesBttnIndicator"),
        ui::Bind("StoreAlertManager.storeExpansionsBttnIndicator", &M::storeExpansionsBttnIndicator,
                 "Panel/LicensesPanel/ExpansionsTabBttn/storeExpansionsBttnIndicator"),
        ui::Bind("StoreAlertManager.counterUpdatesBttnIndicator", &M::counterUpdatesBttnIndicator,
                 "Panel/LicensesPanel/COQueueTabBttn/counterUpdatesBttnIndicator"),
        ui::Bind("StoreAlertManager.storageExpansionsBttnIndicator", &M::storageExpansionsBttnIndicator,
                 "Panel/LicensesPanel/StorageTabBttn/storageExpansionsBttnIndicator"),
    };
    return table;
}

// Kept apart from the store table because its path starts from the play screen's root, a different
// object.
const ui::BindingTable<M>& HudBindings() {
    static const ui::BindingTable<M> table = {
        ui::Bind("StoreAlertManager.storeBttnIndicator", &M::storeBttnIndicator, "storeBttn/storeBttnIndicator"),
    };
    return table;
}

void CheckCanvas(const std::filesystem::path& assetsDir, std::string_view name, const ui::BindingTable<M>& table,
                 std::vector<std::string>& errors) {
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(assetsDir, name);
    if (file.spec) ui::CheckBindings(*file.spec, table, errors);  // a file that does not read is reported by its owner
}

const char* TypeName(ProgressionObjectiveType t) { return ProgressionObjectiveTypeName(t); }

}  // namespace

std::vector<std::string> StoreAlertCanvasErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors;
    CheckCanvas(assetsDir, kStoreCanvasFile, StoreCanvasBindings(), errors);
    CheckCanvas(assetsDir, kGameplayCanvasFile, HudBindings(), errors);
    return errors;
}

// The manager gets an object of its own, so closing the store canvas doesn't disable it and it
// still hears objective updates. The bindings must be in place before its Start runs, since Start
// adds click listeners only to buttons that are already set.
StoreAlertManager* BuildStoreAlerts(eng::Engine& e, ReferenceManager& refs) {
    auto* alerts = e.CreateObject("StoreAlertManager")->AddComponent<StoreAlertManager>();
    refs.storeAlertManager = alerts;
    if (StoreUIManager* store = refs.StoreUIManager) {
        alerts->storeCanvas = store->gameObject();
        ui::ApplyBindings(*alerts, store->gameObject(), StoreCanvasBindings());
    }
    if (GameplayCanvas* hud = refs.GameplayCanvas) ui::ApplyBindings(*alerts, hud->gameObject(), HudBindings());
    return alerts;
}

// The result is null when there is no manager. After an alert is watched, current is null but
// alertKey still holds its key: once store expansion 2 is watched, alertKey still ends in "_2".
nlohmann::json AlertsSnapshot(eng::Engine&) {
    ReferenceManager* refs = ReferenceManager::Instance();
    const StoreAlertManager* a = refs ? refs->storeAlertManager : nullptr;
    if (!a) return nlohmann::json();
    nlohmann::json current;  // null when cleared
    // The empty key, not the type, tells that nothing is current, since clearing an alert sets the
    // type back to licenseAvailable. The nested pairs become a JSON object because each one starts
    // with a string.
    if (!a->currentAlertKey.empty())
        current = {{"type", TypeName(a->currentAlertType)}, {"number", a->currentUniqueId}, {"key", a->currentAlertKey}};
    return {{"current", current},
            {"alertKey", a->alertKey},
            {"dots", a->ShownDots()},
            {"armed", a->ArmedButtons()},
            {"tabDotHeld", a->isLicensesTabIndicatorOn}};
}

}  // namespace garmora
