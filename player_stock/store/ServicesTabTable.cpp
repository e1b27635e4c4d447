/*
 * Turns the services tab's JSON into records, gathering errors as it goes, and compares the
 * upgrades with the store layout. ParseServicesTab works on text alone, LoadServicesTab feeds it
 * the content file, and ServicesTabErrors adds the layout comparison. One Reader reports into the
 * load's own error list, so a single fault makes ok() false while the fields that did parse stay
 * usable.
 */
#include "player_stock/store/ServicesTabTable.h"

#include <map>
#include <set>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {

namespace {

using Json = eng::json::Json;

constexpr const char* kUpgradePoint = "QueueSlotUpgrade";  // + the queue index of the place it opens

// Its methods report a fault and return instead of throwing, so one pass can list several faults.
class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    // A whole number from lo to hi under key of the object at pointer path.
    void Whole(const Json& o, const std::string& path, const char* key, int lo, int hi, int& out, const char* what) {
        // A missing field is reported at the object that lacks it, a bad value at the field
        // itself. An empty path means the document's root and is shown as "/".
        const std::string at = path + "/" + key;
        auto it = o.find(key);
        if (it == o.end()) return Error(path.empty() ? "/" : path, std::string("missing field \"") + key + "\"");
        // Both bounds are allowed. The value is compared as a long long before it is narrowed to
        // int, and 2.0 is refused because it is not stored as an integer. On any failure out keeps
        // its old value.
        if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi)
            return Error(at, std::string("must be ") + what + " from " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ", not " + it->dump());
        out = it->get<int>();
    }
    // Catches misspellings: "prise" in an upgrade gives an unknown field here and a missing
    // "price" from Whole.
    void Keys(const Json& o, const std::string& path, std::set<std::string> allowed) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.count(it.key())) Error(path + "/" + it.key(), "unknown field");
    }
    // When the key is missing or is not an object, out keeps its defaults of energy 0 and level 1.
    void License(const Json& doc, const char* key, ServiceLicenseRecord& out) {
        const std::string path = std::string("/") + key;
        auto it = doc.find(key);
        if (it == doc.end()) return Error("/", std::string("missing field \"") + key + "\"");
        if (!it->is_object()) return Error(path, "must be an object with \"energy\" and \"level\"");
        Keys(*it, path, {"energy", "level"});
        Whole(*it, path, "energy", 0, 1000000, out.energy, "a whole energy amount");
        Whole(*it, path, "level", 1, 1000, out.level, "a shop level");
    }
};

}  // namespace

ServicesTabLoad ParseServicesTab(const std::string& text, const std::string& file) {
    ServicesTabLoad load;
    Reader r(file, load.errors);
    Json doc;
    // Text that does not parse to an object gives the default table with no upgrades.
    if (!r.ParseObject(text, doc)) return load;
    r.Keys(doc, "", {"queueLicense", "cashierLicense", "queueUpgrades"});
    r.License(doc, "queueLicense", load.table.queueLicense);
    r.License(doc, "cashierLicense", load.table.cashierLicense);
    auto list = doc.find("queueUpgrades");
    // The licences are already in the table here, so a missing or misshapen list costs only the
    // upgrades.
    if (list == doc.end()) {
        r.Error("/", "missing field \"queueUpgrades\"");
        return load;
    }
    if (!list->is_array()) {
        r.Error("/queueUpgrades", "must be a list of upgrades");
        return load;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& u = (*list)[i];
        const std::string path = "/queueUpgrades/" + std::to_string(i);
        if (!u.is_object()) {
            r.Error(path, "must be an object with \"places\", \"price\" and \"level\"");
            // The entry is dropped but i still counts it, so the entry after a broken first one is
            // still expected to own 7 places.
            continue;
        }
        r.Keys(u, path, {"places", "price", "level"});
        QueueUpgradeRecord rec;
        r.Whole(u, path, "places", 1, 1000, rec.places, "a number of places");
        r.Whole(u, path, "price", 1, 100000000, rec.price, "a whole number of dollars");
        r.Whole(u, path, "level", 1, 1000, rec.level, "a shop level");
        // Bought strictly in order, one place each, from the places a first run owns.
        const int expected = kFirstRunQueuePlaces + 1 + static_cast<int>(i);
        // A missing or non-integer value was already reported by Whole, so it is passed over here.
        if (u.contains("places") && u["places"].is_number_integer() && rec.places != expected)
            r.Error(path + "/places", "upgrade " + std::to_string(i) + " must own " + std::to_string(expected) +
                                          " places, not " + std::to_string(rec.places));
        // Stored even when a field failed, with defaults in the failed places; callers learn of it
        // from errors.
        load.table.queueUpgrades.push_back(rec);
    }
    return load;
}

ServicesTabLoad LoadServicesTab(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kServicesTabFile, kServicesTabFile,
                                [](const std::string& text, const std::string& name) { return ParseServicesTab(text, name); });
}

// Returns the table's own errors alone if either file failed to load, because comparing a
// half-read table with the layout would report mismatches that are not real.
std::vector<std::string> ServicesTabErrors(const std::filesystem::path& assetsDir) {
    ServicesTabLoad load = LoadServicesTab(assetsDir);
    std::vector<std::string> errors = load.errors;
    const StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    if (!load.ok() || !layout.ok()) return errors;  // the layout's own check lists its faults
    // The queue index of every upgrade point: the place it opens is that index + 1.
    std::set<int> points;
    const std::string prefix = kUpgradePoint;
    for (const auto& o : layout.layout.objects) {
        // rfind with position 0 matches only at the start of the name, so it tests for the prefix.
        if (o.kind != StoreObjectKind::CheckoutPoint || o.name.rfind(prefix, 0) != 0) continue;
        const std::string rest = o.name.substr(prefix.size());
        // One to four digits must follow the prefix, which keeps stoi from throwing or
        // overflowing. Other suffixes are not treated as upgrade points.
        if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos || rest.size() > 4) continue;
        // "QueueSlotUpgrade5" gives 5, which opens place 6. Being a set, it folds repeated indexes
        // into one.
        points.insert(std::stoi(rest));
    }
    const std::string file = kServicesTabFile;
    const auto& ups = load.table.queueUpgrades;
    // From table to layout: an upgrade owning 6 places needs point 5.
    for (std::size_t i = 0; i < ups.size(); ++i)
        if (!points.count(ups[i].places - 1))
            errors.push_back(file + ": /queueUpgrades/" + std::to_string(i) + "/places: the store layout has no " +
                             prefix + std::to_string(ups[i].places - 1) + " for place " + std::to_string(ups[i].places));
    for (int index : points) {
        // From layout to table. A count is enough because a clean parse guarantees places 6, 7, 8
        // and so on in order. With three upgrades, index 7 is place 8 and 8 - 5 - 1 = 2 is below
        // 3, so it is sold; index 8 gives 3 and is reported.
        const int places = index + 1;
        const bool sold = places > kFirstRunQueuePlaces &&
                          places - kFirstRunQueuePlaces - 1 < static_cast<int>(ups.size());
        if (!sold)
            errors.push_back(file + ": /queueUpgrades: no upgrade for the layout's " + prefix + std::to_string(index) +
                             " (" + std::to_string(places) + " places)");
    }
    return errors;
}

}  // namespace garmora
