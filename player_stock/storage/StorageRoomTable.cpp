/*
 * Turns the storage room's JSON into a StorageRoomTable, collecting messages about bad content
 * instead of stopping at the first. One ContentReader writes into the load's error list, while the
 * Read functions walk down from room, units and dustbins and hand on the path that names each
 * value in a message. A record with a bad field is still stored, so ok() is what tells a complete
 * table from a partial one. StorageRoomErrors then holds an error-free table against the
 * furniture, the store layout and the animation clips.
 */
#include "player_stock/storage/StorageRoomTable.h"

#include <glm/geometric.hpp>

#include "engine/anim/ClipLibrary.h"
#include "engine/persist/TextFile.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/products/ContentReader.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {

namespace {

using Json = eng::json::Json;
using R = ContentReader;

// Fills a pose from one of three key sets: text poses take textSize, sized ones size or scale,
// plain ones neither. The calls in this namespace's loader set at most one of the two flags. A
// value that is no object is reported and leaves out untouched.
void ReadPose(R& r, const Json& o, const std::string& path, const char* key, StoragePose& out, bool sized,
              bool text = false) {
    const Json* p = r.Member(o, path, key);
    if (!p) return;
    const std::string sp = R::Sub(path, key);
    if (!p->is_object()) return r.Error(sp, "must be an object");
    if (text)
        r.OnlyKeys(*p, sp, {"position", "rotation", "textSize"});
    else if (sized)
        r.OnlyKeys(*p, sp, {"position", "rotation", "size", "scale"});
    else
        r.OnlyKeys(*p, sp, {"position", "rotation"});
    r.Vec3(*p, sp, "position", true, out.position);
    r.Vec3(*p, sp, "rotation", false, out.rotation);
    if (sized) {
        // Both names fill out.size, as an open pose is given by its scale and a lock by its
        // extent. If both are present, scale wins and size is not read.
        if (p->contains("scale"))
            r.Vec3(*p, sp, "scale", true, out.size, true);
        else
            r.Vec3(*p, sp, "size", true, out.size, true);
    }
    if (text) {
        if (const Json* size = r.Member(*p, sp, "textSize")) {
            // Both limits are excluded: 0.1 is taken, while 0 and 10 are errors that leave
            // textSize as it was. The type is tested first so that a string is never asked for a
            // number.
            if (size->is_number() && size->get<double>() > 0 && size->get<double>() < 10)
                out.textSize = size->get<float>();
            else
                r.Error(R::Sub(sp, "textSize"), "must be a number above 0 and below 10");
        }
    }
}

// Writes to two separate vectors, so the same code serves a marker's pose, a rack's area and a
// unit's body collider.
void ReadBox(R& r, const Json& o, const std::string& path, const char* key, eng::Vec3& center, eng::Vec3& size) {
    const Json* b = r.Member(o, path, key);
    if (!b) return;
    const std::string p = R::Sub(path, key);
    if (!b->is_object()) return r.Error(p, "must be an object");
    r.OnlyKeys(*b, p, {"center", "size"});
    r.Vec3(*b, p, "center", true, center);
    r.Vec3(*b, p, "size", true, size, true);
}

// Reads one rack: its slot count, the line its slots stand on and the six offsets they share. Slot
// positions are not stored, just the start and the step: with first x = 0.2 and step x = 0.5, slot
// 3 stands at x = 1.7.
void ReadRack(R& r, const Json& o, const std::string& p, StorageRackRecord& rec) {
    r.OnlyKeys(o, p, {"capacity", "slots", "points", "area"});
    // The capacity decides how many slot objects the scene builds for the rack, so it is held to 1
    // to 64.
    r.Int(o, p, "capacity", true, 1, 64, rec.capacity);
    if (const Json* s = r.Member(o, p, "slots")) {
        const std::string sp = R::Sub(p, "slots");
        r.OnlyKeys(*s, sp, {"first", "step"});
        r.Vec3(*s, sp, "first", true, rec.firstSlot);
        r.Vec3(*s, sp, "step", true, rec.slotStep);
    }
    if (const Json* s = r.Member(o, p, "points")) {
        const std::string sp = R::Sub(p, "points");
        r.OnlyKeys(*s, sp, {"clothes", "shoes", "purseAndPerfume", "glasses", "caps", "belts"});
        StorageSlotPoints& pt = rec.points;
        r.Vec3(*s, sp, "clothes", true, pt.clothes);
        r.Vec3(*s, sp, "shoes", true, pt.shoes);
        r.Vec3(*s, sp, "purseAndPerfume", true, pt.purseAndPerfume);
        // These two results are kept so that the points are compared only if both were read;
        // otherwise an absent one would be measured at its default and raise a second error.
        const bool g = r.Vec3(*s, sp, "glasses", true, pt.glasses);
        const bool c = r.Vec3(*s, sp, "caps", true, pt.caps);
        r.Vec3(*s, sp, "belts", true, pt.belts);
        // Floats are compared by distance: caps 0.00005 m from glasses pass, caps 0.02 m away are
        // refused.
        if (g && c && glm::length(pt.glasses - pt.caps) > 1e-4f)
            r.Error(R::Sub(sp, "caps"), "must equal \"glasses\": a caps-and-glasses box rests on one point");
    }
    ReadBox(r, o, p, "area", rec.areaCenter, rec.areaSize);
}

// A part or rack that is no object is reported and skipped, so the stored lists can be shorter
// than the JSON ones. Messages use the JSON index, which may then differ from the index in the
// record.
void ReadUnit(R& r, const Json& o, const std::string& p, StorageUnitRecord& rec) {
    r.OnlyKeys(o, p, {"body", "bodyCollider", "racks"});
    if (const Json* body = r.Member(o, p, "body")) {
        if (!body->is_array() || body->empty()) r.Error(R::Sub(p, "body"), "must be a list of parts");
        // The error above does not return, so the is_array() test in the loop condition is what
        // keeps a value of another type from being walked. An empty list runs no turn.
        for (std::size_t i = 0; body->is_array() && i < body->size(); ++i) {
            const Json& e = (*body)[i];
            const std::string ep = R::At(R::Sub(p, "body"), i);
            if (!e.is_object()) {
                r.Error(ep, "must be an object");
                continue;
            }
            r.OnlyKeys(e, ep, {"shape", "position", "rotation", "size", "color"});
            LookPart part;
            part.colorSlot = -1;
            r.Shape(e, ep, part.shape);
            r.Vec3(e, ep, "position", true, part.position);
            r.Vec3(e, ep, "rotation", false, part.rotation);
            r.Vec3(e, ep, "size", true, part.size, true);
            if (const Json* c = r.Member(e, ep, "color")) r.Color(*c, R::Sub(ep, "color"), part.fixedColor);
            rec.body.push_back(part);
        }
    }
    ReadBox(r, o, p, "bodyCollider", rec.bodyCenter, rec.bodySize);
    if (const Json* racks = r.Member(o, p, "racks")) {
        if (!racks->is_array() || racks->empty()) r.Error(R::Sub(p, "racks"), "must be a list of racks");
        for (std::size_t i = 0; racks->is_array() && i < racks->size(); ++i) {
            const std::string rp = R::At(R::Sub(p, "racks"), i);
            if (!(*racks)[i].is_object()) {
                r.Error(rp, "must be an object");
                continue;
            }
            StorageRackRecord rack;
            ReadRack(r, (*racks)[i], rp, rack);
            rec.racks.push_back(rack);
        }
    }
}

// The lid clips are taken here as plain names; whether such clips exist is tested in
// StorageRoomErrors.
void ReadDustbin(R& r, const Json& o, const std::string& p, DustbinRecord& d) {
    r.OnlyKeys(o, p, {"name", "position", "rotation", "boxPosUp", "boxPosDown", "lidOpen", "lidClose"});
    r.String(o, p, "name", true, d.name);
    r.Vec3(o, p, "position", true, d.position);
    r.Vec3(o, p, "rotation", false, d.rotation);
    r.Vec3(o, p, "boxPosUp", true, d.boxPosUp);
    r.Vec3(o, p, "boxPosDown", true, d.boxPosDown);
    r.String(o, p, "lidOpen", true, d.lidOpen);
    r.String(o, p, "lidClose", true, d.lidClose);
}

}  // namespace

// Works on text in memory, with file serving as the name the reader is given. The sections are
// read independently, so an error in room does not keep units or dustbins from being read.
StorageRoomLoad LoadStorageRoomTableFromText(const std::string& text, const std::string& file) {
    StorageRoomLoad load;
    R r(file, load.errors);
    Json doc;
    // The one early return: without a parsed document there are no sections to walk, and the table
    // keeps its defaults.
    if (!r.Parse(text, doc)) return load;
    r.OnlyKeys(doc, "", {"room", "unlockCard", "units", "dustbins"});
    StorageRoomTable& t = load.table;
    if (const Json* room = r.Member(doc, "", "room")) {
        if (!room->is_object()) {
            r.Error("room", "must be an object");
        } else {
            r.OnlyKeys(*room, "room", {"shutter", "shutterOpenPos", "shutterLock", "door", "doorText", "shutterText",
                                       "doorMarker", "shutterMarker", "firstUnit"});
            r.String(*room, "room", "shutter", true, t.shutter);
            ReadPose(r, *room, "room", "shutterOpenPos", t.shutterOpenPos, true);
            ReadPose(r, *room, "room", "shutterLock", t.shutterLock, true);
            r.String(*room, "room", "door", true, t.door);
            ReadPose(r, *room, "room", "doorText", t.doorText, false, true);
            ReadPose(r, *room, "room", "shutterText", t.shutterText, false, true);
            ReadBox(r, *room, "room", "doorMarker", t.doorMarker.position, t.doorMarker.size);
            ReadBox(r, *room, "room", "shutterMarker", t.shutterMarker.position, t.shutterMarker.size);
            ReadPose(r, *room, "room", "firstUnit", t.firstUnit, false);
        }
    }
    if (const Json* card = r.Member(doc, "", "unlockCard")) {
        r.OnlyKeys(*card, "unlockCard", {"requiredShopLevel", "requiredEnergy"});
        r.Int(*card, "unlockCard", "requiredShopLevel", true, 1, 1000, t.requiredShopLevel);
        r.Int(*card, "unlockCard", "requiredEnergy", true, 0, 1000000, t.requiredEnergy);
    }
    if (const Json* units = r.Member(doc, "", "units")) {
        if (!units->is_object() || units->empty()) r.Error("units", "must be an object of storage furniture ids");
        for (auto it = units->begin(); units->is_object() && it != units->end(); ++it) {
            const std::string p = "units." + it.key();
            if (!it->is_object()) {
                r.Error(p, "must be an object");
                continue;
            }
            // The map entry is made before it is read, so a unit with errors inside still counts
            // as present for its furniture id.
            ReadUnit(r, *it, p, t.units[it.key()]);
        }
    }
    if (const Json* bins = r.Member(doc, "", "dustbins")) {
        if (!bins->is_array()) r.Error("dustbins", "must be a list of dustbins");
        for (std::size_t i = 0; bins->is_array() && i < bins->size(); ++i) {
            const std::string p = R::At("dustbins", i);
            if (!(*bins)[i].is_object()) {
                r.Error(p, "must be an object");
                continue;
            }
            DustbinRecord d;
            ReadDustbin(r, (*bins)[i], p, d);
            t.dustbins.push_back(d);
        }
    }
    return load;
}

// Passes the text loader on as the parser, so a file goes through the same checks as a text in
// memory.
StorageRoomLoad LoadStorageRoomTable(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kStorageRoomFile, LoadStorageRoomTableFromText);
}

std::vector<std::string> StorageRoomErrors(const std::filesystem::path& assetsDir) {
    StorageRoomLoad load = LoadStorageRoomTable(assetsDir);
    std::vector<std::string> errors = load.errors;
    // The cross-checks need real names and ids. On a table with errors they would add follow-on
    // messages, so its own errors are returned alone.
    if (!load.ok()) return errors;
    const std::string where = kStorageRoomFile;
    FurnitureCatalogueLoad furniture = LoadFurnitureCatalogue(assetsDir);
    // Errors of the furniture table itself are not copied into this list; its check is left out
    // instead, and the layout below is treated alike.
    if (furniture.ok()) {
        if (furniture.catalogue.storageFurniture.empty())
            errors.push_back(where + ": the furniture table has no storage furniture for the first unit");
        // Goes from furniture to units, so a unit whose id matches no furniture brings no message.
        for (const FurnitureRecord& f : furniture.catalogue.storageFurniture)
            if (!load.table.units.count(f.id)) errors.push_back(where + ": units: no unit for \"" + f.id + "\"");
    }
    StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    if (layout.ok()) {
        struct Need {
            const char* key;
            std::string name;
            StoreObjectKind kind;
        };
        // Kind and name must both match: the shutter is sought among walls and the door among
        // doors, so a wall that bears the door's name does not count.
        for (const Need& n : {Need{"door", load.table.door, StoreObjectKind::Door},
                              Need{"shutter", load.table.shutter, StoreObjectKind::Wall}}) {
            bool found = false;
            for (const StoreObjectRecord* o : layout.layout.OfKind(n.kind)) found |= o->name == n.name;
            if (!found)
                errors.push_back(where + ": room." + n.key + ": no " + std::string(StoreObjectKindName(n.kind)) +
                                 " \"" + n.name + "\" in the store layout");
        }
    }
    eng::anim::ClipLibrary clips;
    clips.LoadFolder(assetsDir / "anim" / "clips");
    // Looks up both lid clips of each bin in the one library loaded above. The index in the
    // message counts from 0, so the second bin is dustbins[1].
    for (std::size_t i = 0; i < load.table.dustbins.size(); ++i)
        for (const std::string* clip : {&load.table.dustbins[i].lidOpen, &load.table.dustbins[i].lidClose})
            if (!clips.Find(*clip))
                errors.push_back(where + ": dustbins[" + std::to_string(i) + "]: no clip \"" + *clip + "\"");
    return errors;
}

}  // namespace garmora
