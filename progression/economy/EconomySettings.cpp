/*
 * Turns the economy table's text into settings and checks them, gathering problems as lines of
 * text so that one run can report many. Parsing starts from the defaults in the settings structs,
 * and each reader replaces a field only when its value has the right type and range, so a load
 * with errors still returns a filled struct. CheckEconomyAgainst then compares the values with the
 * product catalogue and with counts from other tables. EconomySettingsErrors runs the whole chain
 * and finally looks for the picture files, but goes past parsing only when all four tables loaded
 * without errors.
 */
#include "progression/economy/EconomySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/store/ServicesTabTable.h"
#include "progression/expansions/ExpansionSettings.h"

namespace garmora {
namespace {

using eng::json::Json;

std::string Ptr(const std::string& at, std::string_view key) { return eng::json::TableReader::Pointer(at, key); }

// Adds typed readers with range checks to the base reader. A rejected value records an error and
// leaves `out` as it was, so the default stays and parsing goes on with the next key. When Member
// returns null, the readers here add no error of their own.
struct Reader : eng::json::TableReader {
    using TableReader::TableReader;

    void Whole(const Json& o, const std::string& at, std::string_view key, int& out, int min) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        // The type test comes first because get<long long>() throws on a text or a list. The range
        // is compared as long long so that a number too big for an int is refused before the
        // narrowing below. With min 1, the values 1 and 100000000 pass while 0, 100000001 and 2.0
        // do not.
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 100000000) {
            Error(Ptr(at, key), "must be a whole number of at least " + std::to_string(min));
            return;
        }
        out = v->get<int>();
    }
    void Flag(const Json& o, const std::string& at, std::string_view key, bool& out) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        if (!v->is_boolean()) return Error(Ptr(at, key), "must be true or false");
        out = v->get<bool>();
    }
    void Name(const Json& o, const std::string& at, std::string_view key, std::string& out) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        // get_ref throws when the value is not a string, so is_string() has to be tested first.
        if (!v->is_string() || v->get_ref<const std::string&>().empty())
            return Error(Ptr(at, key), "must be a non-empty text");
        out = v->get<std::string>();
    }
    void Wholes(const Json& o, const std::string& at, std::string_view key, std::vector<int>& out, int min) {
        const Json* v = Member(o, at, key);
        if (!v) return;
        // An empty list is refused, so a list that was read has at least one entry. The loop stops
        // at the first bad entry, which gives one error for the list and not one for each entry.
        bool ok = v->is_array() && !v->empty();
        for (std::size_t i = 0; ok && i < v->size(); ++i)
            ok = (*v)[i].is_number_integer() && (*v)[i].get<long long>() >= min && (*v)[i].get<long long>() <= 100000000;
        if (!ok) return Error(Ptr(at, key), "must be a list of whole numbers of at least " + std::to_string(min));
        // Cleared only after every entry has passed, so the list is either replaced whole or left
        // untouched.
        out.clear();
        for (const Json& n : *v) out.push_back(n.get<int>());
    }
    // Asks for the position as required and the rotation as optional: a marker without a rotation
    // keeps the zero angles its struct starts with.
    void Marker(const Json& o, const std::string& at, std::string_view key, EconomyMarker& out) {
        const Json* m = ObjectMember(o, at, key);
        if (!m) return;
        const std::string p = Ptr(at, key);
        OnlyKeys(*m, p, {"position", "rotation"});
        Vector(*m, p, "position", out.position, true);
        Vector(*m, p, "rotation", out.rotation, false);
    }
    void Vector(const Json& o, const std::string& at, std::string_view key, eng::Vec3& out, bool required) {
        const Json* v = Member(o, at, key, required);
        if (!v) return;
        // The size is settled before any element is read, since indexing a const array past its
        // end is undefined. Each component must lie strictly between -1000 and 1000, so 999.5
        // passes and 1000 fails. The same bound holds for rotations, which are in degrees.
        bool ok = v->is_array() && v->size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i)
            ok = (*v)[i].is_number() && std::isfinite((*v)[i].get<double>()) && std::abs((*v)[i].get<double>()) < 1000;
        if (!ok) return Error(Ptr(at, key), "must be 3 numbers");
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    }
};

void ReadSmallStore(Reader& r, const Json& o, SmallStoreSettings& s) {
    const std::string at = "/smallStore";
    // These are the same names that are read below, so a new field has to be added in both places.
    r.OnlyKeys(o, at,
               {"licenseSet", "license_0_B_Index", "license_1_B_Index", "expansionsCardSprites", "playerPos", "firstRackPos", "dustbinA",
                "dustbin_A_Pos", "storeName2", "storeName2Pos", "doorBExpansionNo", "doorCExpansionNo",
                "dustbin_B_ExpansionNo", "dustbin_C_ExpansionNo", "orderProductIndex", "tutorialCheckOuts"});
    r.Name(o, at, "licenseSet", s.licenseSet);
    r.Whole(o, at, "license_0_B_Index", s.license_0_B_Index, 0);
    r.Whole(o, at, "license_1_B_Index", s.license_1_B_Index, 0);
    // Compares the values as they stand after reading, defaults included. If the file sets
    // license_0_B_Index to 1 and leaves out license_1_B_Index, whose default is 1, the two are
    // equal and this is an error.
    if (s.license_0_B_Index == s.license_1_B_Index)
        r.Error(Ptr(at, "license_1_B_Index"), "must differ from license_0_B_Index");
    // Unlike the number lists, this one may be empty. CheckEconomyAgainst takes an empty list as
    // no pictures given and skips its count.
    if (const Json* v = r.Member(o, at, "expansionsCardSprites")) {
        bool ok = v->is_array();
        for (std::size_t i = 0; ok && i < v->size(); ++i) ok = (*v)[i].is_string() && !(*v)[i].get_ref<const std::string&>().empty();
        if (!ok) r.Error(Ptr(at, "expansionsCardSprites"), "must be a list of picture names");
        else for (const Json& n : *v) s.expansionsCardSprites.push_back(n.get<std::string>());
    }
    r.Marker(o, at, "playerPos", s.playerPos);
    r.Marker(o, at, "firstRackPos", s.firstRackPos);
    r.Name(o, at, "dustbinA", s.dustbinA);
    r.Marker(o, at, "dustbin_A_Pos", s.dustbin_A_Pos);
    r.Name(o, at, "storeName2", s.storeName2);
    r.Marker(o, at, "storeName2Pos", s.storeName2Pos);
    // Expansion numbers start at 1, while the licence indexes above start at 0, hence the
    // different minimum.
    r.Whole(o, at, "doorBExpansionNo", s.doorBExpansionNo, 1);
    r.Whole(o, at, "doorCExpansionNo", s.doorCExpansionNo, 1);
    r.Whole(o, at, "dustbin_B_ExpansionNo", s.dustbin_B_ExpansionNo, 1);
    r.Whole(o, at, "dustbin_C_ExpansionNo", s.dustbin_C_ExpansionNo, 1);
    r.Whole(o, at, "orderProductIndex", s.orderProductIndex, 0);
    r.Whole(o, at, "tutorialCheckOuts", s.tutorialCheckOuts, 1);
}

void ReadNewLicences(Reader& r, const Json& o, NewLicensesSettings& s) {
    const std::string at = "/newLicences";
    r.OnlyKeys(o, at,
               {"licenseSet", "firstProdLicenseIndex", "tutLicenseIndex", "orderProductIndex", "licAvailableLevels",
                "availableLicensesList", "license_inst"});
    r.Name(o, at, "licenseSet", s.licenseSet);
    r.Whole(o, at, "firstProdLicenseIndex", s.firstProdLicenseIndex, 0);
    r.Whole(o, at, "tutLicenseIndex", s.tutLicenseIndex, 0);
    r.Whole(o, at, "orderProductIndex", s.orderProductIndex, 0);
    r.Wholes(o, at, "licAvailableLevels", s.licAvailableLevels, 1);
    // The minimum of 1 keeps licence 0 out of the list, as that licence is owned from the start
    // and never becomes available at a level.
    r.Wholes(o, at, "availableLicensesList", s.availableLicensesList, 1);
    // The two lists are parallel: entry i of one belongs to entry i of the other. A list that was
    // rejected keeps its empty default, so a bad licAvailableLevels beside 4 good licences also
    // gives "4 licences for 0 levels".
    if (s.licAvailableLevels.size() != s.availableLicensesList.size())
        r.Error(Ptr(at, "availableLicensesList"), std::to_string(s.availableLicensesList.size()) + " licences for " +
                                                      std::to_string(s.licAvailableLevels.size()) + " levels");
    r.Name(o, at, "license_inst", s.license_inst);
    // By now the text is already stored, so a caller that ignores the errors would use one without
    // the placeholder. The default text holds {0} and passes.
    if (s.license_inst.find("{0}") == std::string::npos)
        r.Error(Ptr(at, "license_inst"), "must hold {0} for the licence number");
}

void ReadNewEconomy(Reader& r, const Json& o, NewEconomySettings& s) {
    const std::string at = "/newEconomy";
    r.OnlyKeys(o, at,
               {"licencePrices", "expansionPrices", "storageExpansionPrices", "counterUpdatePrices",
                "firstFurniturePrice", "secondFurniturePrice", "firstStorageFurniturePrice", "cashierReqLvl",
                "storageReqLvl"});
    // A licence may cost 0, but the entries of the other three lists must be at least 1. The right
    // lengths depend on other tables, so they are left to CheckEconomyAgainst.
    r.Wholes(o, at, "licencePrices", s.licencePrices, 0);
    r.Wholes(o, at, "expansionPrices", s.expansionPrices, 1);
    r.Wholes(o, at, "storageExpansionPrices", s.storageExpansionPrices, 1);
    r.Wholes(o, at, "counterUpdatePrices", s.counterUpdatePrices, 1);
    r.Whole(o, at, "firstFurniturePrice", s.firstFurniturePrice, 0);
    r.Whole(o, at, "secondFurniturePrice", s.secondFurniturePrice, 0);
    r.Whole(o, at, "firstStorageFurniturePrice", s.firstStorageFurniturePrice, 0);
    r.Whole(o, at, "cashierReqLvl", s.cashierReqLvl, 1);
    r.Whole(o, at, "storageReqLvl", s.storageReqLvl, 1);
}

}  // namespace

EconomySettingsLoad ParseEconomySettings(std::string_view text, std::string_view fileName) {
    EconomySettingsLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    // Without a readable object there is nothing to look up, so the result is the defaults
    // together with the errors found so far.
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "",
               {"economyMultiplier", "versionCodeOfCheck", "smallStoreDebug", "openStoreBtnDebug", "newLicensesDebug",
                "newEconomyDebug", "smallStore", "newLicences", "newEconomy"});
    EconomySettings& s = out.settings;
    r.Whole(doc, "", "economyMultiplier", s.economyMultiplier, 1);
    r.Whole(doc, "", "versionCodeOfCheck", s.versionCodeOfCheck, 0);
    r.Flag(doc, "", "smallStoreDebug", s.smallStoreDebug);
    r.Flag(doc, "", "openStoreBtnDebug", s.openStoreBtnDebug);
    r.Flag(doc, "", "newLicensesDebug", s.newLicensesDebug);
    r.Flag(doc, "", "newEconomyDebug", s.newEconomyDebug);
    // A section for which ObjectMember returns null is passed over and its struct keeps the
    // defaults.
    if (const Json* o = r.ObjectMember(doc, "", "smallStore")) ReadSmallStore(r, *o, s.smallStore);
    if (const Json* o = r.ObjectMember(doc, "", "newLicences")) ReadNewLicences(r, *o, s.newLicences);
    if (const Json* o = r.ObjectMember(doc, "", "newEconomy")) ReadNewEconomy(r, *o, s.newEconomy);
    return out;
}

EconomySettingsLoad LoadEconomySettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kEconomySettingsFile, std::string(kEconomySettingsFile),
                                ParseEconomySettings);
}

// Appends to `errors` and changes nothing else. The expansions and counter updates come in as
// plain counts, because only the number of entries matters here.
void CheckEconomyAgainst(const EconomySettings& s, const ProductCatalogue& catalogue, std::size_t storeExpansions,
                         std::size_t storageExpansions, std::size_t counterUpdates, std::vector<std::string>& errors) {
    const std::string file(kEconomySettingsFile);
    const auto error = [&](const std::string& at, const std::string& why) { errors.push_back(file + ": " + at + ": " + why); };
    const LicenseSet* fresh = catalogue.FindSet(s.newLicences.licenseSet);
    if (!fresh) error("/newLicences/licenseSet", "no set \"" + s.newLicences.licenseSet + "\" in " + std::string(kProductCatalogueFile));
    if (fresh) {
        // Only the upper bound needs a test, as the parser already refused negative indexes. In a
        // set of 5 licences index 4 passes and 5 gives "no licence 5". The count is an int so that
        // it compares with the int indexes without a sign change.
        const int count = static_cast<int>(fresh->licenses.size());
        if (s.newLicences.firstProdLicenseIndex >= count)
            error("/newLicences/firstProdLicenseIndex", "no licence " + std::to_string(s.newLicences.firstProdLicenseIndex));
        if (s.newLicences.tutLicenseIndex >= count)
            error("/newLicences/tutLicenseIndex", "no licence " + std::to_string(s.newLicences.tutLicenseIndex));
        for (std::size_t i = 0; i < s.newLicences.availableLicensesList.size(); ++i)
            if (s.newLicences.availableLicensesList[i] >= count)
                error("/newLicences/availableLicensesList/" + std::to_string(i),
                      "no licence " + std::to_string(s.newLicences.availableLicensesList[i]));
    }
    const SmallStoreSettings& small = s.smallStore;
    const LicenseSet* replaced = catalogue.FindSet(small.licenseSet);
    const LicenseSet* standard = catalogue.Standard();
    if (!replaced) {
        error("/smallStore/licenseSet", "no set \"" + small.licenseSet + "\" in " + std::string(kProductCatalogueFile));
    } else if (replaced->licenses.size() != 2) {
        // Exactly two are needed: the loop in the next branch reads licences 0 and 1 of this set,
        // and this test keeps those reads in range.
        error("/smallStore/licenseSet", std::to_string(replaced->licenses.size()) + " licences in set \"" +
                                            small.licenseSet + "\", not 2");
    } else if (standard) {
        // A replaced licence keeps the number its products are saved under.
        const int at[2] = {small.license_0_B_Index, small.license_1_B_Index};
        // Here k is the place in the small store's set and at[k] the standard licence it replaces.
        // With license_1_B_Index at 3, the standard set needs at least 4 licences and licence 1 of
        // the small set must carry licenseNum 3.
        for (int k = 0; k < 2; ++k) {
            const std::string key = "/smallStore/license_" + std::to_string(k) + "_B_Index";
            if (at[k] >= static_cast<int>(standard->licenses.size()))
                error(key, "no licence " + std::to_string(at[k]) + " in the standard set");
            else if (replaced->licenses[static_cast<std::size_t>(k)].licenseNum != at[k])
                error(key, "is " + std::to_string(at[k]) + ", but licence " + std::to_string(k) + " of set \"" +
                               small.licenseSet + "\" is numbered " +
                               std::to_string(replaced->licenses[static_cast<std::size_t>(k)].licenseNum));
        }
    }
    if (!small.expansionsCardSprites.empty() && small.expansionsCardSprites.size() != storeExpansions)
        error("/smallStore/expansionsCardSprites", std::to_string(small.expansionsCardSprites.size()) + " pictures for " +
                                                       std::to_string(storeExpansions) + " store expansions");
    // One price list serves every set and is looked up by licence number, so it must be as long as
    // the largest set. Sets of 2, 8 and 12 licences need 12 prices.
    std::size_t licences = 0;
    for (const LicenseSet& set : catalogue.licenseSets) licences = std::max(licences, set.licenses.size());
    // The counts must be equal, so a list that is too long is an error as well as one that is too
    // short.
    const auto count = [&](const char* key, std::size_t have, std::size_t want, const char* what) {
        if (have != want)
            error(std::string("/newEconomy/") + key,
                  std::to_string(have) + " prices for " + std::to_string(want) + " " + what);
    };
    count("licencePrices", s.newEconomy.licencePrices.size(), licences, "licences");
    count("expansionPrices", s.newEconomy.expansionPrices.size(), storeExpansions, "store expansions");
    count("storageExpansionPrices", s.newEconomy.storageExpansionPrices.size(), storageExpansions, "storage expansions");
    count("counterUpdatePrices", s.newEconomy.counterUpdatePrices.size(), counterUpdates, "counter updates");
}

std::vector<std::string> EconomySettingsErrors(const std::filesystem::path& assetsDir) {
    EconomySettingsLoad load = LoadEconomySettings(assetsDir);
    const CatalogueLoad catalogue = LoadProductCatalogue(assetsDir);
    const ExpansionSettingsLoad expansions = LoadExpansionSettings(assetsDir);
    const ServicesTabLoad services = LoadServicesTab(assetsDir);
    // Each of those tables reports its own errors.
    if (!load.ok() || !catalogue.ok() || !expansions.ok() || !services.ok()) return load.errors;
    // Reached only when all four tables loaded without errors. Counts from a table that failed
    // could be short and would raise misleading errors here.
    CheckEconomyAgainst(load.settings, catalogue.catalogue, expansions.settings.store.size(),
                        expansions.settings.storage.size(), services.table.queueUpgrades.size(), load.errors);
    // Refers into load.settings while the loop appends to load.errors. These are separate vectors,
    // so growing the errors does not invalidate the reference.
    const std::vector<std::string>& pictures = load.settings.smallStore.expansionsCardSprites;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (!std::filesystem::exists(assetsDir / "pictures" / "sprites" / (pictures[i] + ".png")))
            load.errors.push_back(std::string(kEconomySettingsFile) + ": /smallStore/expansionsCardSprites/" +
                                  std::to_string(i) + ": no picture \"" + pictures[i] + "\"");
    return load.errors;
}

}  // namespace garmora
