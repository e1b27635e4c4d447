#pragma once
// What each shop level makes available, as content gives it (assets/progression/level_up.json):
// the four level/item list pairs (the level at position i offers the item number at position i),
// the single levels of the counter, cashier and storage licences, the localisation terms of the
// unlock panel's rows, the large cards' titles and the counter-update card's pictures.
//
// Other tables decide the same levels, so the start checks them against each other: licence n
// is offered at its reqShopLevel, the storage licence at the storage room's level, and the
// counter licence, cashier licence and counter updates at the services tab's levels (when
// store/services_tab.json exists), and store and storage expansion n at the level
// progression/expansions.json sells it at.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng::loc {
class Localization;
}

namespace garmora {

struct LicenseSet;

struct LevelUpTable {
    std::vector<int> licAvailableLevels, availableLicensesList;
    std::vector<int> storeExpansionAvailableLevels, availableStoreExpansionsList;
    std::vector<int> storageExpansionAvailableLvls, availableStorageExpansionsList;
    std::vector<int> cocUpdateAvailableLvls, availableCocUpdateList;
    int checkOutCounterUnlockLevel = 0;
    int cashierUnlockLevel = 0;
    int storageUnlockLevel = 0;
    // The row texts' terms by row: license, storeExpansion, storageExpansion, counter, cashier,
    // storage, counterUpdate, none.
    std::map<std::string, std::string> rowTerms;
    // The large cards' titles by card name (mainCard_Expansion ...); the licence card takes its
    // licence's name.
    std::map<std::string, std::string> cardTitles;
    std::map<std::string, std::string> cardPictures;  // the pictures of the cards that unlock a service
    // The counter-update card's picture and its floor sign's, by update number - 1.
    std::vector<std::string> allCountersMainSprites, allCountersFeetSignSprites;
};

// The row keys of rowTerms and the card names of cardTitles, in the panel's order.
const std::vector<std::string>& LevelUpRowKeys();
const std::vector<std::string>& LevelUpTitledCards();
// The cards of cardPictures: those that unlock a service (the counter, a cashier, the storage room).
const std::vector<std::string>& LevelUpPicturedCards();

struct LevelUpTableLoad {
    LevelUpTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kLevelUpFile = "progression/level_up.json";
// The levels the services tab sells its licences and counter updates at (absent: not checked).
struct ServicesTabLevels {
    int counterLicense = 0;
    int cashierLicense = 0;
    std::vector<int> counterUpdates;  // by update number - 1
};

// The levels the expansions table sells store and storage expansions at, by number - 1.
struct ExpansionLevels {
    std::vector<int> store, storage;
};

// One document, checked on its own (fields, kinds, list pairs, levels 1 to 100, items from 1).
LevelUpTableLoad ParseLevelUpTable(const std::string& text, const std::string& fileName);
// The table against the tables that lock the same levels; one error per disagreement, with the
// level list's JSON pointer.
void CheckLevelUpLocks(const LevelUpTable& table, const std::string& fileName, const LicenseSet& licences,
                       int storageRoomLevel, const std::optional<ServicesTabLevels>& services,
                       const ExpansionLevels& expansions, std::vector<std::string>& errors);
// Every row term is a term of the languages (a missing one would show its key).
void CheckLevelUpTerms(const LevelUpTable& table, const std::string& fileName, const eng::loc::Localization& texts,
                       std::vector<std::string>& errors);
// The shipped file, read and checked against the shipped tables (each reported once by its own
// loader elsewhere: a table that does not read is not checked against).
LevelUpTableLoad LoadLevelUpTable(const std::filesystem::path& assetsDir);
LevelUpTableLoad LoadLevelUpTable();

}  // namespace garmora
