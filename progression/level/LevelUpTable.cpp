/*
 * Turns the level-up JSON document into a LevelUpTable and gathers its problems as readable error
 * texts instead of stopping at the first bad field. Parsing looks at the document alone; the term
 * check and the lock check then compare the parsed table with the localisation and with the tables
 * that sell the same items. LoadLevelUpTable runs them in that order and goes past parsing only
 * when it left no errors, because the lock check matches levels to items by position. All errors
 * land in the one list of the returned LevelUpTableLoad.
 */
#include "progression/level/LevelUpTable.h"

#include "progression/expansions/ExpansionSettings.h"

#include <algorithm>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/localization/Localization.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/storage/StorageRoomTable.h"
#include "player_stock/store/ServicesTabTable.h"
#include "progression/expansions/ExpansionSettings.h"

namespace garmora {

namespace {

using Json = eng::json::Json;
// Highest shop level that the level lists and the single levels may name; the lowest is 1.
constexpr int kMaxLevel = 100;

// A level list and the item list that runs parallel to it, as two JSON keys and the members they
// fill. The member pointers let one loop in ParseLevelUpTable handle the pairs alike.
struct ListPair {
    const char* levels;
    const char* items;
    std::vector<int> LevelUpTable::*levelsField;
    std::vector<int> LevelUpTable::*itemsField;
};
// A pair added here is read, size-checked and accepted as a known field without further code, but
// CheckLevelUpLocks needs its own call for it.
const ListPair kPairs[] = {
    {"licAvailableLevels", "availableLicensesList", &LevelUpTable::licAvailableLevels,
     &LevelUpTable::availableLicensesList},
    {"storeExpansionAvailableLevels", "availableStoreExpansionsList", &LevelUpTable::storeExpansionAvailableLevels,
     &LevelUpTable::availableStoreExpansionsList},
    {"storageExpansionAvailableLvls", "availableStorageExpansionsList", &LevelUpTable::storageExpansionAvailableLvls,
     &LevelUpTable::availableStorageExpansionsList},
    {"cocUpdateAvailableLvls", "availableCocUpdateList", &LevelUpTable::cocUpdateAvailableLvls,
     &LevelUpTable::availableCocUpdateList},
};
// A single level that is refused keeps its default of 0, which lies outside the accepted 1 to 100.
const struct {
    const char* key;
    int LevelUpTable::*field;
} kSingles[] = {
    {"checkOutCounterUnlockLevel", &LevelUpTable::checkOutCounterUnlockLevel},
    {"cashierUnlockLevel", &LevelUpTable::cashierUnlockLevel},
    {"storageUnlockLevel", &LevelUpTable::storageUnlockLevel},
};

// JSON pointer to a list entry, counted from 0: "licAvailableLevels" with 2 gives
// /licAvailableLevels/2, the third entry.
std::string Ptr(const std::string& key, std::size_t i) { return "/" + key + "/" + std::to_string(i); }

// The type is tested before the value is read, so a text or a fraction is refused rather than
// converted. Both bounds are included, and comparing as long long lets a number too large for int
// fail here before IntList or ParseLevelUpTable narrows it.
bool WholeIn(const Json& v, int lo, int hi) {
    return v.is_number_integer() && v.get<long long>() >= lo && v.get<long long>() <= hi;
}

// A list whose every entry the reader takes; an entry it refuses is named with the message.
template <class T, class Read>
std::vector<T> ListOf(const Json& root, const char* key, const char* listMessage, const std::string& itemMessage,
                      eng::json::TableReader& r, const Read& read) {
    // A refused entry is left out and later ones move up: [3, "x", 7] gives {3, 7} and an error
    // for index 1. Positions match the document only when nothing was refused.
    std::vector<T> out;
    const Json* list = r.Member(root, "", key);
    if (!list) return out;
    if (!list->is_array()) {
        r.Error(std::string("/") + key, listMessage);
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (const std::optional<T> v = read((*list)[i]))
            out.push_back(*v);
        else
            r.Error(Ptr(key, i), itemMessage);
    }
    return out;
}

// The lambda answers nullopt outside lo to hi, and ListOf then reports the text built here from
// the same two bounds.
std::vector<int> IntList(const Json& root, const char* key, int lo, int hi, eng::json::TableReader& r) {
    return ListOf<int>(root, key, "must be a list of whole numbers",
                       "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), r,
                       [&](const Json& v) { return WholeIn(v, lo, hi) ? std::optional<int>(v.get<int>()) : std::nullopt; });
}

// An empty text is refused just like a wrong type, so the result holds no blank entries.
std::vector<std::string> TextList(const Json& root, const char* key, eng::json::TableReader& r) {
    return ListOf<std::string>(root, key, "must be a list of texts", "must be a non-empty text", r, [](const Json& v) {
        return v.is_string() && !v.get_ref<const std::string&>().empty() ? std::optional<std::string>(v.get<std::string>())
                                                                         : std::nullopt;
    });
}

// Reads an object whose fields must be exactly the given names: first the fields that are not in
// names are reported, then the names that have no usable field. The result holds just the accepted
// entries, so it can be smaller than names when errors were added.
std::map<std::string, std::string> TextMap(const Json& root, const char* key, const std::vector<std::string>& names,
                                           eng::json::TableReader& r) {
    std::map<std::string, std::string> out;
    const Json* object = r.Member(root, "", key);
    if (!object) return out;
    const std::string at = std::string("/") + key;
    if (!object->is_object()) {
        r.Error(at, "must be an object");
        return out;
    }
    for (auto it = object->begin(); it != object->end(); ++it)
        if (std::find(names.begin(), names.end(), it.key()) == names.end()) r.Error(at, "unknown field \"" + it.key() + "\"");
    for (const std::string& name : names) {
        const auto it = object->find(name);
        if (it == object->end())
            r.Error(at, "missing field \"" + name + "\"");
        else if (!it->is_string() || it->get_ref<const std::string&>().empty())
            r.Error(at + "/" + name, "must be a non-empty text");
        else
            out[name] = it->get<std::string>();
    }
    return out;
}

// The level at position i of a list against the level the locking table sells the item at.
void CheckLevels(const std::vector<int>& levels, const std::vector<int>& items, const char* levelsKey,
                 const std::string& fileName, const std::string& what, const auto& levelOf,
                 std::vector<std::string>& errors) {
    // With levels {2, 4} and items {1, 3}, a table that sells item 3 at level 5 gives an error at
    // index 1: opens at shop level 5, not 4. Stopping at the shorter list keeps both reads in
    // range.
    for (std::size_t i = 0; i < levels.size() && i < items.size(); ++i) {
        // An empty answer means the other table has no such item, which gets its own message
        // instead of a level comparison.
        const std::optional<int> want = levelOf(items[i]);
        const std::string at = fileName + ": " + Ptr(levelsKey, i) + ": ";
        if (!want)
            errors.push_back(at + "no " + what + " " + std::to_string(items[i]));
        else if (*want != levels[i])
            errors.push_back(at + what + " " + std::to_string(items[i]) + " opens at shop level " +
                             std::to_string(*want) + ", not " + std::to_string(levels[i]));
    }
}

// The same comparison for a level that stands alone, so the pointer is the key without an index.
void CheckSingle(int level, int want, const char* key, const std::string& fileName, const std::string& what,
                 std::vector<std::string>& errors) {
    if (level != want)
        errors.push_back(fileName + ": /" + key + ": the " + what + " opens at shop level " + std::to_string(want) +
                         ", not " + std::to_string(level));
}

}  // namespace

// Built on the first call and kept for the run, so the returned reference stays valid. TextMap
// demands exactly these fields in rowTerms, so adding a name here makes a document without it
// fail.
const std::vector<std::string>& LevelUpRowKeys() {
    static const std::vector<std::string> keys = {"license", "storeExpansion", "storageExpansion", "counter",
                                                  "cashier", "storage",        "counterUpdate",    "none"};
    return keys;
}

// The exact fields of cardTitles; one missing or one extra is an error.
const std::vector<std::string>& LevelUpTitledCards() {
    static const std::vector<std::string> cards = {"mainCard_Expansion",      "mainCard_StorageExpansion",
                                                   "mainCard_CounterUpdate",  "mainCard_CounterLicense",
                                                   "mainCard_CashierLicense", "mainCard_StorageLicense",
                                                   "mainCard_keepPlaying"};
    return cards;
}

// These names are in LevelUpTitledCards too, so a card with a picture also has a title.
const std::vector<std::string>& LevelUpPicturedCards() {
    static const std::vector<std::string> cards = {"mainCard_CounterLicense", "mainCard_CashierLicense",
                                                   "mainCard_StorageLicense"};
    return cards;
}

LevelUpTableLoad ParseLevelUpTable(const std::string& text, const std::string& fileName) {
    LevelUpTableLoad out;
    eng::json::TableReader r(fileName, out.errors);
    Json root;
    // Without a root object there is nothing to look up, so the table keeps its defaults and the
    // remaining checks are skipped.
    if (!r.ParseObject(text, root)) return out;
    // Names allowed at the top level of the document. A key that is read below but not added here
    // would be reported as unknown. The views point at string literals, so they stay valid.
    std::vector<std::string_view> known;
    for (const ListPair& p : kPairs) known.insert(known.end(), {p.levels, p.items});
    for (const auto& s : kSingles) known.push_back(s.key);
    known.insert(known.end(), {"rowTerms", "cardTitles", "cardPictures", "allCountersMainSprites", "allCountersFeetSignSprites"});
    for (auto it = root.begin(); it != root.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) r.Error("", "unknown field \"" + it.key() + "\"");

    LevelUpTable& t = out.table;
    for (const ListPair& p : kPairs) {
        t.*p.levelsField = IntList(root, p.levels, 1, kMaxLevel, r);
        t.*p.itemsField = IntList(root, p.items, 1, 1000, r);
        // Sizes come from the document, not from the vectors just filled, since a refused entry is
        // missing there and would cause a second, misleading error. The contains test comes first
        // because operator[] on a non-const Json would insert the absent key.
        const Json* a = root.contains(p.levels) ? &root[p.levels] : nullptr;
        const Json* b = root.contains(p.items) ? &root[p.items] : nullptr;
        if (a && b && a->is_array() && b->is_array() && a->size() != b->size())
            r.Error(std::string("/") + p.items, "must list one item for each level of " + std::string(p.levels) + " (" +
                                                    std::to_string(a->size()) + "), not " + std::to_string(b->size()));
    }
    for (const auto& s : kSingles) {
        const Json* v = r.Member(root, "", s.key);
        if (!v) continue;
        if (!WholeIn(*v, 1, kMaxLevel))
            r.Error(std::string("/") + s.key, "must be a whole number from 1 to 100");
        else
            t.*s.field = v->get<int>();
    }
    t.rowTerms = TextMap(root, "rowTerms", LevelUpRowKeys(), r);
    t.cardTitles = TextMap(root, "cardTitles", LevelUpTitledCards(), r);
    t.cardPictures = TextMap(root, "cardPictures", LevelUpPicturedCards(), r);
    // The counter-update card's two pictures, by update number - 1: one for every update offered.
    for (const auto& [key, field] : {std::pair{"allCountersMainSprites", &LevelUpTable::allCountersMainSprites},
                                     std::pair{"allCountersFeetSignSprites", &LevelUpTable::allCountersFeetSignSprites}}) {
        t.*field = TextList(root, key, r);
        if (!root.contains(key) || !root[key].is_array()) continue;
        // Update n takes the picture at index n - 1, so the list needs at least n entries: with
        // updates 1, 2 and 3 and two pictures, just 3 is reported. The pair loop above must
        // already have filled availableCocUpdateList.
        for (const int n : t.availableCocUpdateList)
            if (n > static_cast<int>(root[key].size()))
                r.Error(std::string("/") + key, "no picture for counter update " + std::to_string(n));
    }
    return out;
}

// Adds to errors and leaves earlier entries in place. The comparison runs one way: an item listed
// here is looked up in the table that sells it, while an item sold there but not listed here is
// not reported.
void CheckLevelUpLocks(const LevelUpTable& t, const std::string& fileName, const LicenseSet& licences,
                       int storageRoomLevel, const std::optional<ServicesTabLevels>& services,
                       const ExpansionLevels& expansions, std::vector<std::string>& errors) {
    CheckLevels(t.licAvailableLevels, t.availableLicensesList, "licAvailableLevels", fileName, "licence",
                [&](int n) -> std::optional<int> {
                    // Licences are found by their number, not by their position, and a number
                    // below 1 has no match even if a record carries it.
                    for (const LicenseRecord& l : licences.licenses)
                        if (l.licenseNum == n && n > 0) return l.reqShopLevel;
                    return std::nullopt;
                },
                errors);
    CheckSingle(t.storageUnlockLevel, storageRoomLevel, "storageUnlockLevel", fileName, "storage room", errors);
    // Makes a lookup for levels stored by number - 1: with {3, 8}, number 2 gives 8, while 0 and 3
    // give nullopt and are reported as unknown. The inner lambda holds a reference, so the vector
    // must outlive it; here both belong to expansions, which lasts for the whole call.
    const auto byNumber = [](const std::vector<int>& levels) {
        return [&levels](int n) -> std::optional<int> {
            if (n < 1 || n > static_cast<int>(levels.size())) return std::nullopt;
            return levels[static_cast<std::size_t>(n - 1)];
        };
    };
    CheckLevels(t.storeExpansionAvailableLevels, t.availableStoreExpansionsList, "storeExpansionAvailableLevels", fileName,
                "store expansion", byNumber(expansions.store), errors);
    CheckLevels(t.storageExpansionAvailableLvls, t.availableStorageExpansionsList, "storageExpansionAvailableLvls",
                fileName, "storage expansion", byNumber(expansions.storage), errors);
    // Checks that do not need the services tab have to stay above this line, or they would be
    // skipped along with the counter and cashier ones.
    if (!services) return;
    CheckSingle(t.checkOutCounterUnlockLevel, services->counterLicense, "checkOutCounterUnlockLevel", fileName,
                "checkout counter licence", errors);
    CheckSingle(t.cashierUnlockLevel, services->cashierLicense, "cashierUnlockLevel", fileName, "cashier licence",
                errors);
    CheckLevels(t.cocUpdateAvailableLvls, t.availableCocUpdateList, "cocUpdateAvailableLvls", fileName,
                "counter update",
                [&](int n) -> std::optional<int> {
                    const auto& u = services->counterUpdates;
                    if (n < 1 || n > static_cast<int>(u.size())) return std::nullopt;
                    return u[static_cast<std::size_t>(n - 1)];
                },
                errors);
}

void CheckLevelUpTerms(const LevelUpTable& table, const std::string& fileName, const eng::loc::Localization& texts,
                       std::vector<std::string>& errors) {
    // The null output asks just whether the term exists. The map is sorted by row key, so errors
    // come in alphabetical order, not in the panel's order.
    for (const auto& [row, term] : table.rowTerms)
        if (!texts.TryGet(term, nullptr))
            errors.push_back(fileName + ": /rowTerms/" + row + ": no term \"" + term + "\" in localization/");
}

LevelUpTableLoad LoadLevelUpTable(const std::filesystem::path& assetsDir) {
    LevelUpTableLoad load = eng::LoadContentFile(assetsDir / kLevelUpFile, kLevelUpFile, ParseLevelUpTable);
    if (!load.ok()) return load;
    CheckLevelUpTerms(load.table, kLevelUpFile, eng::loc::Localization(assetsDir / "localization"), load.errors);
    const CatalogueLoad catalogue = LoadProductCatalogue(assetsDir);
    const StorageRoomLoad room = LoadStorageRoomTable(assetsDir);
    // Null stands both for a catalogue that failed to load and for one without a standard set;
    // either way the lock checks are skipped and the term errors found so far are still returned.
    const LicenseSet* standard = catalogue.ok() ? catalogue.catalogue.Standard() : nullptr;
    if (!standard || !room.ok()) return load;  // their own loaders report them
    // The services tab is checked against when it is there; its own loader reports a broken one.
    std::optional<ServicesTabLevels> services;
    // This form of exists answers false instead of throwing when the path cannot be examined, and
    // services stays empty unless the tab also loads without errors.
    if (std::error_code ec; std::filesystem::exists(assetsDir / kServicesTabFile, ec))
        if (const ServicesTabLoad tab = LoadServicesTab(assetsDir); tab.ok()) {
            services.emplace();
            services->counterLicense = tab.table.queueLicense.level;
            services->cashierLicense = tab.table.cashierLicense.level;
            // Kept in table order, so the first upgrade lands at index 0 and is looked up as
            // update 1.
            for (const QueueUpgradeRecord& upgrade : tab.table.queueUpgrades) services->counterUpdates.push_back(upgrade.level);
        }
    ExpansionLevels expansions;
    const ExpansionSettingsLoad offers = LoadExpansionSettings(assetsDir);
    // Position gives the number here too: the first offer is expansion 1.
    for (const ExpansionOffer& o : offers.settings.store) expansions.store.push_back(o.reqShopLevel);
    for (const ExpansionOffer& o : offers.settings.storage) expansions.storage.push_back(o.reqShopLevel);
    CheckLevelUpLocks(load.table, kLevelUpFile, *standard, room.table.requiredShopLevel, services, expansions,
                      load.errors);
    return load;
}

LevelUpTableLoad LoadLevelUpTable() { return LoadLevelUpTable(eng::AssetsDir()); }

}  // namespace garmora
