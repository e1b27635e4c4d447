/*
 * Turns the JSON text of a store layout into typed records plus a list of error messages.
 * ParseStoreLayout drives the work: materials come first because objects look them up by name,
 * then sky, sun and the objects one by one, and last CheckCounts, which needs all the records at
 * once. A bad field is reported through the one shared Reader and reading goes on, so a layout can
 * come back partly filled and a caller has to look at the errors before using it. The kind table
 * and the IsDrawn, IsText and IsVolume tests decide which fields an object may carry. A loaded
 * document is then narrowed with ForVariant and searched with OfKind or FindMaterial.
 */
#include "player_stock/store/StoreLayoutTable.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TableReader.h"
#include "player_stock/store/GameLayers.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {

using Json = eng::json::Json;
using K = StoreObjectKind;

// The one place where kinds and their JSON names meet, searched in both directions. A kind left
// out here cannot be read from a layout, as ReadObject reports its name as unknown, and
// StoreObjectKindName gives "?" for it in error messages.
const std::vector<StoreKindInfo> kKinds{
    {"floor", K::Floor},
    {"street", K::Street},
    {"wall", K::Wall},
    {"counter", K::Counter},
    {"door", K::Door},
    {"openCloseSign", K::OpenCloseSign},
    {"prop", K::Prop},
    {"ceiling", K::Ceiling},
    {"label", K::Label},
    {"light", K::Light},
    {"sun", K::Sun},
    {"lightGlow", K::LightGlow},
    {"signOpenFace", K::SignOpenFace},
    {"signClosedFace", K::SignClosedFace},
    {"playerStart", K::PlayerStart},
    {"stockTableSpot", K::StockTableSpot},
    {"counterSpot", K::CounterSpot},
    {"checkoutPoint", K::CheckoutPoint},
    {"dropPoint", K::DropPoint},
    {"truckInPoint", K::TruckInPoint},
    {"truckOutPoint", K::TruckOutPoint},
    {"rackSlot", K::RackSlot},
    {"customerEntrance", K::CustomerEntrance},
    {"customerSpawn", K::CustomerSpawn},
    {"customerPathPoint", K::CustomerPathPoint},
    {"customerExitPoint", K::CustomerExitPoint},
    {"counterBagPoint", K::CounterBagPoint},
    {"storeFrontPlayerPos", K::StoreFrontPlayerPos},
    {"checkoutTablePlayerPos", K::CheckoutTablePlayerPos},
    {"stockTablePlayerPos", K::StockTablePlayerPos},
    {"firstBoxSpot", K::FirstBoxSpot},
    {"shopFloorArea", K::ShopFloorArea},
    {"storageArea", K::StorageArea},
    {"expansionArea", K::ExpansionArea},
    {"pedestrianSpawn", K::PedestrianSpawn},
    {"pedestrianPathPoint", K::PedestrianPathPoint},
    {"storageExpansionArea", K::StorageExpansionArea},
    {"expansionSign", K::ExpansionSign},
    {"busPathPoint", K::BusPathPoint},
    {"touristSpot", K::TouristSpot},
    {"saleBanner", K::SaleBanner},
    {"cameraShot", K::CameraShot},
    {"giftBoxSpawn", K::GiftBoxSpawn},
    {"cashPickup", K::CashPickup},
    {"energyPickup", K::EnergyPickup},
    {"tipJarSpot", K::TipJarSpot},
    {"cashierSpawn", K::CashierSpawn},
    {"cashierCounterPos", K::CashierCounterPos},
    {"cashierFrontDir", K::CashierFrontDir},
    {"rewardedCashierSpot", K::RewardedCashierSpot},
};

using eng::json::TableReader;
std::string Quoted(std::string_view s) { return TableReader::Quoted(s); }
// Sub and At build the paths shown in errors and nest: Sub(At("objects", 3), "path") gives
// "objects[3].path".
std::string Sub(const std::string& path, std::string_view key) { return path + "." + std::string(key); }
std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// The layer a kind is on when the record names none.
std::string_view DefaultLayer(K k) {
    // ReadObject writes this name into the record before it looks at the "layer" field, so kinds
    // that fall to the default case still end up with a named layer.
    switch (k) {
        case K::Floor:
        case K::Street: return GameLayers::kGroundName;
        case K::Wall:
        case K::Counter:
        case K::Door: return GameLayers::kFurnitureName;
        case K::OpenCloseSign: return GameLayers::kInteractableName;
        default: return GameLayers::kDefaultName;
    }
}

// Walks one document, collecting errors as "file: path: message".
class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    // Writes out only on success, so a default already in out survives a missing or wrong field.
    // Empty text is an error even for an optional field, which lets later checks take an empty
    // record field to mean "not set, or already reported" and skip it.
    bool String(const Json& object, const std::string& path, std::string_view key, std::string& out, bool required) {
        const Json* v = Member(object, path, key, required);
        if (!v) return false;
        if (!v->is_string() || v->get<std::string>().empty()) {
            Error(Sub(path, key), "must be a non-empty text");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    // An absent field returns false without touching out, so the record's own default stands.
    bool Int(const Json& object, const std::string& path, std::string_view key, int& out, int min) {
        const Json* v = Member(object, path, key, false);
        if (!v) return false;
        // The range is tested as long long before the value is narrowed: 5000000000 is refused
        // here rather than cut down to some other int. The upper limit of 1000000 keeps every
        // accepted value inside int.
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > 1000000) {
            Error(Sub(path, key), "must be a whole number of at least " + std::to_string(min));
            return false;
        }
        out = v->get<int>();
        return true;
    }

    // A number; positive demands > 0, else >= 0.
    bool Number(const Json& object, const std::string& path, std::string_view key, float& out, bool positive) {
        const Json* v = Member(object, path, key, false);
        if (!v) return false;
        // The comparisons are negated so that a value that compares false with everything, such as
        // a NaN, is refused too. With positive set, 0 fails; without it, 0 passes.
        if (!v->is_number() || (positive ? !(v->get<double>() > 0) : !(v->get<double>() >= 0))) {
            Error(Sub(path, key), positive ? "must be a number above 0" : "must be a number of at least 0");
            return false;
        }
        out = v->get<float>();
        return true;
    }

    // An array of n numbers (n2 allowed as well when given); each checked by the predicate.
    template <class Check>
    bool Numbers(const Json& object, const std::string& path, std::string_view key, bool required, std::size_t n,
                 std::size_t n2, float* out, Check check, const char* what) {
        const Json* v = Member(object, path, key, required);
        if (!v) return false;
        const std::string p = Sub(path, key);
        // A fixed length is asked for by passing the same number twice, as Vec3 does with 3 and 3.
        // Color passes 3 and 4, so out must have room for the larger of the two.
        if (!v->is_array() || (v->size() != n && v->size() != n2)) {
            Error(p, std::string("must be ") + what);
            return false;
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Json& e = (*v)[i];
            // The check sees the double before it is narrowed to float. Elements are written as
            // they pass, so a bad third element leaves the first two already in out; callers
            // therefore read into a local array and copy it only when the result is true.
            if (!e.is_number() || !check(e.get<double>())) {
                Error(At(p, i), std::string("must be ") + what);
                return false;
            }
            out[i] = e.get<float>();
        }
        return true;
    }

    // For positions and rotations, where negative numbers are fine; both limits are exclusive. On
    // failure out keeps its old value.
    bool Vec3(const Json& o, const std::string& path, std::string_view key, bool required, eng::Vec3& out) {
        float f[3];
        if (!Numbers(o, path, key, required, 3, 3, f, [](double d) { return d > -1e6 && d < 1e6; },
                     "three numbers [x, y, z]"))
            return false;
        out = {f[0], f[1], f[2]};
        return true;
    }

    // Like Vec3, but zero and negative numbers are refused, so a size that was read has extent on
    // all three axes.
    bool Size(const Json& o, const std::string& path, std::string_view key, bool required, eng::Vec3& out) {
        float f[3];
        if (!Numbers(o, path, key, required, 3, 3, f, [](double d) { return d > 0 && d < 1e6; },
                     "three numbers above 0 [x, y, z]"))
            return false;
        out = {f[0], f[1], f[2]};
        return true;
    }

    bool Color(const Json& o, const std::string& path, std::string_view key, bool required, eng::Vec4& out) {
        // Alpha is preset to 1 because Numbers writes just the elements given: [0.2, 0.4, 0.6]
        // becomes (0.2, 0.4, 0.6, 1), while a fourth number replaces the 1.
        float f[4] = {0, 0, 0, 1};
        if (!Numbers(o, path, key, required, 3, 4, f, [](double d) { return d >= 0 && d <= 1; },
                     "three or four numbers from 0 to 1 [r, g, b(, a)]"))
            return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }

};

// Has to run before any ReadObject call, since objects resolve their "material" against the
// records collected here. The table is optional, and without it any material name on an object is
// reported.
void ReadMaterials(Reader& r, const Json& doc, StoreLayoutDoc& out) {
    auto it = doc.find("materials");
    if (it == doc.end()) return;
    if (!it->is_array()) {
        r.Error("materials", "must be a list");
        return;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& m = (*it)[i];
        const std::string path = At("materials", i);
        if (!m.is_object()) {
            r.Error(path, "must be an object");
            continue;
        }
        r.OnlyKeys(m, path, {"name", "color", "texture", "tiling"});
        StoreMaterialRecord rec;
        // A name goes into the set only if it was read, so two materials without a usable name do
        // not also count as duplicates of each other.
        if (r.String(m, path, "name", rec.name, true) && !names.insert(rec.name).second)
            r.Error(Sub(path, "name"), "material " + Quoted(rec.name) + " is given twice");
        r.Color(m, path, "color", true, rec.color);
        r.String(m, path, "texture", rec.texture, false);
        float t[2];
        // Tiling is optional; when it is absent or wrong, the record keeps its default.
        if (r.Numbers(m, path, "tiling", false, 2, 2, t, [](double d) { return d > 0 && d < 1e4; },
                      "two numbers above 0 [u, v]"))
            rec.tiling = {t[0], t[1]};
        // The record is kept even after errors. A material with a bad colour can still be found by
        // name, so objects using it do not add a "no material named" error on top of the real one.
        out.materials.push_back(std::move(rec));
    }
}

// Shared by the day sky and its night block. All three colours are required in both, so a night
// block cannot override just one of them.
void ReadSkyColors(Reader& r, const Json& o, const std::string& path, StoreSkyColors& out) {
    r.Color(o, path, "top", true, out.top);
    r.Color(o, path, "horizon", true, out.horizon);
    r.Color(o, path, "ground", true, out.ground);
}

void ReadSky(Reader& r, const Json& doc, StoreLayoutDoc& out) {
    auto it = doc.find("sky");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        r.Error("sky", "must be an object");
        return;
    }
    r.OnlyKeys(*it, "sky", {"top", "horizon", "ground", "night"});
    ReadSkyColors(r, *it, "sky", out.sky);
    // Night starts as a copy of the day colours. Without a "night" block both looks are the same,
    // and a night colour that fails to read falls back to the day one. This has to come after the
    // day colours are read and before the night ones.
    out.sky.night = out.sky;
    if (auto night = it->find("night"); night != it->end()) {
        if (!night->is_object()) {
            r.Error("sky.night", "must be an object");
            return;
        }
        r.OnlyKeys(*night, "sky.night", {"top", "horizon", "ground"});
        ReadSkyColors(r, *night, "sky.night", out.sky.night);
        // Set once a night object is present, even if some of its colours were reported as wrong.
        out.sky.hasNight = true;
    }
}

// The sun's look through the day. Its paths are JSON pointers ("/sun/floorNightLayer").
void ReadSun(Reader& r, const Json& doc, StoreLayoutDoc& out) {
    auto it = doc.find("sun");
    if (it == doc.end()) return;
    if (!it->is_object()) {
        r.Error("/sun", "must be an object");
        return;
    }
    const Json& o = *it;
    StoreSunRecord& sun = out.sun;
    // Goes through the fields that are present instead of asking for known ones, so all of them
    // are optional and an absent one keeps the default in the sun record. The closing else catches
    // unknown names, which is why a new field needs a branch here and nothing else in this
    // function.
    for (auto f = o.begin(); f != o.end(); ++f) {
        const std::string& key = f.key();
        const std::string path = "/sun/" + key;
        const Json& v = f.value();
        if (key == "dayColor" || key == "nightColor") {
            float c[4] = {0, 0, 0, 1};
            // Done by hand rather than with Reader::Color because that would report a dotted path
            // such as "sun.dayColor" instead of the pointer form. The limits are the same, and
            // alpha is 1 when three numbers are given.
            const bool ok = v.is_array() && (v.size() == 3 || v.size() == 4) &&
                            std::all_of(v.begin(), v.end(), [](const Json& e) {
                                return e.is_number() && e.get<double>() >= 0 && e.get<double>() <= 1;
                            });
            if (!ok) {
                r.Error(path, "must be three or four numbers from 0 to 1 [r, g, b(, a)]");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) c[i] = v[i].get<float>();
            (key == "dayColor" ? sun.dayColor : sun.nightColor) = {c[0], c[1], c[2], c[3]};
        } else if (key == "initialYaw" || key == "targetYaw") {
            // Both ends are allowed, so -3600 and 3600 pass and 3600.5 does not. Angles beyond one
            // full turn are kept as given, not wrapped.
            if (!v.is_number() || !(std::abs(v.get<double>()) <= 3600)) {
                r.Error(path, "must be a number of degrees from -3600 to 3600");
                continue;
            }
            (key == "initialYaw" ? sun.initialYaw : sun.targetYaw) = v.get<float>();
        } else if (key == "shadowStrengthDay" || key == "shadowStrengthNight") {
            if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1)) {
                r.Error(path, "must be a number from 0 to 1");
                continue;
            }
            (key == "shadowStrengthDay" ? sun.shadowStrengthDay : sun.shadowStrengthNight) = v.get<float>();
        } else if (key == "floorDayLayer" || key == "floorNightLayer") {
            if (!v.is_string()) {
                r.Error(path, "must be the name of a game layer");
                continue;
            }
            const std::string name = v.get<std::string>();
            // FromName gives a negative number for an unknown name. That is tested first, so the
            // walkable mask is asked only about a layer that exists. The record stores the name,
            // not the number.
            const int layer = GameLayers::FromName(name);
            // The street stays walkable whatever its layer, so a navigation mesh built at night
            // keeps it.
            if (layer < 0)
                r.Error(path, Quoted(name) + " is not a game layer");
            else if (!GameLayers::WalkableMask().Contains(layer))
                r.Error(path, Quoted(name) + " is not a walkable layer");
            else
                (key == "floorDayLayer" ? sun.floorDayLayer : sun.floorNightLayer) = name;
        } else {
            r.Error("/sun", "unknown field " + Quoted(key));
        }
    }
}

// Reads one object into a record and appends it. A field that does not fit the kind is reported
// instead of ignored, so much of the body pairs "this kind needs it" with "another kind must not
// have it". The names set is shared by all calls for one document, which is how duplicates are
// found.
void ReadObject(Reader& r, const Json& o, const std::string& path, StoreLayoutDoc& out, std::set<std::string>& names) {
    if (!o.is_object()) {
        r.Error(path, "must be an object");
        return;
    }
    // A field read further down has to be in this list as well. The list covers all kinds
    // together; which kind may have which field is checked below.
    r.OnlyKeys(o, path,
               {"kind", "name", "position", "size", "rotation", "material", "color", "layer", "expansion",
                "opensWithExpansion", "storageExpansion", "opensWithStorageExpansion", "sells", "intensity", "range", "text", "textSize", "redColor", "greenColor",
                "pathToShop", "entrance", "forCounter", "path", "category", "variant", "spawnPosIndex", "walkToShopFront",
                "walkToCounter", "leaveFromShopFront", "leaveFromShopCounter", "behaviours"});
    StoreObjectRecord rec;
    std::string kindName;
    // The kind decides all the other rules, so without a known one there is nothing sensible to
    // check and the object is dropped. Later errors do not drop it.
    if (!r.String(o, path, "kind", kindName, true)) return;
    const auto kind = StoreObjectKindFromName(kindName);
    if (!kind) {
        r.Error(Sub(path, "kind"), "unknown kind " + Quoted(kindName));
        return;
    }
    rec.kind = *kind;
    // An object without a variant belongs to both stores. A wrong value is cleared, so the object
    // is treated as such a shared one in the name check that follows.
    if (o.contains("variant") && r.String(o, path, "variant", rec.variant, true) && rec.variant != "big" &&
        rec.variant != "small") {
        r.Error(Sub(path, "variant"), "must be \"big\" or \"small\", not " + Quoted(rec.variant));
        rec.variant.clear();
    }
    // A name is the scene object's: one object of each store, so a variant's object may share it
    // with the other variant's.
    if (r.String(o, path, "name", rec.name, true)) {
        // Names of variant objects are stored with a suffix. With "Shelf@big" in the set, a small
        // "Shelf" looks for "Shelf" and "Shelf@small" and passes, while a "Shelf" for both stores
        // also looks for "Shelf@big" and clashes. The test comes before the insert, or each name
        // would clash with itself.
        const bool any = rec.variant.empty();
        const bool clash = any ? (names.count(rec.name) || names.count(rec.name + "@big") || names.count(rec.name + "@small"))
                               : (names.count(rec.name) || names.count(rec.name + "@" + rec.variant));
        names.insert(any ? rec.name : rec.name + "@" + rec.variant);
        if (clash) r.Error(Sub(path, "name"), "name " + Quoted(rec.name) + " is given twice");
    }
    r.Vec3(o, path, "position", true, rec.position);
    r.Vec3(o, path, "rotation", false, rec.rotation);

    // Drawn things and areas need an extent. Points, lights and text kinds are given by position
    // alone, so a size on them is an error.
    const bool sized = IsDrawn(rec.kind) || IsVolume(rec.kind);
    if (sized)
        r.Size(o, path, "size", true, rec.size);
    else if (o.contains("size"))
        r.Error(Sub(path, "size"), "a " + kindName + " has no size");

    // Look: drawn kinds take a material of the table or a colour; lights and labels a colour.
    const bool hasMaterial = o.contains("material"), hasColor = o.contains("color");
    // A drawn object needs exactly one source for its look: both fields together are refused, and
    // so is neither.
    if (IsDrawn(rec.kind)) {
        if (hasMaterial && hasColor)
            r.Error(path, "give either \"material\" or \"color\", not both");
        else if (!hasMaterial && !hasColor)
            r.Error(path, "missing field \"material\" or \"color\"");
    } else if (hasMaterial) {
        r.Error(Sub(path, "material"), "a " + kindName + " has no material");
    }
    // Looks in the materials read before, which makes the order of calls in ParseStoreLayout
    // matter.
    if (hasMaterial && r.String(o, path, "material", rec.material, true) && !out.FindMaterial(rec.material))
        r.Error(Sub(path, "material"), "no material named " + Quoted(rec.material));
    // Wider than the drawn kinds: text, lights and the sun take a colour too but no material. For
    // these the colour is optional.
    const bool coloured = IsDrawn(rec.kind) || IsText(rec.kind) || rec.kind == K::Light || rec.kind == K::Sun;
    if (hasColor) {
        if (coloured)
            r.Color(o, path, "color", true, rec.color);
        else
            r.Error(Sub(path, "color"), "a " + kindName + " has no colour");
    } else if (IsText(rec.kind)) {
        // Text without a colour is set to a near-black here; the other kinds keep the record's
        // default.
        rec.color = {0.05f, 0.05f, 0.05f, 1.f};
    }
    // Both colours are optional on the sign, and a missing one keeps its default.
    for (const char* key : {"redColor", "greenColor"}) {
        if (!o.contains(key)) continue;
        if (rec.kind != K::OpenCloseSign)
            r.Error(Sub(path, key), "only the open/close sign has a " + std::string(key));
        else
            r.Color(o, path, key, true, std::string_view(key) == "redColor" ? rec.redColor : rec.greenColor);
    }

    // The default goes in first, so a "layer" that is not usable text leaves the kind's own layer
    // in place. An unknown but readable name does replace it and is reported, and layerIndex is
    // then negative.
    rec.layer = std::string(DefaultLayer(rec.kind));
    if (o.contains("layer") && r.String(o, path, "layer", rec.layer, true) && GameLayers::FromName(rec.layer) < 0)
        r.Error(Sub(path, "layer"), "unknown layer " + Quoted(rec.layer));
    rec.layerIndex = GameLayers::FromName(rec.layer);

    // Zero means the object is part of the first store. CheckCounts relies on this when it picks
    // the objects to count.
    r.Int(o, path, "expansion", rec.expansion, 0);
    if (o.contains("opensWithExpansion")) {
        if (rec.kind != K::Wall)
            r.Error(Sub(path, "opensWithExpansion"), "only a wall opens with an expansion");
        else
            r.Int(o, path, "opensWithExpansion", rec.opensWithExpansion, 1);
    }
    if (rec.kind == K::ExpansionArea && rec.expansion < 1)
        r.Error(Sub(path, "expansion"), "an expansion area needs its expansion number (1 or more)");
    r.Int(o, path, "storageExpansion", rec.storageExpansion, 0);
    // Both numbers may be zero but not both above it: expansion 2 with storageExpansion 1 is an
    // error.
    if (rec.expansion > 0 && rec.storageExpansion > 0)
        r.Error(Sub(path, "storageExpansion"), "an object belongs to one expansion, not a store and a storage one");
    if (o.contains("opensWithStorageExpansion")) {
        if (rec.kind != K::Wall)
            r.Error(Sub(path, "opensWithStorageExpansion"), "only a wall opens with a storage expansion");
        else
            r.Int(o, path, "opensWithStorageExpansion", rec.opensWithStorageExpansion, 1);
    }
    if (rec.kind == K::StorageExpansionArea && rec.storageExpansion < 1)
        r.Error(Sub(path, "storageExpansion"), "a storage expansion area needs its storage expansion number (1 or more)");
    if (o.contains("sells") && rec.kind != K::ExpansionSign)
        r.Error(Sub(path, "sells"), "only an expansionSign sells an expansion");
    // The sign must say which expansion it sells. Whether an area with that number exists can be
    // tested only once all objects are read, so CheckCounts does it.
    if (rec.kind == K::ExpansionSign) {
        if (o.contains("sells"))
            r.Int(o, path, "sells", rec.sells, 1);
        else
            r.Error(path, "missing field \"sells\" (the expansion the sign sells)");
    }

    // Intensity may be 0, which allows a light that is off, but a range must be above 0. The sun
    // has an intensity and no range.
    const bool lit = rec.kind == K::Light || rec.kind == K::Sun;
    if (o.contains("intensity") && !lit) r.Error(Sub(path, "intensity"), "a " + kindName + " has no intensity");
    if (lit) r.Number(o, path, "intensity", rec.intensity, false);
    if (o.contains("range") && rec.kind != K::Light) r.Error(Sub(path, "range"), "a " + kindName + " has no range");
    if (rec.kind == K::Light) r.Number(o, path, "range", rec.range, true);
    if (IsText(rec.kind)) {
        r.String(o, path, "text", rec.text, true);
        r.Number(o, path, "textSize", rec.textSize, true);
    } else {
        if (o.contains("text")) r.Error(Sub(path, "text"), "a " + kindName + " has no text");
        if (o.contains("textSize")) r.Error(Sub(path, "textSize"), "a " + kindName + " has no text");
    }
    const bool spawn = rec.kind == K::CustomerSpawn;
    // These kinds are points of a named path. They share the "path" field, but CheckCounts looks
    // customer and pedestrian paths up separately, so a customerSpawn cannot be sent along a
    // pedestrian path.
    const bool onPath = rec.kind == K::CustomerPathPoint || rec.kind == K::CustomerExitPoint ||
                        rec.kind == K::PedestrianPathPoint || rec.kind == K::BusPathPoint;
    for (const char* key : {"entrance", "forCounter"})
        if (o.contains(key) && !spawn) r.Error(Sub(path, key), "only a customerSpawn has " + Quoted(key));
    // Required for both kinds of spawn but read in two places, because the customer spawn has
    // further fields of its own.
    if (o.contains("pathToShop") && !spawn && rec.kind != K::PedestrianSpawn)
        r.Error(Sub(path, "pathToShop"), "only a customerSpawn or a pedestrianSpawn has \"pathToShop\"");
    if (rec.kind == K::PedestrianSpawn) r.String(o, path, "pathToShop", rec.pathToShop, true);
    if (o.contains("path") && !onPath) r.Error(Sub(path, "path"), "a " + kindName + " belongs to no path");
    if (spawn) {
        r.String(o, path, "pathToShop", rec.pathToShop, true);
        // An entrance left out, or one that is not usable text, counts as "A". CheckCounts indexes
        // an array of three by the letter, so no other letter may get past this block.
        std::string entrance = "A";
        if (o.contains("entrance") && r.String(o, path, "entrance", entrance, true) && entrance != "A" &&
            entrance != "B" && entrance != "C") {
            r.Error(Sub(path, "entrance"), "must be \"A\", \"B\" or \"C\", not " + Quoted(entrance));
            entrance = "A";  // the record stays one the checks across records can index by
        }
        rec.entrance = entrance.empty() ? 'A' : entrance[0];
        if (const Json* v = r.Member(o, path, "forCounter", false)) {
            if (v->is_boolean())
                rec.forCounter = v->get<bool>();
            else
                r.Error(Sub(path, "forCounter"), "must be true or false");
        }
    }
    if (onPath) r.String(o, path, "path", rec.path, true);
    // The name test is skipped for an empty path, as the missing field has been reported on the
    // line before.
    if (rec.kind == K::BusPathPoint && !rec.path.empty() && rec.path != "BusPathToStore" && rec.path != "BusPathFromStore")
        r.Error(Sub(path, "path"), "a busPathPoint is on BusPathToStore or BusPathFromStore, not " + Quoted(rec.path));
    if (o.contains("category") && rec.kind != K::GiftBoxSpawn) r.Error(Sub(path, "category"), "a " + kindName + " has no category");
    if (std::string category; rec.kind == K::GiftBoxSpawn && r.String(o, path, "category", category, true)) {
        if (const auto type = ProductTypeFromName(category))
            rec.category = *type;
        else
            r.Error(Sub(path, "category"), "unknown product category " + Quoted(category));
    }
    const bool cashierPlace = rec.kind == K::CashierSpawn || rec.kind == K::RewardedCashierSpot;
    // Pairs each JSON field with the record field it fills, so one loop covers all four. A cashier
    // place needs every one of them, and on other kinds each is an error. The pointers lead into
    // rec, so they must be used before rec is moved at the end.
    const std::pair<const char*, std::string*> cashierPaths[] = {{"walkToShopFront", &rec.walkToShopFront},
                                                                 {"walkToCounter", &rec.walkToCounter},
                                                                 {"leaveFromShopFront", &rec.leaveFromShopFront},
                                                                 {"leaveFromShopCounter", &rec.leaveFromShopCounter}};
    for (const auto& [key, field] : cashierPaths) {
        if (cashierPlace)
            r.String(o, path, key, *field, true);
        else if (o.contains(key))
            r.Error(Sub(path, key), "only a cashierSpawn or the rewardedCashierSpot has " + Quoted(key));
    }
    // Tests for the field first because Int treats a missing one as fine, and here it is required.
    // Its value is compared with the other cashier places in CheckCounts.
    if (cashierPlace) {
        if (o.contains("spawnPosIndex"))
            r.Int(o, path, "spawnPosIndex", rec.spawnPosIndex, 0);
        else
            r.Error(path, "missing field \"spawnPosIndex\"");
    } else if (o.contains("spawnPosIndex")) {
        r.Error(Sub(path, "spawnPosIndex"), "only a cashierSpawn or the rewardedCashierSpot has \"spawnPosIndex\"");
    }
    rec.behaviours = eng::ReadBehaviours(o, path, r);
    // The two points are told apart by name alone, so no other name is accepted for this kind.
    if (rec.kind == K::CounterBagPoint && rec.name != "BagDefaultPos" && rec.name != "BagSpawnPos")
        r.Error(Sub(path, "name"), "a counterBagPoint is BagDefaultPos or BagSpawnPos, not " + Quoted(rec.name));
    out.objects.push_back(std::move(rec));
}

// Checks across records: the kinds the game needs exactly once or at least so many times.
void CheckCounts(Reader& r, const StoreLayoutDoc& doc) {
    std::map<K, int> counts;
    // Counts just the objects of the first store: a counter with expansion 2 does not count
    // towards "exactly one counter". The loops further down that go through doc.objects again
    // include the expansions' objects.
    for (const auto& o : doc.objects)
        if (o.expansion == 0 && o.storageExpansion == 0) ++counts[o.kind];
    // Indexing the map gives 0 for a kind that never occurred, so a missing kind is reported as
    // "found 0".
    for (K k : {K::PlayerStart, K::StockTableSpot, K::CounterSpot, K::Counter, K::Door, K::ShopFloorArea,
                K::StorageArea, K::Sun})
        if (counts[k] != 1)
            r.Error("objects", "needs exactly one " + std::string(StoreObjectKindName(k)) + " of the first store, found " +
                                   std::to_string(counts[k]));
    for (K k : {K::OpenCloseSign, K::SignOpenFace, K::SignClosedFace, K::StoreFrontPlayerPos, K::CheckoutTablePlayerPos,
                K::StockTablePlayerPos, K::FirstBoxSpot, K::TipJarSpot, K::CashierCounterPos, K::CashierFrontDir,
                K::RewardedCashierSpot})
        if (counts[k] > 1)
            r.Error("objects", "needs at most one " + std::string(StoreObjectKindName(k)) + " of the first store, found " +
                                   std::to_string(counts[k]));
    for (K k : {K::Floor, K::DropPoint, K::RackSlot, K::CustomerEntrance, K::CustomerSpawn})
        if (counts[k] < 1) r.Error("objects", "needs at least one " + std::string(StoreObjectKindName(k)));
    // Truck paths need a start and an end, so a single point is not enough.
    for (K k : {K::TruckInPoint, K::TruckOutPoint})
        if (counts[k] < 2) r.Error("objects", "needs at least two of " + std::string(StoreObjectKindName(k)));
    for (K k : {K::CashPickup, K::EnergyPickup})
        if (counts[k] > 1)
            r.Error("objects", "needs at most one " + std::string(StoreObjectKindName(k)) + ", found " + std::to_string(counts[k]));
    // A gift box spawn point for each product category, once.
    if (counts[K::GiftBoxSpawn] > 0) {
        std::map<ProductType, int> spots;
        for (const auto& o : doc.objects)
            if (o.kind == K::GiftBoxSpawn) ++spots[o.category];
        for (ProductType t : {ProductType::clothes, ProductType::purseAndPerfume, ProductType::shoes,
                              ProductType::capsAndGlasses, ProductType::belt})
            if (spots[t] != 1)
                r.Error("objects", "needs one giftBoxSpawn of category " + Quoted(ProductTypeName(t)) + ", found " +
                                       std::to_string(spots[t]));
    }

    // Every walk-in path a spawn point names has points, and customers have a way out.
    std::set<std::string> paths;
    int exits = 0, counterPoints[3] = {0, 0, 0};
    // Collects first and checks in the next loop, so a spawn may stand in the file before the
    // points of its path. Exit points have a path too, but they count only as exits and do not
    // make a path walkable in.
    for (const auto& o : doc.objects) {
        if (o.kind == K::CustomerPathPoint) paths.insert(o.path);
        if (o.kind == K::CustomerExitPoint) ++exits;
        if (o.kind == K::CustomerSpawn && o.forCounter) ++counterPoints[o.entrance - 'A'];
    }
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const auto& o = doc.objects[i];
        // An empty path name was reported while the object was read, so it is passed over here.
        if (o.kind == K::CustomerSpawn && !o.pathToShop.empty() && !paths.count(o.pathToShop))
            r.Error(Sub(At("objects", i), "pathToShop"), "no customerPathPoint on path " + Quoted(o.pathToShop));
    }
    if (counts[K::CustomerSpawn] > 0 && exits == 0) r.Error("objects", "needs at least one customerExitPoint");

    // Cashiers: the spawn points numbered 0, 1, ... in file order, the rewarded spot's number
    // after theirs, and each of their paths with points.
    int cashierSpawns = 0;
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const auto& o = doc.objects[i];
        if (o.kind != K::CashierSpawn && o.kind != K::RewardedCashierSpot) continue;
        // Cashier paths are made of customerPathPoints and share the set of path names gathered
        // above.
        for (const auto& [key, name] : {std::pair{"walkToShopFront", &o.walkToShopFront},
                                        {"walkToCounter", &o.walkToCounter},
                                        {"leaveFromShopFront", &o.leaveFromShopFront},
                                        {"leaveFromShopCounter", &o.leaveFromShopCounter}})
            if (!name->empty() && !paths.count(*name))
                r.Error(Sub(At("objects", i), key), "no customerPathPoint on path " + Quoted(*name));
        // The expected number is the count of cashier spawns seen so far, whether or not they were
        // right. With 0, 2, 2 just the second is reported, as "must be 1"; the third is expected
        // to be 2 and passes.
        if (o.kind == K::CashierSpawn && o.spawnPosIndex != cashierSpawns)
            r.Error(Sub(At("objects", i), "spawnPosIndex"),
                    "must be " + std::to_string(cashierSpawns) + " (the cashierSpawns are numbered in file order)");
        if (o.kind == K::CashierSpawn) ++cashierSpawns;
    }
    // A second pass, because the rewarded spot may stand before some cashierSpawns in the file and
    // their total is known only now. With three spawns numbered 0 to 2, its number must be 3.
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const auto& o = doc.objects[i];
        if (o.kind == K::RewardedCashierSpot && o.spawnPosIndex != cashierSpawns)
            r.Error(Sub(At("objects", i), "spawnPosIndex"),
                    "must be " + std::to_string(cashierSpawns) + " (after the cashierSpawns' numbers)");
    }

    // Pedestrians: at least one street spawn point, each naming a sidewalk path of two points or more.
    std::map<std::string, int> sidewalk;
    for (const auto& o : doc.objects)
        if (o.kind == K::PedestrianPathPoint) ++sidewalk[o.path];
    if (counts[K::PedestrianSpawn] < 1) r.Error("objects", "needs at least one pedestrianSpawn");
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const auto& o = doc.objects[i];
        if (o.kind != K::PedestrianSpawn || o.pathToShop.empty()) continue;
        // A path that nobody has points on counts as 0, so a misspelled name and a path with too
        // few points give the same error with a different number.
        const int points = sidewalk.count(o.pathToShop) ? sidewalk[o.pathToShop] : 0;
        if (points < 2)
            r.Error(Sub(At("objects", i), "pathToShop"),
                    "path " + Quoted(o.pathToShop) + " needs two pedestrianPathPoints or more, found " +
                        std::to_string(points));
    }
    for (int g = 0; g < 3; ++g)
        if (counterPoints[g] > 1)
            r.Error("objects", std::string("needs at most one forCounter customerSpawn of entrance ") +
                                   static_cast<char>('A' + g));

    // The area numbers are gathered before anything that refers to them is checked, so file order
    // does not matter. A wall with opensWithExpansion 3 needs an expansionArea whose expansion is
    // 3; storage numbers are a separate series, so a storage area 3 does not satisfy it.
    std::set<int> areas, storageAreas;
    for (const auto& o : doc.objects) {
        if (o.kind == K::ExpansionArea) areas.insert(o.expansion);
        if (o.kind == K::StorageExpansionArea) storageAreas.insert(o.storageExpansion);
    }
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const auto& o = doc.objects[i];
        if (o.opensWithExpansion > 0 && !areas.count(o.opensWithExpansion))
            r.Error(Sub(At("objects", i), "opensWithExpansion"),
                    "no expansionArea with expansion " + std::to_string(o.opensWithExpansion));
        if (o.opensWithStorageExpansion > 0 && !storageAreas.count(o.opensWithStorageExpansion))
            r.Error(Sub(At("objects", i), "opensWithStorageExpansion"),
                    "no storageExpansionArea with storage expansion " + std::to_string(o.opensWithStorageExpansion));
        if (o.kind == K::ExpansionSign && o.sells > 0 && !areas.count(o.sells))
            r.Error(Sub(At("objects", i), "sells"), "no expansionArea with expansion " + std::to_string(o.sells));
    }
}

}  // namespace

// Hands out the table itself rather than a copy; it lives as long as the program.
const std::vector<StoreKindInfo>& StoreObjectKinds() { return kKinds; }

std::string_view StoreObjectKindName(StoreObjectKind k) {
    for (const auto& info : kKinds)
        if (info.kind == k) return info.name;
    return "?";
}

// The match is exact, including case, so "Floor" finds nothing where "floor" does. An empty result
// is what ReadObject turns into the unknown kind error.
std::optional<StoreObjectKind> StoreObjectKindFromName(std::string_view name) {
    for (const auto& info : kKinds)
        if (info.name == name) return info.kind;
    return std::nullopt;
}

bool IsSolid(StoreObjectKind k) {
    return k == K::Floor || k == K::Street || k == K::Wall || k == K::Counter || k == K::Door || k == K::OpenCloseSign;
}
// All solid kinds are drawn as well. In a layout, being drawn means that a size and either a
// material or a colour are required, so adding a kind here makes existing objects of that kind
// need those fields.
bool IsDrawn(StoreObjectKind k) {
    return IsSolid(k) || k == K::Prop || k == K::Ceiling || k == K::LightGlow || k == K::SaleBanner;
}
bool IsText(StoreObjectKind k) { return k == K::Label || k == K::SignOpenFace || k == K::SignClosedFace; }
// Areas must have a size but take no material or colour, as they are not drawn kinds.
bool IsVolume(StoreObjectKind k) {
    return k == K::ShopFloorArea || k == K::StorageArea || k == K::ExpansionArea || k == K::StorageExpansionArea;
}

// Returns the first match, or null when there is none. The pointer leads into the materials list,
// so it must not be used after that list changes or the document is gone.
const StoreMaterialRecord* StoreLayoutDoc::FindMaterial(std::string_view name) const {
    for (const auto& m : materials)
        if (m.name == name) return &m;
    return nullptr;
}

StoreLayoutDoc StoreLayoutDoc::ForVariant(bool smallStore) const {
    StoreLayoutDoc out = *this;
    const std::string other = smallStore ? "big" : "small";
    // Removes what belongs to the other store and keeps objects with an empty variant: for the
    // small store "big" objects go, while "small" and shared ones stay in their order. Materials,
    // sky and sun are copied unchanged.
    std::erase_if(out.objects, [&](const StoreObjectRecord& o) { return o.variant == other; });
    return out;
}

// The pointers lead into this document's objects, in file order. Calling it straight on the result
// of ForVariant would leave them dangling once that temporary is gone, so keep the narrowed
// document in a variable first.
std::vector<const StoreObjectRecord*> StoreLayoutDoc::OfKind(StoreObjectKind k) const {
    std::vector<const StoreObjectRecord*> out;
    for (const auto& o : objects)
        if (o.kind == k) out.push_back(&o);
    return out;
}

// The text may come from anywhere; fileName serves for the messages. Success means that the error
// list is empty, as the layout is filled as far as possible either way.
StoreLayoutLoad ParseStoreLayout(std::string_view text, std::string_view fileName) {
    StoreLayoutLoad load;
    Reader r(fileName, load.errors);
    Json doc;
    // Without a parsed object there is nothing to walk, so the result carries the errors and an
    // untouched layout.
    if (!r.ParseObject(text, doc, " with \"objects\"")) return load;
    r.OnlyKeys(doc, "", {"materials", "sky", "sun", "objects"});
    ReadMaterials(r, doc, load.layout);
    ReadSky(r, doc, load.layout);
    ReadSun(r, doc, load.layout);
    auto objects = doc.find("objects");
    // Returns before CheckCounts, so a missing or wrong list gives one error instead of a further
    // one for each kind that the game needs.
    if (objects == doc.end() || !objects->is_array()) {
        r.Error("objects", objects == doc.end() ? "missing" : "must be a list");
        return load;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < objects->size(); ++i) ReadObject(r, (*objects)[i], At("objects", i), load.layout, names);
    CheckCounts(r, load.layout);
    return load;
}

// Passes ParseStoreLayout on as the parser, so a layout from disk goes through the same checks as
// one given as text.
StoreLayoutLoad LoadStoreLayout(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kStoreLayoutFile, ParseStoreLayout);
}

StoreLayoutLoad LoadStoreLayout() { return LoadStoreLayout(eng::AssetsDir()); }

// Does a full load and throws the layout away, for callers that only want to know whether the file
// holds up. An empty list means no errors were found.
std::vector<std::string> StoreLayoutErrors(const std::filesystem::path& assetsDir) {
    return LoadStoreLayout(assetsDir).errors;
}
std::vector<std::string> StoreLayoutErrors() { return StoreLayoutErrors(eng::AssetsDir()); }

}  // namespace garmora
