#pragma once
// The economy variants' table (assets/economy/economy.json): the start-up migration's multiplier
// and build id, the diagnostic switches, what the small store changes, what the new licences
// change and the new economy's prices and unlock levels. The old economy's prices are the
// tables' own (licenses.json, expansions.json, services_tab.json, furniture.json, decor.json,
// level_up.json, storage.json); the new economy's furniture and decor prices sit on each piece
// ("newEconomyPrice"), so every list keeps its length and order in both economies.
//
// Errors are "economy/economy.json: /json/pointer: reason", all collected in one pass.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace garmora {

struct ProductCatalogue;

struct EconomyMarker {
    eng::Vec3 position{0.f};
    eng::Vec3 rotation{0.f};  // Euler degrees
};

struct SmallStoreSettings {
    // The two starting licences the small store replaces, by the set's licences 0 and 1, at
    // these licence numbers.
    std::string licenseSet = "smallStore";
    int license_0_B_Index = 0, license_1_B_Index = 1;
    // The expansion cards' pictures, by expansion number - 1.
    std::vector<std::string> expansionsCardSprites;
    // Where the player, the first rack, dustbin A and the second store sign stand.
    EconomyMarker playerPos, firstRackPos, dustbin_A_Pos, storeName2Pos;
    std::string dustbinA = "Dustbin_0", storeName2 = "StoreNameSign2";
    int doorBExpansionNo = 1, doorCExpansionNo = 2;
    int dustbin_B_ExpansionNo = 1, dustbin_C_ExpansionNo = 2;
    // The tutorial in the small store.
    int orderProductIndex = 0, tutorialCheckOuts = 3;
};

struct NewLicensesSettings {
    std::string licenseSet = "newLicenses";
    int firstProdLicenseIndex = 0, tutLicenseIndex = 1, orderProductIndex = 0;
    std::vector<int> licAvailableLevels, availableLicensesList;
    std::string license_inst = "Purchase license number {0} from store";
};

struct NewEconomySettings {
    std::vector<int> licencePrices;  // by licence number, for every set
    std::vector<int> expansionPrices, storageExpansionPrices, counterUpdatePrices;
    int firstFurniturePrice = 0, secondFurniturePrice = 0, firstStorageFurniturePrice = 0;
    int cashierReqLvl = 1, storageReqLvl = 1;
};

struct EconomySettings {
    int economyMultiplier = 1;
    int versionCodeOfCheck = 100;
    bool smallStoreDebug = false, openStoreBtnDebug = false, newLicensesDebug = false, newEconomyDebug = false;
    SmallStoreSettings smallStore;
    NewLicensesSettings newLicences;
    NewEconomySettings newEconomy;
};

struct EconomySettingsLoad {
    EconomySettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr std::string_view kEconomySettingsFile = "economy/economy.json";

EconomySettingsLoad ParseEconomySettings(std::string_view text, std::string_view fileName);
EconomySettingsLoad LoadEconomySettings(const std::filesystem::path& assetsDir);
// The table's own errors and those against the other tables: the licence sets it names and the
// counts of its price lists.
std::vector<std::string> EconomySettingsErrors(const std::filesystem::path& assetsDir);
void CheckEconomyAgainst(const EconomySettings& s, const ProductCatalogue& catalogue, std::size_t storeExpansions,
                         std::size_t storageExpansions, std::size_t counterUpdates, std::vector<std::string>& errors);

}  // namespace garmora
