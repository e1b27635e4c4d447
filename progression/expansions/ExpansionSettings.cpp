/*
 * Reads the expansions table into ExpansionSettings and checks it against the store layout. The
 * parser walks the JSON once through Reader, whose helpers note an error and carry on, so a bad
 * field does not hide faults further down. Settings and errors travel together, and a caller has
 * to look at ok() before using the settings. ExpansionSettingsErrors goes further: it loads the
 * layout as well and matches each offer's area name and number with a volume there.
 */
#include "progression/expansions/ExpansionSettings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/interior/PointerReader.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {
namespace {

using eng::json::Json;

std::string Ptr(const std::string& at, std::string_view key) { return eng::json::TableReader::Pointer(at, key); }

struct Reader : PointerReader {
    using PointerReader::PointerReader;

    // Writes out only on success, so a rejected value leaves the caller's default in place. The
    // integer test comes first: 2.0 is refused although it is whole, and with min 1 a 0 is refused
    // too. The upper limit of 100000000 keeps the later read as int from overflowing.
    bool Whole(const Json& o, const std::string& at, std::string_view key, int& out, int min) {
        const Json* v = Member(o, at, key);
        if (!v) return false;
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 100000000) {
            Error(Ptr(at, key), "must be a whole number " + (min == 1 ? std::string("above 0") : "of at least " + std::to_string(min)));
            return false;
        }
        out = v->get<int>();
        return true;
    }
    // Expects exactly n elements and tests them all before copying, so a bad third number cannot
    // leave a half-written vector. Callers with a vector pass the address of its x, and the values
    // go there and into the floats after it.
    bool Numbers(const Json& o, const std::string& at, std::string_view key, float* out, std::size_t n, bool positive) {
        const Json* v = Member(o, at, key);
        if (!v) return false;
        bool ok = v->is_array() && v->size() == n;
        for (std::size_t i = 0; ok && i < n; ++i)
            ok = (*v)[i].is_number() && std::isfinite((*v)[i].get<double>()) && (!positive || (*v)[i].get<double>() > 0);
        if (!ok) {
            Error(Ptr(at, key), "must be " + std::to_string(n) + " numbers" + (positive ? " above 0" : ""));
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) out[i] = (*v)[i].get<float>();
        return true;
    }
};

void ReadOffers(Reader& r, const Json& doc, const char* key, std::vector<ExpansionOffer>& out) {
    r.ObjectList(doc, "", key, "expansions", [&](const Json& o, const std::string& p, std::size_t i) {
        r.OnlyKeys(o, p, {"index", "area", "title", "picture", "price", "reqShopLevel"});
        ExpansionOffer offer;
        // The number must match the position: the first entry is 1, the second 2, so a gap, a
        // duplicate or a swap is reported. The scene builder relies on this when it subtracts 1 to
        // find an expansion's walls. The && keeps an unreadable index from being reported twice.
        if (r.Whole(o, p, "index", offer.index, 1) && offer.index != static_cast<int>(i) + 1)
            r.Error(Ptr(p, "index"), "must be " + std::to_string(i + 1) + " (expansions are numbered in order from 1)");
        offer.area = r.Name(o, p, "area");
        offer.title = r.Name(o, p, "title");
        offer.picture = r.Name(o, p, "picture");
        r.Whole(o, p, "price", offer.price, 1);
        r.Whole(o, p, "reqShopLevel", offer.reqShopLevel, 1);
        out.push_back(std::move(offer));
    });
}

void ReadPart(Reader& r, const Json& sign, const char* key, ExpansionSignPart& part, bool sized, bool text) {
    const std::string at = Ptr("/sign", key);
    const Json* o = r.ObjectMember(sign, "/sign", key);
    if (!o) return;
    // The allowed fields depend on the part: board and post take position, size and color, target
    // takes position and size, title and text take position and textSize. Other fields are
    // reported by name.
    std::vector<std::string_view> keys{"position"};
    if (sized) keys.push_back("size");
    if (sized && std::string_view(key) != "target") keys.push_back("color");
    if (text) keys.push_back("textSize");
    for (auto it = o->begin(); it != o->end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) r.Error(at, "unknown field " + r.Quoted(it.key()));
    r.Numbers(*o, at, "position", &part.position.x, 3, false);
    if (sized) r.Numbers(*o, at, "size", &part.size.x, 3, true);
    if (sized && std::string_view(key) != "target") {
        // The file gives three channels and alpha is set to 1. If they fail the check, the part
        // keeps its default color.
        float rgb[3] = {1, 1, 1};
        if (r.Numbers(*o, at, "color", rgb, 3, false)) part.color = {rgb[0], rgb[1], rgb[2], 1.f};
    }
    if (const Json* v = text ? r.Member(*o, at, "textSize") : nullptr) {
        if (v->is_number() && v->get<double>() > 0 && v->get<double>() < 10)
            part.textSize = v->get<float>();
        else
            r.Error(Ptr(at, "textSize"), "must be a number above 0");
    }
}

}  // namespace

ExpansionSettingsLoad ParseExpansionSettings(std::string_view text, std::string_view fileName) {
    ExpansionSettingsLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"unlockRoutineDelay", "dustbins", "sign", "store", "storage"});
    ExpansionSettings& s = out.settings;
    if (const Json* v = r.Member(doc, "", "unlockRoutineDelay")) {
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0 && v->get<double>() <= 60)
            s.unlockRoutineDelay = v->get<float>();
        else
            r.Error("/unlockRoutineDelay", "must be a number of seconds from 0 to 60");
    }
    if (const Json* bins = r.ObjectMember(doc, "", "dustbins")) {
        r.OnlyKeys(*bins, "/dustbins", {"B", "C"});
        // One loop serves both dustbins; the key's first letter picks which pair of settings is
        // filled. A missing entry leaves its pair at the defaults and the loop goes on to the
        // other.
        for (const char* key : {"B", "C"}) {
            const std::string at = Ptr("/dustbins", key);
            const Json* bin = r.ObjectMember(*bins, "/dustbins", key);
            if (!bin) continue;
            r.OnlyKeys(*bin, at, {"name", "expansion"});
            const bool b = key[0] == 'B';
            (b ? s.dustbinB : s.dustbinC) = r.Name(*bin, at, "name");
            r.Whole(*bin, at, "expansion", b ? s.dustbinBExpansionNo : s.dustbinCExpansionNo, 1);
        }
    }
    if (const Json* sign = r.ObjectMember(doc, "", "sign")) {
        r.OnlyKeys(*sign, "/sign", {"board", "post", "title", "text", "target"});
        ReadPart(r, *sign, "board", s.board, true, false);
        ReadPart(r, *sign, "post", s.post, true, false);
        ReadPart(r, *sign, "title", s.title, false, true);
        ReadPart(r, *sign, "text", s.text, false, true);
        ReadPart(r, *sign, "target", s.target, true, false);
    }
    ReadOffers(r, doc, "store", s.store);
    ReadOffers(r, doc, "storage", s.storage);
    return out;
}

ExpansionSettingsLoad LoadExpansionSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kExpansionSettingsFile, std::string(kExpansionSettingsFile),
                                ParseExpansionSettings);
}

ExpansionSettingsLoad LoadExpansionSettings() { return LoadExpansionSettings(eng::AssetsDir()); }

std::vector<std::string> ExpansionSettingsErrors(const std::filesystem::path& assetsDir) {
    ExpansionSettingsLoad load = LoadExpansionSettings(assetsDir);
    const StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    // The cross-check needs two tables without errors. A faulty layout alone therefore gives an
    // empty list here.
    if (!load.ok() || !layout.ok()) return load.errors;  // the layout's own loader reports it
    const std::string file(kExpansionSettingsFile);
    // The member pointer lets one loop serve both lists: store offers are compared with a record's
    // expansion, storage offers with its storageExpansion.
    const auto check = [&](const std::vector<ExpansionOffer>& offers, const char* key, StoreObjectKind kind,
                           int StoreObjectRecord::*number) {
        for (std::size_t i = 0; i < offers.size(); ++i) {
            // If several records of the kind share the name, the last one is used.
            const StoreObjectRecord* area = nullptr;
            for (const StoreObjectRecord* rec : layout.layout.OfKind(kind))
                if (rec->name == offers[i].area) area = rec;
            // The position counts from 0, as in a JSON pointer: store expansion 3 is reported at
            // /store/2/area.
            const std::string at = file + ": /" + key + "/" + std::to_string(i) + "/area: ";
            if (!area)
                load.errors.push_back(at + "no " + std::string(StoreObjectKindName(kind)) + " named \"" + offers[i].area +
                                      "\" in " + std::string(kStoreLayoutFile));
            else if (area->*number != offers[i].index)
                load.errors.push_back(at + "\"" + offers[i].area + "\" belongs to expansion " +
                                      std::to_string(area->*number) + ", not " + std::to_string(offers[i].index));
        }
    };
    check(load.settings.store, "store", StoreObjectKind::ExpansionArea, &StoreObjectRecord::expansion);
    check(load.settings.storage, "storage", StoreObjectKind::StorageExpansionArea, &StoreObjectRecord::storageExpansion);
    return load.errors;
}

}  // namespace garmora
