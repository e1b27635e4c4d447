/*
 * Turns the tutorial's JSON text into plain settings and later writes those settings into the
 * controller and its scene objects. Parsing gathers every error it meets and hands the settings
 * over only when there are none. Names in the file are checked against a set worked out from the
 * asset tables, so a wrong name is found without a built scene. Applying comes after the named
 * objects exist, because it looks each one up and hangs the steps' marks on it. The two halves are
 * joined by key strings and by the order of the record keys.
 */
#include "progression/tutorial/TutorialSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/racks/RackTable.h"
#include "player_stock/storage/StorageRoomTable.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialMark.h"

namespace garmora {
namespace {

using eng::json::Json;

// Each key here is both allowed and required under "delays". ApplyTutorialSettings repeats the
// strings to find the field, so a key added only here is read and then goes nowhere.
const std::vector<std::string> kDelayKeys = {"lookAroundStartDelay",   "moveAroundStartDelay", "orderProductStartDelay",
                                             "useEnergyStartDelay",    "compTutStartDelay",
                                             "stockOnNewFurnitureTutStartDelay", "stockDeliveredBoxTutStartDelay"};
const std::vector<std::string> kTextKeys = {"welcomePanelInstAND",          "lookAroundInstLocalizedStr",
                                            "moveAroundInstLocalizedStr",   "orderProductInstLocalizedStr",
                                            "useEnergyInstLocalizedStr",    "completeTutInstTxt",
                                            "unlockLicenseInstTxt",         "stockDeliveredBoxInstTxt",
                                            "stockOnNewFurnitureInstTxt"};
constexpr const char* kTermPrefix = "Tutorial/";

// Checks one value at a time. A refused value adds an error and leaves its output as it was, so
// parsing carries on and one run reports all the mistakes. It keeps references to the error list
// and the name set, so both must outlive it.
class Reader {
public:
    Reader(const std::string& file, std::vector<std::string>& errors, const std::set<std::string>& names)
        : file_(file), errors_(errors), names_(names) {}

    void Error(const std::string& pointer, const std::string& why) { errors_.push_back(file_ + ": " + pointer + ": " + why); }

    // The type is tested first because get<double>() throws on a text or a list. Whole numbers
    // pass as well as fractions.
    void Seconds(const Json& v, const std::string& pointer, float& out) {
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
            return Error(pointer, "must be a number of seconds, 0 or more, not " + v.dump());
        out = v.get<float>();
    }
    // A number written as 3.0 is refused, since JSON holds it as a float. The range is tested as
    // long long, so 5000000000 is turned away before it could be cut down to an int.
    void Whole(const Json& v, const std::string& pointer, int& out, int min) {
        if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > 100000)
            return Error(pointer, "must be a whole number from " + std::to_string(min) + " to 100000, not " + v.dump());
        out = v.get<int>();
    }
    // rfind from position 0 can match only at the start, which makes it a prefix test. The size
    // test refuses the bare prefix: "Tutorial/" fails, "Tutorial/UnlockLicense" passes.
    void Term(const Json& v, const std::string& pointer, std::string& out) {
        if (!v.is_string() || v.get_ref<const std::string&>().rfind(kTermPrefix, 0) != 0 ||
            v.get_ref<const std::string&>().size() == std::string(kTermPrefix).size())
            return Error(pointer, "must be a \"Tutorial/\" term, not " + v.dump());
        out = v.get<std::string>();
    }
    // null or a name; world names must be objects of the scene.
    void Name(const Json& v, const std::string& pointer, std::optional<std::string>& out, bool world) {
        // Null is a valid answer meaning no object, so it adds no error and leaves out unset.
        if (v.is_null()) return;
        if (!v.is_string() || v.get_ref<const std::string&>().empty())
            return Error(pointer, "must be null or an object's name, not " + v.dump());
        const std::string& name = v.get_ref<const std::string&>();
        // An empty name set turns this check off, which lets a text be parsed without the asset
        // tables.
        if (world && !names_.empty() && !names_.count(name)) return Error(pointer, "no object named '" + name + "'");
        out = name;
    }
    // The value must already be known to be an object, because key() throws on a list's iterator.
    // A misspelt required key gives two errors: unknown here and missing in Member.
    void OnlyKeys(const Json& object, const std::string& pointer, const std::vector<std::string>& allowed) {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                Error(pointer + "/" + it.key(), "unknown field");
    }
    // Null means the error is already recorded, so callers just skip the field. Otherwise the
    // pointer leads into the parsed document and is good only while that document lives.
    const Json* Member(const Json& object, const std::string& pointer, const std::string& key) {
        auto it = object.find(key);
        if (it == object.end()) {
            Error(pointer.empty() ? "/" : pointer, "missing field \"" + key + "\"");
            return nullptr;
        }
        return &*it;
    }
    // Null covers both a missing field and one of the wrong type, with one error for either, so a
    // section is entered only when it can be searched by key.
    const Json* Object(const Json& object, const std::string& pointer, const std::string& key) {
        const Json* v = Member(object, pointer, key);
        if (v && !v->is_object()) {
            Error(pointer + "/" + key, "must be an object");
            return nullptr;
        }
        return v;
    }

    void Record(const Json& v, const std::string& pointer, TutorialRecordNames& r) {
        if (!v.is_object()) return Error(pointer, "must be an object");
        OnlyKeys(v, pointer,
                 {"startDelay", "instruction", "text", "interactable", "lookAt", "arrow", "highlight", "uiArrow",
                  "uiHighlighter"});
        if (const Json* d = Member(v, pointer, "startDelay")) Seconds(*d, pointer + "/startDelay", r.startDelay);
        if (const Json* t = Member(v, pointer, "instruction")) Term(*t, pointer + "/instruction", r.instruction);
        // The one optional field of a record, hence find instead of Member, which would report its
        // absence.
        if (auto it = v.find("text"); it != v.end()) {
            if (!it->is_string()) Error(pointer + "/text", "must be a text");
            else r.text = it->get<std::string>();
        }
        struct Slot {
            const char* key;
            std::optional<std::string>* out;
            bool world;
        };
        // All six keys must be present, with null where the step has no such object. The last two
        // name interface elements, which the world name set does not cover, so they are checked
        // for form only.
        for (const Slot& s : {Slot{"interactable", &r.interactable, true}, Slot{"lookAt", &r.lookAt, true},
                              Slot{"arrow", &r.arrow, true}, Slot{"highlight", &r.highlight, true},
                              Slot{"uiArrow", &r.uiArrow, false}, Slot{"uiHighlighter", &r.uiHighlighter, false}})
            if (const Json* n = Member(v, pointer, s.key)) Name(*n, pointer + "/" + s.key, *s.out, s.world);
    }

private:
    std::string file_;
    std::vector<std::string>& errors_;
    const std::set<std::string>& names_;
};

}  // namespace

// The order matters: ApplyTutorialSettings pairs these keys with the controller's records by
// index. Moving a key here alone would give one step another step's record without any error.
const std::vector<std::string>& TutorialRecordKeys() {
    static const std::vector<std::string> keys = {
        "Tut_StoreName", "Tut_FollowObjective", "Tut_PickBox",         "Tut_OpenBox",
        "Tut_PlaceClothes", "Tut_Dumpster",     "Tut_SetPrice",        "Tut_OpenStore",
        "Tut_CheckOutCounter", "Tut_LeaveCheckOutCounter", "Tut_StockTable"};
    return keys;
}

TutorialSettingsLoad ParseTutorialSettings(const std::string& text, const std::string& fileName,
                                           const std::set<std::string>& worldNames) {
    TutorialSettingsLoad out;
    Json root;
    if (!eng::json::TableReader(fileName, out.errors).ParseObject(text, root)) return out;
    Reader r(fileName, out.errors, worldNames);
    TutorialSettings s;
    // Counted after the root has been read, so only errors added by the checks below decide
    // whether the settings are kept.
    const std::size_t before = out.errors.size();
    r.OnlyKeys(root, "",
               {"initialDelay", "rotateTime", "tutorialCheckOuts", "orderProductIndex", "firstLicensePrice",
                "licenseCard", "delays", "texts", "welcomeLookAt", "extraRacks", "records"});
    if (const Json* v = r.Member(root, "", "initialDelay")) r.Seconds(*v, "/initialDelay", s.initialDelay);
    if (const Json* v = r.Member(root, "", "rotateTime")) r.Seconds(*v, "/rotateTime", s.rotateTime);
    // The last argument is the least value taken. Checkouts and the licence card start at 1, while
    // the product index and the price may be 0.
    if (const Json* v = r.Member(root, "", "tutorialCheckOuts")) r.Whole(*v, "/tutorialCheckOuts", s.tutorialCheckOuts, 1);
    if (const Json* v = r.Member(root, "", "orderProductIndex")) r.Whole(*v, "/orderProductIndex", s.orderProductIndex, 0);
    if (const Json* v = r.Member(root, "", "firstLicensePrice")) r.Whole(*v, "/firstLicensePrice", s.firstLicensePrice, 0);
    if (const Json* v = r.Member(root, "", "licenseCard")) r.Whole(*v, "/licenseCard", s.licenseCard, 1);
    if (const Json* delays = r.Object(root, "", "delays")) {
        r.OnlyKeys(*delays, "/delays", kDelayKeys);
        // The [] makes the map entry before the value is checked, so a refused delay leaves a
        // default entry behind. It does no harm, as the error keeps s from being handed over.
        for (const std::string& key : kDelayKeys)
            if (const Json* v = r.Member(*delays, "/delays", key)) r.Seconds(*v, "/delays/" + key, s.delays[key]);
    }
    if (const Json* texts = r.Object(root, "", "texts")) {
        r.OnlyKeys(*texts, "/texts", kTextKeys);
        for (const std::string& key : kTextKeys)
            if (const Json* v = r.Member(*texts, "/texts", key)) r.Term(*v, "/texts/" + key, s.texts[key]);
    }
    if (const Json* v = r.Member(root, "", "welcomeLookAt")) r.Name(*v, "/welcomeLookAt", s.welcomeLookAt, true);
    if (const Json* list = r.Member(root, "", "extraRacks")) {
        if (!list->is_array()) {
            r.Error("/extraRacks", "must be a list of object names");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                std::optional<std::string> name;
                const std::string pointer = "/extraRacks/" + std::to_string(i);
                // Null is caught here because Name would accept it silently. For ["A", null] the
                // error points at /extraRacks/1.
                if ((*list)[i].is_null()) r.Error(pointer, "must be an object's name, not null");
                else r.Name((*list)[i], pointer, name, true);
                // The name is set only if it passed, so a refused entry is left out while the rest
                // of the list is still checked.
                if (name) s.extraRacks.push_back(*name);
            }
        }
    }
    if (const Json* records = r.Object(root, "", "records")) {
        r.OnlyKeys(*records, "/records", TutorialRecordKeys());
        for (const std::string& key : TutorialRecordKeys())
            if (const Json* v = r.Member(*records, "/records", key)) r.Record(*v, "/records/" + key, s.records[key]);
    }
    // All or nothing: one bad field leaves the result with its default settings, never a
    // half-filled set.
    if (out.errors.size() == before) out.settings = std::move(s);
    return out;
}

// The name set is built before the tutorial file is read, and the parser uses it by reference, so
// it has to stay alive for the whole load.
TutorialSettingsLoad LoadTutorialSettings(const std::filesystem::path& assetsDir) {
    const std::set<std::string> names = TutorialWorldNames(assetsDir);
    return eng::LoadContentFile(assetsDir / kTutorialFile, kTutorialFile,
                                [&](const std::string& text, const std::string& file) {
                                    return ParseTutorialSettings(text, file, names);
                                });
}

TutorialSettingsLoad LoadTutorialSettings() { return LoadTutorialSettings(eng::AssetsDir()); }

// Works out from the asset tables which names the scene's objects will have. The strings must
// follow the naming used when the scene is built, or a correct name in the tutorial file is
// refused.
std::set<std::string> TutorialWorldNames(const std::filesystem::path& assetsDir) {
    // "FirstBox" has to stay equal to kFirstBoxName, the name BuildTutorial's first box is given.
    std::set<std::string> names = {"StockTable", "FirstBox"};
    // Objects of both stores of the economy variants only: the tutorial runs in either.
    for (const StoreObjectRecord& o : LoadStoreLayout(assetsDir).layout.objects)
        if (o.variant.empty()) names.insert(o.name);
    for (const DustbinRecord& d : LoadStorageRoomTable(assetsDir).table.dustbins) names.insert(d.name);
    // The starter unit, its racks and their price boards.
    const FurnitureCatalogueLoad furniture = LoadFurnitureCatalogue(assetsDir);
    const auto index = static_cast<std::size_t>(FurnitureManager::kFirstFurnitureTemplateIndex);
    // A catalogue too short to hold the starter unit adds no furniture names, so a record that
    // names a rack or price board is then reported.
    if (index < furniture.catalogue.furniture.size()) {
        const std::string& id = furniture.catalogue.furniture[index].id;
        names.insert(id);
        const RackTableLoad racks = LoadRackTable(assetsDir);
        if (auto it = racks.table.furniture.find(id); it != racks.table.furniture.end())
            for (std::size_t i = 0; i < it->second.racks.size(); ++i) {
                // The number is the rack's place in the unit's whole list, not a count within its
                // kind. The third rack has i = 2, and its board is the unit's id followed by
                // "/TagBoard_2".
                names.insert(id + "/" + RackKindName(it->second.racks[i].kind) + "_" + std::to_string(i));
                names.insert(id + "/TagBoard_" + std::to_string(i));
            }
    }
    return names;
}

// Takes a plain object name or a path, split at the first slash: "TutorialCanvas/welcomePanel"
// looks for an object "TutorialCanvas" and then for "welcomePanel" beneath it. Without a slash,
// find gives npos and substr keeps the whole name.
eng::GameObject* FindTutorialObject(eng::Engine& engine, const std::string& name) {
    const std::size_t slash = name.find('/');
    const std::string root = name.substr(0, slash);
    for (const auto& o : engine.objects()) {
        if (o->name() != root) continue;
        if (slash == std::string::npos) return o.get();
        // A root of the right name without that child does not end the search, since another
        // object may share the name.
        if (eng::Transform* child = o->transform()->Find(name.substr(slash + 1))) return child->gameObject();
    }
    return nullptr;
}

// The world objects named in the settings must exist by now, which is why BuildTutorial makes the
// first box before calling this. Each call creates new marks, so a second call would leave the
// earlier ones in the scene too.
void ApplyTutorialSettings(const TutorialSettings& s, eng::Engine& engine, TutorialController& t) {
    t.initialDelay = s.initialDelay;
    t.rotateTime = s.rotateTime;
    t.tutorialCheckOuts = s.tutorialCheckOuts;
    t.orderProductIndex = s.orderProductIndex;
    t.firstLicensePrice = s.firstLicensePrice;
    t.licenseCard = s.licenseCard;
    // The file gives one number for both fields, so the card pointed at and the licence it sells
    // are always equal here: 2 sets both to 2.
    t.licenseCardLicenseNum = s.licenseCard;
    const std::pair<const char*, float*> delays[] = {
        {"lookAroundStartDelay", &t.lookAroundStartDelay},     {"moveAroundStartDelay", &t.moveAroundStartDelay},
        {"orderProductStartDelay", &t.orderProductStartDelay}, {"useEnergyStartDelay", &t.useEnergyStartDelay},
        {"compTutStartDelay", &t.compTutStartDelay},
        {"stockOnNewFurnitureTutStartDelay", &t.stockOnNewFurnitureTutStartDelay},
        {"stockDeliveredBoxTutStartDelay", &t.stockDeliveredBoxTutStartDelay}};
    // A key absent from the settings leaves the field at its header value, such as 1.5 s for
    // stockDeliveredBoxTutStartDelay.
    for (const auto& [key, field] : delays)
        if (auto it = s.delays.find(key); it != s.delays.end()) *field = it->second;
    const std::pair<const char*, std::string*> texts[] = {
        {"welcomePanelInstAND", &t.welcomePanelInstAND},
        {"lookAroundInstLocalizedStr", &t.lookAroundInstLocalizedStr},
        {"moveAroundInstLocalizedStr", &t.moveAroundInstLocalizedStr},
        {"orderProductInstLocalizedStr", &t.orderProductInstLocalizedStr},
        {"useEnergyInstLocalizedStr", &t.useEnergyInstLocalizedStr},
        {"completeTutInstTxt", &t.completeTutInstTxt},
        {"unlockLicenseInstTxt", &t.unlockLicenseInstTxt},
        {"stockDeliveredBoxInstTxt", &t.stockDeliveredBoxInstTxt},
        {"stockOnNewFurnitureInstTxt", &t.stockOnNewFurnitureInstTxt}};
    for (const auto& [key, field] : texts)
        if (auto it = s.texts.find(key); it != s.texts.end()) *field = it->second;

    // No name gives null quietly, while a name that finds nothing gives null with a warning, so
    // the step simply goes without that object.
    auto object = [&](const std::optional<std::string>& name) -> eng::GameObject* {
        if (!name) return nullptr;
        eng::GameObject* go = FindTutorialObject(engine, *name);
        if (!go) GM_WARN("tutorial: no object named '", *name, "' in the scene");
        return go;
    };
    if (eng::GameObject* go = object(s.welcomeLookAt)) t.welcomeLookatTarget = go->transform();
    // Cleared first so that applying again does not list the racks twice. Names that find nothing
    // are skipped, which keeps null out of the list.
    t.ExtraRacks.clear();
    for (const std::string& name : s.extraRacks)
        if (eng::GameObject* go = object(name)) t.ExtraRacks.push_back(go);
    // Must hold the same steps in the same order as TutorialRecordKeys, and as many, because the
    // loop is bounded by the keys and reads records[i]. Index 2, for example, is the pick-box step
    // in both.
    Tutorial* records[] = {&t.Tut_StoreName, &t.Tut_FollowObjective, &t.Tut_PickBox,    &t.Tut_OpenBox,
                           &t.Tut_PlaceClothes, &t.Tut_Dumpster,    &t.Tut_SetPrice,   &t.Tut_OpenStore,
                           &t.Tut_CheckOutCounter, &t.Tut_LeaveCheckOutCounter, &t.Tut_StockTable};
    for (std::size_t i = 0; i < TutorialRecordKeys().size(); ++i) {
        auto it = s.records.find(TutorialRecordKeys()[i]);
        // A step without settings keeps its record untouched.
        if (it == s.records.end()) continue;
        const TutorialRecordNames& n = it->second;
        Tutorial& rec = *records[i];
        rec.startDelay = n.startDelay;
        rec.tutInstLocalizedStr = n.instruction;
        rec.tutInstructionTxt = n.text;
        rec.interactableGO = object(n.interactable);
        eng::GameObject* look = object(n.lookAt);
        rec.lookAtTarget = look ? look->transform() : nullptr;
        // The step's arrow over, and outline round, the objects named.
        rec.indicationArrow = MakeTutorialMark(object(n.arrow), TutorialMark::Kind::arrow);
        // Every step gets a mark of its own, even where two steps name the same object, so hiding
        // one step's mark does not switch off another's. Without an object the mark is null.
        rec.highlightedMesh = MakeTutorialMark(object(n.highlight), TutorialMark::Kind::outline);
        // The interface pointers join with the tutorial's canvas.
        rec.uiArrow = n.uiArrow ? FindTutorialObject(engine, *n.uiArrow) : nullptr;
        rec.uihighlighter = n.uiHighlighter ? FindTutorialObject(engine, *n.uiHighlighter) : nullptr;
    }
}

}  // namespace garmora
