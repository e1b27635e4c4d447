#pragma once
// The services tab's prices and levels as the content table gives them
// (assets/store/services_tab.json):
//
//   { "queueLicense":   { "energy", "level" },     the checkout-queue licence
//     "cashierLicense": { "energy", "level" },     the cashier licence
//     "queueUpgrades":  [ { "places", "price", "level" } ] }   one per queue upgrade, in order
//
// Energy in whole points, prices in whole dollars, levels are shop levels. Upgrade i owns
// 6 + i checkout places (the first run owns 5): one upgrade per "QueueSlotUpgrade<n>" point of
// the store layout, whose place n + 1 it opens. Errors name the file and the JSON pointer of the
// field ("store/services_tab.json: /queueUpgrades/1/price: ...").
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct ServiceLicenseRecord {
    int energy = 0;
    int level = 1;
};

struct QueueUpgradeRecord {
    int places = 6;  // the checkout places owning this upgrade means ("coQueue")
    int price = 0;   // whole dollars
    int level = 1;
};

struct ServicesTabTable {
    ServiceLicenseRecord queueLicense;
    ServiceLicenseRecord cashierLicense;
    std::vector<QueueUpgradeRecord> queueUpgrades;
};

struct ServicesTabLoad {
    ServicesTabTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kServicesTabFile = "store/services_tab.json";
// The places a first run owns; the first upgrade owns one more.
inline constexpr int kFirstRunQueuePlaces = 5;

ServicesTabLoad ParseServicesTab(const std::string& text, const std::string& file = kServicesTabFile);
ServicesTabLoad LoadServicesTab(const std::filesystem::path& assetsDir);
// The table's errors, then every upgrade without its "QueueSlotUpgrade<n>" point of the store
// layout and every such point without its upgrade.
std::vector<std::string> ServicesTabErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
