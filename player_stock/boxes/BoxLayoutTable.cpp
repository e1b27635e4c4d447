/*
 * Reads the box table's JSON into a BoxLayoutTable, turns its grids into slot positions and
 * compares its layouts with the product catalogue. LoadBoxLayouts hands the file's text to
 * LoadBoxLayoutsFromText, which takes it section by section through one ContentReader that gathers
 * messages in load.errors, so a single load can report many mistakes. The table is filled as far
 * as the text allows even when errors were found, so ok() has to be asked before the table is
 * used. BoxLayoutErrors keeps that order: the capacity check runs only on tables that loaded
 * cleanly.
 */
#include "player_stock/boxes/BoxLayoutTable.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Transform.h"
#include "engine/persist/TextFile.h"
#include "player_stock/products/ContentReader.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductTypes.h"
#include "player_stock/store/GameLayers.h"

namespace garmora {

namespace {
constexpr const char* kBoxLayoutsFile = "boxes/box_layouts.json";

// A list of names; with layers true each must name a layer of the game's layer table.
void Names(ContentReader& r, const eng::json::Json& o, const std::string& path, std::string_view key, bool layers,
           std::vector<std::string>& out) {
    const eng::json::Json* v = r.Member(o, path, key);
    if (!v) return;
    const std::string p = ContentReader::Sub(path, key);
    // An empty list is refused only for layers; an empty tablesMeshes is valid and means that no
    // layout object becomes a surface.
    if (!v->is_array() || (layers && v->empty())) {
        r.Error(p, layers ? "must be a non-empty list of layer names" : "must be a list of names");
        return;
    }
    // The defaults are dropped only once the value has proved to be a list, so the file's names
    // replace them instead of adding to them. Entries refused below are skipped while the good
    // ones stay.
    out.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const eng::json::Json& e = (*v)[i];
        if (!e.is_string() || e.get<std::string>().empty()) {
            r.Error(ContentReader::At(p, i), "must be a name");
            continue;
        }
        if (layers && GameLayers::FromName(e.get<std::string>()) < 0) {
            r.Error(ContentReader::At(p, i), "unknown layer " + ContentReader::Quoted(e.get<std::string>()));
            continue;
        }
        out.push_back(e.get<std::string>());
    }
}

// Needs boxSize already read, as the ghost inset is measured against it.
void ReadPlacement(ContentReader& r, const eng::json::Json& doc, const eng::Vec3& boxSize, BoxPlacementSettings& out) {
    const eng::json::Json* o = r.Member(doc, "", "placement", false);  // absent: the defaults
    if (!o) return;
    const std::string p = "placement";
    if (!o->is_object()) {
        r.Error(p, "must be an object");
        return;
    }
    r.OnlyKeys(*o, p,
               {"ghostInset", "groundOffset", "placementBoxYPos", "rayOriginY", "raycastDistance", "groundLayers",
                "overlapLayers", "tablesMeshes"});
    r.Float(*o, p, "ghostInset", true, out.ghostInset, true);
    r.Float(*o, p, "groundOffset", true, out.groundOffset, false);
    r.Float(*o, p, "placementBoxYPos", true, out.placementBoxYPos, false);
    r.Float(*o, p, "rayOriginY", true, out.rayOriginY, false);
    r.Float(*o, p, "raycastDistance", true, out.raycastDistance, true);
    Names(r, *o, p, "groundLayers", true, out.groundLayers);
    Names(r, *o, p, "overlapLayers", true, out.overlapLayers);
    // These name layout objects, not layers, so they are not looked up in the layer table.
    Names(r, *o, p, "tablesMeshes", false, out.tablesMeshes);
    // The inset comes off both sides of every axis, so twice its value must stay below the
    // shortest edge. With the default box of 0.6 x 0.4 x 0.45 that edge is 0.4: an inset of 0.003
    // takes 0.006 and passes, one of 0.2 takes the whole 0.4 and is refused.
    const float thinnest = std::min({boxSize.x, boxSize.y, boxSize.z});
    if (out.ghostInset * 2.f >= thinnest)
        r.Error(ContentReader::Sub(p, "ghostInset"), "leaves no ghost inside a box of boxSize");
}
void ReadFurnitureBox(ContentReader& r, const eng::json::Json& doc, FurnitureBoxSettings& out) {
    const eng::json::Json* o = r.Member(doc, "", "furnitureBox", false);  // absent: the defaults
    if (!o) return;
    const std::string p = "furnitureBox";
    if (!o->is_object()) {
        r.Error(p, "must be an object");
        return;
    }
    r.OnlyKeys(*o, p, {"returnFrom", "returnSeconds"});
    r.Vec3(*o, p, "returnFrom", true, out.returnFrom);
    r.Float(*o, p, "returnSeconds", true, out.returnSeconds, true);
}
}  // namespace

// Serves both as the set of names the loader accepts and as the set it demands. A new list needs
// its name here, the array size raised and a case in LayoutListFor, or no product will reach it.
const std::array<const char*, 6>& BoxLayoutTable::ListNames() {
    static const std::array<const char*, 6> names{"clothesPositions",  "shoesPositions", "purseAndPerfumePositions",
                                                  "glassesPositions", "capsPositions",  "beltsPositions"};
    return names;
}

std::vector<eng::Vec3> BoxLayoutRecord::SlotPositions() const {
    std::vector<eng::Vec3> out;
    out.reserve(static_cast<std::size_t>(SlotCount()));
    // Spreads n slots evenly about zero: three columns 0.2 apart lie at -0.2, 0 and 0.2, two at
    // -0.1 and 0.1. Layers are not centred; they rise from the origin, so origin.y is the height
    // of the lowest layer.
    auto centred = [](int i, int n, float step) { return (static_cast<float>(i) - (n - 1) * 0.5f) * step; };
    // The nesting fixes the slot numbers: slot = col + grid[0] * (row + grid[2] * layer). In a 3 x
    // 2 x 2 grid, column 1, row 1, layer 1 is slot 1 + 3 * (1 + 2 * 1) = 10.
    for (int layer = 0; layer < grid[1]; ++layer)
        for (int row = 0; row < grid[2]; ++row)
            for (int col = 0; col < grid[0]; ++col)
                out.push_back(origin + eng::Vec3{centred(col, grid[0], spacing.x), layer * spacing.y,
                                                 centred(row, grid[2], spacing.z)});
    return out;
}

// productEnum matters only for capsAndGlasses, the one type split over two lists. The names
// returned must match ListNames letter for letter, since they are used as keys into the table's
// lists.
std::string LayoutListFor(int productType, int productEnum) {
    switch (static_cast<ProductType>(productType)) {
        case ProductType::clothes: return "clothesPositions";
        case ProductType::purseAndPerfume: return "purseAndPerfumePositions";
        case ProductType::shoes: return "shoesPositions";
        case ProductType::belt: return "beltsPositions";
        case ProductType::capsAndGlasses:
            if (productEnum == static_cast<int>(ProductEnum::glasses)) return "glassesPositions";
            if (productEnum == static_cast<int>(ProductEnum::cap)) return "capsPositions";
            return {};
    }
    return {};
}

BoxLayoutLoad LoadBoxLayoutsFromText(const std::string& text, const std::string& file) {
    BoxLayoutLoad load;
    ContentReader r(file, load.errors);
    eng::json::Json doc;
    if (!r.Parse(text, doc)) return load;
    r.OnlyKeys(doc, "", {"boxSize", "carryPose", "layouts", "placement", "furnitureBox"});
    r.Vec3(doc, "", "boxSize", true, load.table.boxSize, true);
    if (const eng::json::Json* pose = r.Member(doc, "", "carryPose")) {
        if (!pose->is_object()) {
            r.Error("carryPose", "must be an object with a position and a rotation");
        } else {
            r.OnlyKeys(*pose, "carryPose", {"position", "rotation"});
            // Read into a copy, so a position that is refused leaves the default carry position in
            // the table.
            eng::Vec3 at = load.table.carryPosition;
            if (r.Vec3(*pose, "carryPose", "position", true, at)) {
                // The reach is the straight distance from the eye, not the depth alone: (0, -1,
                // 1.8) is about 2.06 away and is refused although its z is below 2. A z of zero or
                // less would hold the box beside or behind the eye.
                if (at.z <= 0.f || glm::length(at) > BoxLayoutTable::kMaxCarryReach)
                    r.Error("carryPose.position", "must lie in front of the eye, at most " +
                                                      std::to_string(static_cast<int>(BoxLayoutTable::kMaxCarryReach)) +
                                                      " away");
                else
                    load.table.carryPosition = at;
            }
            r.Vec3(*pose, "carryPose", "rotation", true, load.table.carryRotation);
        }
    }
    ReadPlacement(r, doc, load.table.boxSize, load.table.placement);
    ReadFurnitureBox(r, doc, load.table.furnitureBox);
    const eng::json::Json* lists = r.Member(doc, "", "layouts");
    if (!lists) return load;
    if (!lists->is_object()) {
        r.Error("layouts", "must be an object of layout lists");
        return load;
    }
    for (auto it = lists->begin(); it != lists->end(); ++it) {
        const std::string path = "layouts." + it.key();
        bool known = false;
        for (const char* n : BoxLayoutTable::ListNames()) known = known || it.key() == n;
        if (!known) {
            r.Error("layouts", "unknown layout list " + ContentReader::Quoted(it.key()));
            continue;
        }
        // A known list refused here gets no entry in the table, so the closing check also names it
        // as missing.
        if (!it->is_array() || it->empty()) {
            r.Error(path, "must be a list of layouts");
            continue;
        }
        // The entry is made before its records are read, so a list whose records all fail still
        // counts as present below. A record that is no object is skipped and later ones move down
        // an index; boxPosIndex therefore matches the file's order only after a load without
        // errors.
        auto& out = load.table.lists[it.key()];
        for (std::size_t i = 0; i < it->size(); ++i) {
            const auto& o = (*it)[i];
            const std::string p = ContentReader::At(path, i);
            BoxLayoutRecord rec;
            if (!o.is_object()) {
                r.Error(p, "must be an object");
                continue;
            }
            r.OnlyKeys(o, p, {"grid", "spacing", "origin", "itemScale"});
            // Read as floats so that a fraction can be caught instead of silently cut off: 2.5
            // becomes 2 as an int, the two differ and the error is reported.
            float g[3] = {1, 1, 1};
            if (r.Floats(o, p, "grid", true, 3, g, true)) {
                for (int k = 0; k < 3; ++k) {
                    rec.grid[static_cast<std::size_t>(k)] = static_cast<int>(g[k]);
                    if (g[k] != static_cast<float>(static_cast<int>(g[k])) || g[k] > 64)
                        r.Error(ContentReader::At(ContentReader::Sub(p, "grid"), static_cast<std::size_t>(k)),
                                "must be a whole number from 1 to 64");
                }
            }
            r.Vec3(o, p, "spacing", true, rec.spacing, true);
            r.Vec3(o, p, "origin", false, rec.origin);
            r.Vec3(o, p, "itemScale", false, rec.itemScale, true);
            out.push_back(rec);
        }
    }
    // Runs after all lists are read; without errors, a lookup by any of the fixed names is sure to
    // find at least one layout.
    for (const char* n : BoxLayoutTable::ListNames())
        if (!load.table.lists.count(n)) r.Error("layouts", std::string("missing layout list \"") + n + "\"");
    return load;
}

BoxLayoutLoad LoadBoxLayouts(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kBoxLayoutsFile, LoadBoxLayoutsFromText);
}

void ApplyCarryPose(const BoxLayoutTable& table, eng::Transform* pickedBoxPos) {
    if (!pickedBoxPos) return;
    pickedBoxPos->setLocalPosition(table.carryPosition);
    pickedBoxPos->setLocalEulerAngles(table.carryRotation);
}

// Gives at most one message per product, so two products that overfill the same layout are both
// named. A 3 x 2 x 2 grid has 12 slots: a product with 12 per box fits, one with 13 is reported.
std::vector<std::string> BoxLayoutCapacityErrors(const BoxLayoutTable& table, const ProductCatalogue& catalogue) {
    std::vector<std::string> errors;
    for (const LicenseSet& set : catalogue.licenseSets)
        for (const LicenseRecord& license : set.licenses)
            for (const ProductRecord& p : license.products) {
                const std::string list =
                    LayoutListFor(static_cast<int>(p.productType), static_cast<int>(p.productEnum));
                auto it = table.lists.find(list);
                const std::string where = std::string(kBoxLayoutsFile) + ": layouts." + list;
                if (it == table.lists.end()) continue;  // reported by the table itself
                // Indexes start at 0, so a list of two layouts serves 0 and 1, and 2 is reported.
                // Leaving the loop here keeps the slot count below from reading past the end of
                // the list.
                if (p.boxPosIndex >= static_cast<int>(it->second.size())) {
                    errors.push_back(where + ": has no layout " + std::to_string(p.boxPosIndex) + " for product \"" +
                                     p.id + "\"");
                    continue;
                }
                const int slots = it->second[static_cast<std::size_t>(p.boxPosIndex)].SlotCount();
                if (slots < p.quantityPerBox)
                    errors.push_back(where + "[" + std::to_string(p.boxPosIndex) + "]: holds " +
                                     std::to_string(slots) + " items, product \"" + p.id + "\" puts " +
                                     std::to_string(p.quantityPerBox) + " in a box");
            }
    return errors;
}

std::vector<std::string> BoxLayoutErrors(const std::filesystem::path& assetsDir) {
    BoxLayoutLoad load = LoadBoxLayouts(assetsDir);
    std::vector<std::string> errors = load.errors;
    if (!load.ok()) return errors;
    CatalogueLoad products = LoadProductCatalogue(assetsDir);
    // The error list is still empty at this point, so an empty result can also mean that the
    // capacities were not compared.
    if (!products.ok()) return errors;  // the product tables report their own errors
    auto more = BoxLayoutCapacityErrors(load.table, products.catalogue);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

}  // namespace garmora
