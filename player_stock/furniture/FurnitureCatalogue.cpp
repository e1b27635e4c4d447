/*
 * Turns the two content tables into records, and the records into inactive scene templates.
 * LoadFurnitureCatalogue reads the files and hands their text to the parse functions, which append
 * to one shared load, so mistakes from both tables come out together. A field that fails adds an
 * error and reading goes on, so the records may be used once ok() has been checked.
 * CreateFurnitureAndDecor then makes the managers and gives a template the index of its place in
 * the table, which is what saves store.
 */
#include "player_stock/furniture/FurnitureCatalogue.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TableReader.h"
#include "engine/ui/Graphic.h"
#include "player_stock/furniture/Decor.h"
#include "player_stock/furniture/DecorManager.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/storage/StorageManager.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {

using Json = eng::json::Json;

// Typed field readers over one document. A wrong value is reported under its JSON path and nothing
// is returned, so callers read the fields in a row and look at the error list at the end.
class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    void Int(const Json& o, const std::string& path, std::string_view key, int& out, int min) {
        const Json* v = Member(o, path, key);
        if (!v) return;
        if (!v->is_number_integer()) return Error(Sub(path, key), "must be a whole number");
        out = v->get<int>();
        if (out < min) Error(Sub(path, key), "must be at least " + std::to_string(min));
    }
    void Price(const Json& o, const std::string& path, std::string_view key, float& out) {
        const Json* v = Member(o, path, key);
        if (!v) return;
        if (!v->is_number()) return Error(Sub(path, key), "must be a number");
        out = v->get<float>();
        // The test runs on the float, after narrowing: 1e40 is a valid JSON number but turns
        // infinite here, and 1e-50 turns into 0, so both are refused.
        if (!std::isfinite(out) || out <= 0) Error(Sub(path, key), "must be a price above 0");
    }
    void Text(const Json& o, const std::string& path, std::string_view key, std::string& out) {
        const Json* v = Member(o, path, key);
        if (!v) return;
        if (!v->is_string()) return Error(Sub(path, key), "must be a text");
        out = v->get<std::string>();
        if (out.empty()) Error(Sub(path, key), "must not be empty");
    }
    void Bool(const Json& o, const std::string& path, std::string_view key, bool& out) {
        const Json* v = Member(o, path, key);
        if (!v) return;
        if (!v->is_boolean()) return Error(Sub(path, key), "must be true or false");
        out = v->get<bool>();
    }
    // Metres along x, y and z, each above 0 and at most 10 (a rug may be a few millimetres thin).
    void Size(const Json& o, const std::string& path, std::string_view key, eng::Vec3& out) {
        const Json* v = Member(o, path, key);
        if (!v) return;
        const auto bad = [&] { Error(Sub(path, key), "must be 3 sizes above 0 and at most 10 (metres)"); };
        if (!v->is_array() || v->size() != 3) return bad();
        for (int i = 0; i < 3; ++i) {
            const Json& n = (*v)[static_cast<std::size_t>(i)];
            // The range is checked on the double: 0 fails and 10 passes. Numbers are stored as
            // they pass, so [1, 2, 11] leaves 1 and 2 in out beside the error.
            if (!n.is_number() || !(n.get<double>() > 0 && n.get<double>() <= 10)) return bad();
            out[i] = n.get<float>();
        }
    }
    void Colour(const Json& o, const std::string& path, std::string_view key, eng::Vec4& out) {
        std::string text;
        // Text reports through the error list and returns nothing, so a longer list is the sign
        // that it failed. Stopping there keeps one wrong value from giving a second message about
        // its colour.
        const std::size_t before = errors_.size();
        Text(o, path, key, text);
        if (errors_.size() != before) return;
        eng::ui::Color c;
        if (!eng::ui::ParseColor(text, c)) return Error(Sub(path, key), "must be a colour (#RRGGBB, #RRGGBBAA or a name)");
        out = eng::Vec4{c.r, c.g, c.b, c.a};
    }
    template <class E>
    void Kind(const Json& o, const std::string& path, std::string_view key,
              std::initializer_list<std::pair<std::string_view, E>> names, E& out) {
        std::string name;
        const std::size_t before = errors_.size();
        Text(o, path, key, name);
        if (errors_.size() != before) return;
        // Names match exactly, so "Railed" is refused where "railed" passes. Without a match, out
        // keeps the default it came with.
        for (auto& [n, value] : names)
            if (n == name) {
                out = value;
                return;
            }
        Error(Sub(path, key), "unknown value " + Quoted(name));
    }
    const Json* List(const Json& doc, std::string_view key) {
        const Json* v = Member(doc, "", key);
        if (!v) return nullptr;
        if (!v->is_array()) {
            Error(std::string(key), "must be a list");
            return nullptr;
        }
        return v;
    }
    // Records the id; a second use in the file is an error.
    void UniqueId(const std::string& id, const std::string& path) {
        // An empty id is passed over because Text has already reported it; otherwise two records
        // lacking an id would also be called duplicates.
        if (!id.empty() && !ids_.insert(id).second) Error(Sub(path, "id"), "id " + Quoted(id) + " is used twice");
    }

private:
    // Lasts as long as the reader, which serves one document. The furniture and storageFurniture
    // lists share it, so an id in one may not return in the other, while decor ids are checked
    // among themselves.
    std::set<std::string> ids_;
};

bool ParseDocument(std::string_view text, Reader& r, Json& doc) {
    return r.ParseObject(text, doc);
}

void ReadFurnitureList(Reader& r, const Json& doc, std::string_view key, std::vector<FurnitureRecord>& out) {
    const Json* list = r.List(doc, key);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        const std::string path = Reader::At(key, i);
        // Skipping an entry moves the later records down: with a bad entry 1, entry 2 lands at
        // position 1. The error marks the load as failed, so such positions must not become
        // template indexes.
        if (!j.is_object()) {
            r.Error(path, "must be an object");
            continue;
        }
        r.OnlyKeys(j, path, {"id", "furnitureName", "unitPrice", "newEconomyPrice", "reqShopLevel", "render",
                             "storingState", "rackProductType", "inShop"});
        FurnitureRecord f;
        r.Text(j, path, "id", f.id);
        r.UniqueId(f.id, path);
        r.Text(j, path, "furnitureName", f.furnitureName);
        r.Price(j, path, "unitPrice", f.unitPrice);
        // The fallback goes in first and the optional key overrides it: unitPrice 120 alone gives
        // 120 for both, and a newEconomyPrice of 150 changes the second. This has to follow the
        // unitPrice read, or it would copy the default 0.
        f.newEconomyPrice = f.unitPrice;
        if (j.contains("newEconomyPrice")) r.Price(j, path, "newEconomyPrice", f.newEconomyPrice);
        r.Int(j, path, "reqShopLevel", f.reqShopLevel, 1);
        r.Text(j, path, "render", f.render);
        r.Kind<FurnitureStoringState>(j, path, "storingState",
                                      {{"railed", FurnitureStoringState::railed},
                                       {"packed", FurnitureStoringState::packed},
                                       {"both", FurnitureStoringState::both}},
                                      f.storingState);
        r.Kind<ProductType>(j, path, "rackProductType",
                            {{"clothes", ProductType::clothes},
                             {"purseAndPerfume", ProductType::purseAndPerfume},
                             {"shoes", ProductType::shoes},
                             {"capsAndGlasses", ProductType::capsAndGlasses},
                             {"belt", ProductType::belt}},
                            f.rackProductType);
        r.Bool(j, path, "inShop", f.inShop);
        // Added even when some of its fields failed, so the later pieces keep their positions and
        // one pass finds the mistakes of the whole list.
        out.push_back(std::move(f));
    }
}

}  // namespace

void ParseFurnitureTable(std::string_view text, std::string_view fileName, FurnitureCatalogueLoad& load) {
    Reader r(fileName, load.errors);
    Json doc;
    if (!ParseDocument(text, r, doc)) return;
    r.OnlyKeys(doc, "", {"furniture", "storageFurniture"});
    ReadFurnitureList(r, doc, "furniture", load.catalogue.furniture);
    ReadFurnitureList(r, doc, "storageFurniture", load.catalogue.storageFurniture);
}

void ParseDecorTable(std::string_view text, std::string_view fileName, FurnitureCatalogueLoad& load) {
    // Errors and records are both appended to what load already holds, so parsing the same text
    // twice into one load would double its pieces.
    Reader r(fileName, load.errors);
    Json doc;
    if (!ParseDocument(text, r, doc)) return;
    r.OnlyKeys(doc, "", {"decor"});
    const Json* list = r.List(doc, "decor");
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        const std::string path = Reader::At("decor", i);
        if (!j.is_object()) {
            r.Error(path, "must be an object");
            continue;
        }
        r.OnlyKeys(j, path, {"id", "size", "color", "decorName", "unitPrice", "newEconomyPrice", "reqShopLevel", "render",
                             "paymentMethod", "inShop"});
        DecorRecord d;
        r.Text(j, path, "id", d.id);
        r.UniqueId(d.id, path);
        r.Size(j, path, "size", d.size);
        r.Colour(j, path, "color", d.color);
        r.Text(j, path, "decorName", d.decorName);
        r.Price(j, path, "unitPrice", d.unitPrice);
        d.newEconomyPrice = d.unitPrice;
        if (j.contains("newEconomyPrice")) r.Price(j, path, "newEconomyPrice", d.newEconomyPrice);
        r.Int(j, path, "reqShopLevel", d.reqShopLevel, 1);
        r.Text(j, path, "render", d.render);
        r.Kind<PaymentMethod>(j, path, "paymentMethod",
                              {{"cash", PaymentMethod::cash}, {"rewardedAd", PaymentMethod::rewardedAd}},
                              d.paymentMethod);
        r.Bool(j, path, "inShop", d.inShop);
        load.catalogue.decor.push_back(std::move(d));
    }
}

FurnitureCatalogueLoad LoadFurnitureCatalogue(const std::filesystem::path& assetsDir) {
    FurnitureCatalogueLoad load;
    struct Table {
        std::string_view file;
        void (*parse)(std::string_view, std::string_view, FurnitureCatalogueLoad&);
    };
    for (const Table& t : {Table{kFurnitureCatalogueFile, ParseFurnitureTable}, Table{kDecorCatalogueFile, ParseDecorTable}}) {
        const std::filesystem::path file = assetsDir / t.file;
        const auto text = eng::ReadTextFile(file);
        if (!text) {
            load.errors.push_back(file.string() + ": cannot be read");
            // Going on to the next table lets one start report the mistakes of both files; the
            // error just added already makes ok() false.
            continue;
        }
        t.parse(*text, file.string(), load);
    }
    return load;
}

FurnitureCatalogueLoad LoadFurnitureCatalogue() { return LoadFurnitureCatalogue(eng::AssetsDir()); }

namespace {

// Builds the object for one record: a Furniture and a Boughtable that point at each other. index
// is the record's place in its own list, so shop piece 0 and storage rack 0 can both exist;
// storage picks the field that takes it, and the other stays 0. The rack holder is left null here.
Furniture* MakeFurnitureTemplate(eng::Engine& e, eng::Transform* parent, const FurnitureRecord& f, bool storage,
                                 int index) {
    eng::GameObject* go = e.CreateObject(f.id, parent);
    go->SetActive(false);  // a template: placed copies are what the store shows
    auto* piece = go->AddComponent<Furniture>();
    piece->contentId = f.id;
    piece->isProductsFurniture = !storage;
    piece->isStorageFurniture = storage;
    (storage ? piece->myIndexInStorageFurnitureManager : piece->myIndexInFurnitureManager) = index;
    piece->unitPrice = f.unitPrice;
    piece->newEconomyPrice = f.newEconomyPrice;
    piece->furnitureRender = f.render;
    piece->furnitureName = f.furnitureName;
    piece->reqShopLevel = f.reqShopLevel;
    piece->furnitureStoringState = f.storingState;
    piece->storableProductType = f.rackProductType;
    auto* line = go->AddComponent<Boughtable>();
    line->boughtableType = BoughtableType::furniture;
    line->furniture = piece;
    // The order line takes unitPrice even where newEconomyPrice differs.
    line->perBoxPrice = f.unitPrice;
    piece->boughtable = line;
    return piece;
}

}  // namespace

// Expects a catalogue whose load was ok(), because the records are used as they stand, without
// another check.
FurnitureManagers CreateFurnitureAndDecor(eng::Engine& e, const FurnitureCatalogue& catalogue) {
    FurnitureManagers m;
    m.furniture = e.CreateObject("FurnitureManager")->AddComponent<FurnitureManager>();
    for (std::size_t i = 0; i < catalogue.furniture.size(); ++i) {
        const FurnitureRecord& f = catalogue.furniture[i];
        // Inserting or moving a row changes the index of the rows after it, and saved pieces would
        // then be rebuilt from another template. New pieces belong at the end of the list.
        Furniture* t = MakeFurnitureTemplate(e, m.furniture->transform(), f, false, static_cast<int>(i));
        m.furniture->allFurniturePrefabs.push_back(t);
        // Pieces kept off the shop page still take an index. With A and C in the shop and B not,
        // A, B and C get 0, 1 and 2 while the shop list holds A and C: C has template index 2 but
        // shop position 1, and the two must not be mixed.
        if (f.inShop) m.furniture->allFurniturePrefabsInShop.push_back(t);
    }
    m.storage = e.CreateObject("StorageManager")->AddComponent<StorageManager>();
    for (std::size_t i = 0; i < catalogue.storageFurniture.size(); ++i) {
        const FurnitureRecord& f = catalogue.storageFurniture[i];
        Furniture* t = MakeFurnitureTemplate(e, m.storage->transform(), f, true, static_cast<int>(i));
        m.storage->allStorageFurniturePrefabs.push_back(t);
        if (f.inShop) m.storage->allStorageFurniturePrefabsInShop.push_back(t);
    }
    m.decor = e.CreateObject("DecorManager")->AddComponent<DecorManager>();
    for (std::size_t i = 0; i < catalogue.decor.size(); ++i) {
        const DecorRecord& d = catalogue.decor[i];
        eng::GameObject* go = e.CreateObject(d.id, m.decor->transform());
        go->SetActive(false);
        auto* piece = go->AddComponent<Decor>();
        piece->contentId = d.id;
        piece->myIndexInDecorManager = static_cast<int>(i);
        piece->paymentMethod = d.paymentMethod;
        piece->unitPrice = d.unitPrice;
        piece->newEconomyPrice = d.newEconomyPrice;
        piece->decorRender = d.render;
        piece->decorName = d.decorName;
        piece->reqShopLevel = d.reqShopLevel;
        // Size and colour are just stored on the template; no body is made for it here.
        piece->bodySize = d.size;
        piece->bodyColor = d.color;
        auto* line = go->AddComponent<Boughtable>();
        line->boughtableType = BoughtableType::decor;
        line->decor = piece;
        line->perBoxPrice = d.unitPrice;
        // The payment method is copied to both the piece and its order line, so a later change to
        // one does not reach the other.
        line->paymentMethod = d.paymentMethod;
        piece->boughtable = line;
        m.decor->allDecorPrefabs.push_back(piece);
        if (d.inShop) m.decor->allDecorPrefabsInShop.push_back(piece);
    }
    return m;
}

}  // namespace garmora
