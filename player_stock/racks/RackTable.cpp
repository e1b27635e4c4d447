/*
 * Reads the rack JSON into a RackTable and checks it against the furniture catalogue. Reading goes
 * down from the document to each piece, then to its body parts, collider and racks, and the
 * helpers share one ContentReader that gathers messages in the load result, so one pass can report
 * several mistakes. A table that comes back with errors may be partly filled, so callers look at
 * ok() or the error list before relying on it. RackTableErrors adds the checks that need both
 * tables: missing racks, category, state and the starter unit.
 */
#include "player_stock/racks/RackTable.h"

#include "player_stock/furniture/FurnitureManager.h"

#include "engine/persist/TextFile.h"
#include "player_stock/furniture/FurnitureCatalogue.h"
#include "player_stock/products/ContentReader.h"

namespace garmora {

namespace {
constexpr const char* kRacksFile = "furniture/racks.json";

// One row ties a rack kind to its JSON name and to the product category it may hold.
struct KindName {
    RackKind kind;
    const char* name;
    ProductType category;
};
// ReadRack, RackKindName and RackKindCategory all search this table. A new RackKind needs a row
// here; without one JSON cannot name it, its name comes out as "Rack" and its category as clothes.
const KindName kKinds[] = {
    {RackKind::ClothesRack, "ClothesRack", ProductType::clothes},
    {RackKind::BagsRack, "BagsRack", ProductType::purseAndPerfume},
    {RackKind::BeltsRack, "BeltsRack", ProductType::belt},
    {RackKind::ShoesRack, "ShoesRack", ProductType::shoes},
    {RackKind::HeadMannequinRack, "HeadMannequinRack", ProductType::capsAndGlasses},
};

// Leaves center and size as the caller set them when the box is absent, so the record's defaults
// (centre 0, size 1) stay.
void ReadBox(ContentReader& r, const eng::json::Json& o, const std::string& path, const char* key, eng::Vec3& center,
             eng::Vec3& size) {
    const auto* b = r.Member(o, path, key);
    if (!b) return;
    const std::string p = ContentReader::Sub(path, key);
    r.OnlyKeys(*b, p, {"center", "size"});
    r.Vec3(*b, p, "center", true, center);
    r.Vec3(*b, p, "size", true, size, true);
}

// Fills rec field by field and carries on after an error, so the remaining fields are still
// checked. The caller appends the rack even when some of its fields were reported.
void ReadRack(ContentReader& r, const eng::json::Json& o, const std::string& p, RackRecord& rec) {
    // A new rack key has to be listed here as well as read below.
    r.OnlyKeys(o, p, {"kind", "state", "capacity", "slots", "hangers", "heads", "area", "buyPosition", "tagBoard"});
    std::string kind;
    // The kind is read first because the "heads" entry further down is required or optional
    // depending on it. An unknown name is reported and rec.kind stays ClothesRack, the default.
    if (r.String(o, p, "kind", true, kind)) {
        bool found = false;
        for (const KindName& k : kKinds)
            if (kind == k.name) {
                rec.kind = k.kind;
                found = true;
            }
        if (!found) r.Error(ContentReader::Sub(p, "kind"), "unknown rack kind " + ContentReader::Quoted(kind));
    }
    std::string state;
    if (r.String(o, p, "state", true, state)) {
        if (state == "railed")
            rec.state = ProductState::railed;
        else if (state == "packed")
            rec.state = ProductState::packed;
        else
            r.Error(ContentReader::Sub(p, "state"), "must be \"railed\" or \"packed\"");
    }
    r.Int(o, p, "capacity", true, 1, 64, rec.capacity);
    if (const auto* s = r.Member(o, p, "slots")) {
        const std::string sp = ContentReader::Sub(p, "slots");
        r.OnlyKeys(*s, sp, {"first", "step", "perRow", "rowStep", "rotation"});
        r.Vec3(*s, sp, "first", true, rec.firstSlot);
        r.Vec3(*s, sp, "step", true, rec.slotStep);
        // perRow comes before rowStep because rowStep is required only when perRow is above 0.
        // With perRow 4, slot 6 falls in row 1, column 2: firstSlot plus two slotSteps plus one
        // rowStep. Left at 0, all slots run on in one row and rowStep has no effect.
        r.Int(*s, sp, "perRow", false, 1, 64, rec.perRow);
        r.Vec3(*s, sp, "rowStep", rec.perRow > 0, rec.rowStep);
        r.Vec3(*s, sp, "rotation", false, rec.slotRotation);
    }
    // Optional, so a rack without this key keeps hangers false. The type is tested by hand so that
    // get<bool>() runs only on a real boolean.
    if (const auto* h = r.Member(o, p, "hangers", false)) {
        if (!h->is_boolean()) r.Error(ContentReader::Sub(p, "hangers"), "must be true or false");
        else rec.hangers = h->get<bool>();
    }
    // Required for a HeadMannequinRack and optional for the other kinds, which keep both positions
    // at zero without it.
    if (const auto* h = r.Member(o, p, "heads", rec.kind == RackKind::HeadMannequinRack)) {
        const std::string hp = ContentReader::Sub(p, "heads");
        r.OnlyKeys(*h, hp, {"capPos", "glassesPos"});
        r.Vec3(*h, hp, "capPos", true, rec.capPos);
        r.Vec3(*h, hp, "glassesPos", true, rec.glassesPos);
    }
    ReadBox(r, o, p, "area", rec.areaCenter, rec.areaSize);
    if (const auto* b = r.Member(o, p, "buyPosition")) {
        const std::string bp = ContentReader::Sub(p, "buyPosition");
        r.OnlyKeys(*b, bp, {"position", "rotation", "productPlacementPos"});
        r.Vec3(*b, bp, "position", true, rec.buyPosition);
        r.Vec3(*b, bp, "rotation", false, rec.buyRotation);
        std::string place;
        if (r.String(*b, bp, "productPlacementPos", true, place)) {
            // The order must follow ProductPlacement's values, since the index is cast straight to
            // the enum: "Low" is entry 2 and becomes value 2.
            const char* names[] = {"High", "Mid", "Low", "Lowest"};
            bool found = false;
            for (int i = 0; i < 4; ++i)
                if (place == names[i]) {
                    rec.productPlacementPos = static_cast<ProductPlacement>(i);
                    found = true;
                }
            if (!found) r.Error(ContentReader::Sub(bp, "productPlacementPos"), "must be High, Mid, Low or Lowest");
        }
    }
    if (const auto* t = r.Member(o, p, "tagBoard")) {
        const std::string tp = ContentReader::Sub(p, "tagBoard");
        r.OnlyKeys(*t, tp, {"position", "rotation"});
        r.Vec3(*t, tp, "position", true, rec.tagPosition);
        r.Vec3(*t, tp, "rotation", false, rec.tagRotation);
    }
}
}  // namespace

const char* RackKindName(RackKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    // Reached only by a kind without a row in kKinds.
    return "Rack";
}

ProductType RackKindCategory(RackKind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.category;
    return ProductType::clothes;
}

// The reader writes into load.errors, so load has to outlive it. A failed parse or a "furniture"
// entry that is not an object returns at once with an empty table; later mistakes are collected
// while the loop goes on.
RackTableLoad LoadRackTableFromText(const std::string& text, const std::string& file) {
    RackTableLoad load;
    ContentReader r(file, load.errors);
    eng::json::Json doc;
    if (!r.Parse(text, doc)) return load;
    r.OnlyKeys(doc, "", {"furniture"});
    const auto* pieces = r.Member(doc, "", "furniture");
    if (!pieces) return load;
    if (!pieces->is_object()) {
        r.Error("furniture", "must be an object of furniture ids");
        return load;
    }
    for (auto it = pieces->begin(); it != pieces->end(); ++it) {
        const std::string p = "furniture." + it.key();
        // A piece that is not an object is reported and left out, and the pieces after it are
        // still read.
        if (!it->is_object()) {
            r.Error(p, "must be an object");
            continue;
        }
        r.OnlyKeys(*it, p, {"body", "bodyCollider", "racks"});
        FurnitureRacksRecord rec;
        if (const auto* body = r.Member(*it, p, "body")) {
            // The array test sits in the loop condition so that a body of another type is never
            // indexed; it runs zero rounds and is reported once after the loop.
            for (std::size_t i = 0; body->is_array() && i < body->size(); ++i) {
                const auto& e = (*body)[i];
                const std::string ep = ContentReader::At(ContentReader::Sub(p, "body"), i);
                r.OnlyKeys(e, ep, {"shape", "position", "rotation", "size", "color"});
                LookPart part;
                part.colorSlot = -1;
                r.Shape(e, ep, part.shape);
                r.Vec3(e, ep, "position", true, part.position);
                r.Vec3(e, ep, "rotation", false, part.rotation);
                r.Vec3(e, ep, "size", true, part.size, true);
                if (const auto* c = r.Member(e, ep, "color")) r.Color(*c, ContentReader::Sub(ep, "color"), part.fixedColor);
                rec.body.push_back(part);
            }
            if (!body->is_array() || body->empty()) r.Error(ContentReader::Sub(p, "body"), "must be a list of parts");
        }
        ReadBox(r, *it, p, "bodyCollider", rec.bodyCenter, rec.bodySize);
        if (const auto* racks = r.Member(*it, p, "racks")) {
            // An empty list is an error too: a piece has to carry at least one rack. The loop
            // below then does nothing.
            if (!racks->is_array() || racks->empty()) r.Error(ContentReader::Sub(p, "racks"), "must be a list of racks");
            for (std::size_t i = 0; racks->is_array() && i < racks->size(); ++i) {
                RackRecord rack;
                const std::string rp = ContentReader::At(ContentReader::Sub(p, "racks"), i);
                if (!(*racks)[i].is_object()) {
                    r.Error(rp, "must be an object");
                    continue;
                }
                ReadRack(r, (*racks)[i], rp, rack);
                rec.racks.push_back(rack);
            }
        }
        // Stored even when parts of the piece were reported, so the later cross-checks can still
        // find it by id.
        load.table.furniture[it.key()] = rec;
    }
    return load;
}

RackTableLoad LoadRackTable(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kRacksFile, LoadRackTableFromText);
}

// Starts from the table's own errors. If the catalogue itself does not load, only those are
// returned, because there is nothing sound to compare the racks with.
std::vector<std::string> RackTableErrors(const std::filesystem::path& assetsDir) {
    RackTableLoad load = LoadRackTable(assetsDir);
    std::vector<std::string> errors = load.errors;
    FurnitureCatalogueLoad furniture = LoadFurnitureCatalogue(assetsDir);
    if (!furniture.ok()) return errors;
    for (const FurnitureRecord& f : furniture.catalogue.furniture) {
        auto it = load.table.furniture.find(f.id);
        // A piece without an entry gets this one message, and its rack checks are skipped.
        if (it == load.table.furniture.end()) {
            errors.push_back(std::string(kRacksFile) + ": furniture: no racks for \"" + f.id + "\"");
            continue;
        }
        for (std::size_t i = 0; i < it->second.racks.size(); ++i) {
            const RackRecord& r = it->second.racks[i];
            const std::string where = std::string(kRacksFile) + ": furniture." + f.id + ".racks[" + std::to_string(i) + "]";
            // Compares categories rather than kinds: a ShoesRack on a piece whose rackProductType
            // is clothes is reported.
            if (RackKindCategory(r.kind) != f.rackProductType)
                errors.push_back(where + ": a " + RackKindName(r.kind) + " on a piece for another product category");
            // Only a packed piece refuses railed racks and only a railed piece refuses packed
            // ones. A storingState that is neither of the two accepts both.
            const bool railedOk = f.storingState != FurnitureStoringState::packed;
            const bool packedOk = f.storingState != FurnitureStoringState::railed;
            if ((r.state == ProductState::railed && !railedOk) || (r.state == ProductState::packed && !packedOk))
                errors.push_back(where + ": its state does not match the piece's storingState");
        }
    }
    // The starter units stand in the store from the first start; saves name their template by index.
    const std::size_t starter = static_cast<std::size_t>(FurnitureManager::kFirstFurnitureTemplateIndex);
    // The size is tested before the list is indexed in the next branch: a catalogue of n pieces
    // ends at index n - 1, so a size equal to the starter index is already too short.
    if (furniture.catalogue.furniture.size() <= starter)
        errors.push_back(std::string(kFurnitureCatalogueFile) + ": furniture: no piece at index " + std::to_string(starter) +
                         " for the starter unit");
    else if (furniture.catalogue.furniture[starter].rackProductType != ProductType::clothes)
        errors.push_back(std::string(kFurnitureCatalogueFile) + ": furniture[" + std::to_string(starter) +
                         "]: the starter unit must hold clothes");
    return errors;
}

}  // namespace garmora
