#pragma once
// Puts the services tab's licence cards (checkout queue, cashier) and the licences tab
// (LicensesStoreUI with its four pages and the checkout-queue upgrade cards, one per upgrade of
// assets/store/services_tab.json) onto the store canvas, with the two licences' information
// panels (assets/ui/coqueue_unlocked_panel.json, cashiers_unlocked_panel.json).
//
// Element names, under "StoreCanvas/Panel": "ServicesPanel/COQueueLicenseCard" and
// "ServicesPanel/CashierLicenseCard" ("BuyBttn", "LockedInst", "BoughtInst", "Highlighter",
// "RequiredLevel"); "LicensesPanel" with the page buttons "LicensesTabBttn", "ExpansionsTabBttn",
// "StorageTabBttn", "COQueueTabBttn" and the pages "LicensePage", "ExpansionPage", "StoragePage",
// "COQueuePage"; queue cards "COQueuePage/Viewport/Content/CounterUpdateCard_" + places, from the
// template "QueueUpgradeCard" ("Name", "BuyBttn", "LockedInst/RequiredLevel", "BoughtInst",
// "LockedIcon", "UnlockedIcon", "Highlighter").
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

class CounterUpdateCard;
class ReferenceManager;
class StoreUIManager;
struct QueueUpgradeRecord;

inline constexpr const char* kCOQueueUnlockedPanelFile = "coqueue_unlocked_panel";
inline constexpr const char* kCashiersUnlockedPanelFile = "cashiers_unlocked_panel";

void BuildServicesTab(eng::Engine& engine, ReferenceManager& refs);
// One more queue-upgrade card at the end of the checkout-queue page.
CounterUpdateCard* AddQueueUpgradeCard(eng::Engine& engine, StoreUIManager& store, const QueueUpgradeRecord& upgrade);
// Every element of the store canvas the builder binds that the file lacks.
std::vector<std::string> ServicesTabCanvasErrors(const eng::ui::CanvasSpec& spec);
// The information panels' elements.
std::vector<std::string> LicenceInfoPanelErrors(const eng::ui::CanvasSpec& spec);

// The harness's "services" section: the two licences, the discard card and the queue upgrades as
// their cards show them.
nlohmann::json ServicesState();

}  // namespace garmora
