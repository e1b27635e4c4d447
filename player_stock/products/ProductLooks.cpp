/*
 * Loads the look table from JSON and builds an item's visible objects from it. Loading stores
 * parts per look kind and two colours per product id, and collects errors along the way. Building
 * joins the two: the product's type picks the parts, its contentId picks the colours, and each
 * part takes its colour by slot when the mesh is put together. A separate check compares the
 * colours with the product catalogue, since the look file alone cannot tell which products exist.
 */
#include "player_stock/products/ProductLooks.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/TextFile.h"
#include "engine/render/MeshRenderer.h"
#include "player_stock/products/ContentReader.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductCatalogue.h"

namespace garmora {

namespace {
constexpr const char* kLooksFile = "products/looks.json";
// Each kind listed here must appear under "looks". The texts have to equal those KindOf returns,
// because BuildLooks searches the table with them.
const char* const kKinds[] = {"clothes", "purseAndPerfume", "shoes", "cap", "glasses", "belt"};

// Appends one LookPart per object in the list. A part with a bad field is still added, with
// defaults for whatever could not be read, so the result is fit for use only when no error was
// reported.
void ReadParts(ContentReader& r, const eng::json::Json& o, const std::string& path, const char* key,
               std::vector<LookPart>& out) {
    const eng::json::Json* list = r.Member(o, path, key);
    if (!list) return;
    const std::string p = ContentReader::Sub(path, key);
    if (!list->is_array() || list->empty()) {
        r.Error(p, "must be a list of parts");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& e = (*list)[i];
        const std::string ep = ContentReader::At(p, i);
        if (!e.is_object()) {
            r.Error(ep, "must be an object");
            continue;
        }
        r.OnlyKeys(e, ep, {"shape", "position", "rotation", "size", "color"});
        LookPart part;
        r.Shape(e, ep, part.shape);
        // The flag after the key is false only for rotation, the one key here that the format
        // marks as optional; without it the part keeps its zero rotation.
        r.Vec3(e, ep, "position", true, part.position);
        r.Vec3(e, ep, "rotation", false, part.rotation);
        r.Vec3(e, ep, "size", true, part.size, true);
        if (const eng::json::Json* c = r.Member(e, ep, "color")) {
            // The words "main" and "trim" are tried before the value is read as a colour of its
            // own. If that fails too, colorSlot keeps its default 0.
            if (c->is_string() && c->get<std::string>() == "main")
                part.colorSlot = 0;
            else if (c->is_string() && c->get<std::string>() == "trim")
                part.colorSlot = 1;
            else if (r.Color(*c, ContentReader::Sub(ep, "color"), part.fixedColor))
                part.colorSlot = -1;
        }
        out.push_back(part);
    }
}

// Turns the parts into one composite mesh on a new object under the item, on the item's layer.
eng::GameObject* MakeLook(eng::GameObject& item, const char* name, const std::vector<LookPart>& parts,
                          const std::array<eng::Vec4, 2>& colors) {
    std::vector<eng::MeshPart> mesh;
    for (const LookPart& p : parts) {
        eng::MeshPart m;
        m.shape = p.shape;
        m.position = p.position;
        m.rotation = eng::Euler(p.rotation);
        m.scale = p.size;
        // A negative slot means the part's own colour. Other slots index the two-entry array, so
        // they must be 0 or 1.
        m.color = p.colorSlot < 0 ? p.fixedColor : colors[static_cast<std::size_t>(p.colorSlot)];
        mesh.push_back(m);
    }
    eng::GameObject* go = item.engine().CreateObject(name, item.transform());
    go->setLayer(item.layer());
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Composite(name, std::move(mesh)));
    return go;
}
}  // namespace

std::string ProductLooksTable::KindOf(ProductType type, ProductEnum kind) {
    switch (type) {
        case ProductType::clothes: return "clothes";
        case ProductType::purseAndPerfume: return "purseAndPerfume";
        case ProductType::shoes: return "shoes";
        case ProductType::belt: return "belt";
        // Anything other than cap counts as glasses. The kind matters for this type alone.
        case ProductType::capsAndGlasses: return kind == ProductEnum::cap ? "cap" : "glasses";
    }
    // Reached only when type holds a value outside the cases above.
    return "clothes";
}

void ProductLooksTable::BuildLooks(eng::GameObject& item, Product& product) const {
    auto look = looks.find(KindOf(product.productType, product.productEnum));
    // Returns before anything is created, so the product's look pointers stay as they were.
    if (look == looks.end()) {
        GM_WARN("looks: no look for ", product.contentId);
        return;
    }
    // Light grey for main and darker grey for trim, used when the product id has no colours in the
    // table.
    std::array<eng::Vec4, 2> c{eng::Vec4{0.8f, 0.8f, 0.8f, 1.f}, eng::Vec4{0.4f, 0.4f, 0.4f, 1.f}};
    if (auto it = colors.find(product.contentId); it != colors.end()) c = it->second;
    eng::GameObject* folded = MakeLook(item, "Folded", look->second.folded, c);
    eng::GameObject* railed = MakeLook(item, "Railed", look->second.railed, c);
    // Built from the same parts and colours as the railed look; the difference is that only the
    // railed one gets a clip player.
    eng::GameObject* still = MakeLook(item, "RailedStill", look->second.railed, c);
    auto* clips = railed->AddComponent<eng::anim::ClipPlayer>();
    clips->clip = "RailedSway";
    // The two hanging looks are switched off here, while the folded one is left as it was created.
    railed->SetActive(false);
    still->SetActive(false);
    product.foldedGO = folded;
    product.railedGO = railed;
    product.railedNoAnim = still;
    product.railedAnimationComponent = clips;
}

// Reads the looks first and the colours second; errors in the looks do not stop the colours from
// being read.
ProductLooksLoad LoadProductLooksFromText(const std::string& text, const std::string& file) {
    ProductLooksLoad load;
    ContentReader r(file, load.errors);
    eng::json::Json doc;
    if (!r.Parse(text, doc)) return load;
    r.OnlyKeys(doc, "", {"looks", "colors"});
    if (const auto* looks = r.Member(doc, "", "looks")) {
        if (!looks->is_object()) r.Error("looks", "must be an object of looks");
        for (const char* kind : kKinds) {
            // The end() branch only gives the iterator a value when looks is not an object; the
            // next line then leaves the loop.
            auto it = looks->is_object() ? looks->find(kind) : looks->end();
            if (!looks->is_object()) break;
            if (it == looks->end()) {
                r.Error("looks", std::string("missing look \"") + kind + "\"");
                continue;
            }
            const std::string p = std::string("looks.") + kind;
            r.OnlyKeys(*it, p, {"folded", "railed"});
            ProductLook look;
            ReadParts(r, *it, p, "folded", look.folded);
            ReadParts(r, *it, p, "railed", look.railed);
            // Stored even when its parts had errors. The pass below takes any key absent from the
            // table for an unknown look, so a known kind left out here would be reported a second
            // time under the wrong message.
            load.table.looks[kind] = look;
        }
        if (looks->is_object())
            for (auto it = looks->begin(); it != looks->end(); ++it)
                if (!load.table.looks.count(it.key())) r.Error("looks", "unknown look " + ContentReader::Quoted(it.key()));
    }
    if (const auto* colors = r.Member(doc, "", "colors")) {
        if (!colors->is_object()) {
            r.Error("colors", "must be an object of product ids");
            return load;
        }
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            const std::string p = "colors." + it.key();
            if (!it->is_array() || it->size() != 2) {
                r.Error(p, "must be two colours [main, trim]");
                continue;
            }
            std::array<eng::Vec4, 2> c{};
            // Both colours must be readable before the pair is stored. The && also means that trim
            // is not looked at when main fails.
            if (r.Color((*it)[0], p + "[0]", c[0]) && r.Color((*it)[1], p + "[1]", c[1]))
                load.table.colors[it.key()] = c;
        }
    }
    return load;
}

ProductLooksLoad LoadProductLooks(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kLooksFile, LoadProductLooksFromText);
}

// Every licence's products are visited, borrowed ones included, so a product without colours is
// listed once for each licence that sells it.
std::vector<std::string> ProductLooksErrors(const std::filesystem::path& assetsDir) {
    ProductLooksLoad load = LoadProductLooks(assetsDir);
    std::vector<std::string> errors = load.errors;
    CatalogueLoad products = LoadProductCatalogue(assetsDir);
    // Without a complete catalogue the missing colours cannot be judged. The catalogue's own
    // errors are not passed on from here.
    if (!products.ok()) return errors;
    for (const LicenseSet& set : products.catalogue.licenseSets)
        for (const LicenseRecord& l : set.licenses)
            for (const ProductRecord& p : l.products)
                if (!load.table.colors.count(p.id))
                    errors.push_back(std::string(kLooksFile) + ": colors: no colours for product \"" + p.id + "\"");
    return errors;
}

}  // namespace garmora
