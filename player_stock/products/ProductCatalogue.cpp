/*
 * Reads the licence tables from JSON text into a ProductCatalogue and checks them, gathering
 * errors in a list instead of stopping at the first. Parsing fills sets, licences and products in
 * list order; a second pass then copies products into the licences that borrow them, because a
 * lender may stand later in the file. The check across records walks the result by position to
 * rebuild JSON paths and passes over the borrowed copies. Loading from disk runs the parse and
 * then the check, and both add to the error list of the same CatalogueLoad.
 */
#include "player_stock/products/ProductCatalogue.h"

#include "engine/core/Assets.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>

#include "engine/persist/JsonRecord.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "foundation/ui/MoneyText.h"

namespace garmora {

namespace {

using Json = eng::json::Json;

using eng::json::TableReader;
std::string Quoted(std::string_view s) { return TableReader::Quoted(s); }

std::string Money(float v) { return MoneyText(v); }

// Names a product by its positions in the three nested lists: ProductPath(0, 2, 5) gives
// "licenseSets[0].licenses[2].products[5]". This is right only while each record sits at the index
// of its JSON element, which is why the parser adds a record even for an element it cannot read.
std::string ProductPath(std::size_t set, std::size_t license, std::size_t product) {
    return "licenseSets[" + std::to_string(set) + "].licenses[" + std::to_string(license) + "].products[" +
           std::to_string(product) + "]";
}

// Walks one document, collecting errors as "file: path: message".
class Reader : public eng::json::TableReader {
public:
    using TableReader::TableReader;

    // Writes out only after the type check, so on failure the record keeps its default and the
    // range test that callers chain with && is skipped.
    bool Int(const Json& object, const std::string& path, std::string_view key, int& out) {
        const Json* v = Member(object, path, key);
        if (!v) return false;
        if (!v->is_number_integer()) {
            Error(Sub(path, key), "must be a whole number");
            return false;
        }
        out = v->get<int>();
        return true;
    }

    bool Number(const Json& object, const std::string& path, std::string_view key, float& out) {
        const Json* v = Member(object, path, key);
        if (!v) return false;
        if (!v->is_number()) {
            Error(Sub(path, key), "must be a number");
            return false;
        }
        out = v->get<float>();
        return true;
    }

    // An empty text is a failure, but out has already been overwritten by then. Later steps
    // therefore treat an empty id or productsOf as not given.
    bool Text(const Json& object, const std::string& path, std::string_view key, std::string& out,
              bool required = true) {
        const Json* v = Member(object, path, key, required);
        if (!v) return false;
        if (!v->is_string()) {
            Error(Sub(path, key), "must be a text");
            return false;
        }
        out = v->get<std::string>();
        if (out.empty()) {
            Error(Sub(path, key), "must not be empty");
            return false;
        }
        return true;
    }

    // A kind named by text, mapped through its table; an unknown name is an error.
    template <class E>
    bool Kind(const Json& object, const std::string& path, std::string_view key, std::string_view kindName,
              std::optional<E> (*fromName)(std::string_view), E& out, bool required = true) {
        std::string name;
        if (!Text(object, path, key, name, required)) return false;
        // The table lookup decides before out is touched, so an unknown name leaves the record's
        // default kind in place.
        auto value = fromName(name);
        if (!value) {
            Error(Sub(path, key), "unknown " + std::string(kindName) + " " + Quoted(name));
            return false;
        }
        out = *value;
        return true;
    }

    // Null stands for a missing list as well as a value of another type, so callers test one
    // pointer. An empty list is returned as it is: licenses and products refuse it in their
    // callers, while an empty licenseSets surfaces later as a missing standard set.
    const Json* Array(const Json& object, const std::string& path, std::string_view key) {
        const Json* v = Member(object, path, key);
        if (!v) return nullptr;
        if (!v->is_array()) {
            Error(Sub(path, key), "must be a list");
            return nullptr;
        }
        return v;
    }

    static std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

};

// Each field is read even when an earlier one failed, so one run can report several errors for a
// product. Rules that compare fields wait for what they need: productEnum for a readable
// productType, the price comparisons for all three prices. expectedIndex is the position in the
// list, so the second entry must carry indexInLicense 1.
void ReadProduct(Reader& r, const Json& j, const std::string& path, std::size_t expectedIndex, ProductRecord& p) {
    if (!j.is_object()) {
        r.Error(path, "must be an object");
        return;
    }
    r.OnlyKeys(j, path,
               {"indexInLicense", "id", "productName", "productID", "productType", "productEnum", "productGender",
                "quantityPerBox", "boxPosIndex", "perBoxPrice", "marketPrice", "unitPrice"});
    if (r.Int(j, path, "indexInLicense", p.indexInLicense) && p.indexInLicense != static_cast<int>(expectedIndex))
        r.Error(Reader::Sub(path, "indexInLicense"),
                "is " + std::to_string(p.indexInLicense) + ", expected " + std::to_string(expectedIndex) +
                    " (products are numbered from 0 in list order)");
    r.Text(j, path, "id", p.id);
    r.Text(j, path, "productName", p.productName);
    // The name table contains "none", so the lookup accepts it and it has to be refused here.
    if (r.Kind(j, path, "productID", "ProductID", &ProductIDFromName, p.productID) && p.productID == ProductID::none)
        r.Error(Reader::Sub(path, "productID"), "none is not a product's identifier");
    // Remembered because an unreadable productType leaves the default, clothes, and the
    // productEnum rule would then judge the wrong type.
    const bool typed = r.Kind(j, path, "productType", "ProductType", &ProductTypeFromName, p.productType);
    r.Kind(j, path, "productGender", "ProductGender", &ProductGenderFromName, p.productGender);
    if (typed) {
        const bool capsAndGlasses = p.productType == ProductType::capsAndGlasses;
        // capsAndGlasses must have the key and other types must not, so the last branch below is
        // reached only for capsAndGlasses with the key present.
        const bool hasEnum = j.contains("productEnum");
        if (capsAndGlasses && !hasEnum)
            r.Error(path, "missing field \"productEnum\" (glasses or cap), needed for capsAndGlasses");
        else if (!capsAndGlasses && hasEnum)
            r.Error(Reader::Sub(path, "productEnum"), "applies only to capsAndGlasses");
        else if (hasEnum)
            r.Kind(j, path, "productEnum", "ProductEnum", &ProductEnumFromName, p.productEnum);
    }
    if (r.Int(j, path, "quantityPerBox", p.quantityPerBox) && p.quantityPerBox < 1)
        r.Error(Reader::Sub(path, "quantityPerBox"), "must be at least 1");
    if (r.Int(j, path, "boxPosIndex", p.boxPosIndex) && p.boxPosIndex < 0)
        r.Error(Reader::Sub(path, "boxPosIndex"), "must not be negative");
    // Turns false when a price is missing, not a number or not above 0, so that the comparisons
    // below do not add errors based on an unusable value.
    bool prices = true;
    // Each pair holds a pointer into p, so reading through it fills the record although the pair
    // itself is a copy. Only the first entry spells out the pair type; the other two are converted
    // to it.
    for (auto [key, value] : {std::pair<std::string_view, float*>{"perBoxPrice", &p.perBoxPrice},
                              {"marketPrice", &p.marketPrice},
                              {"unitPrice", &p.unitPrice}}) {
        if (!r.Number(j, path, key, *value)) {
            prices = false;
        } else if (!(*value > 0)) {
            r.Error(Reader::Sub(path, key), "must be above 0");
            prices = false;
        }
    }
    if (!prices) return;
    // The set-price range runs from 0.10 to 1.4 x marketPrice: below 0.08 its top would fall under
    // its bottom.
    if (p.marketPrice < 0.08f)
        r.Error(Reader::Sub(path, "marketPrice"), "(" + Money(p.marketPrice) + ") must be at least 0.08");
    // Equal prices are refused too: with marketPrice 5, a unitPrice of 5 is an error and 4.99
    // passes.
    if (!(p.unitPrice < p.marketPrice))
        r.Error(Reader::Sub(path, "unitPrice"),
                "(" + Money(p.unitPrice) + ") must be below marketPrice (" + Money(p.marketPrice) + ")");
    // A quantity below 1 was reported above; passing over it here also keeps 0 out of the
    // division.
    if (p.quantityPerBox >= 1) {
        const double perItem = static_cast<double>(p.perBoxPrice) / p.quantityPerBox;
        // The tolerance is just over half a cent, so a unit price rounded to cents passes. A box
        // at 10 holding 3 items gives 3.3333 each: 3.33 is off by about 0.0033 and passes, 3.34 is
        // off by about 0.0067 and is an error.
        if (std::fabs(p.unitPrice - perItem) > 0.0051)
            r.Error(Reader::Sub(path, "unitPrice"), "(" + Money(p.unitPrice) +
                                                        ") must be perBoxPrice / quantityPerBox (" +
                                                        Money(static_cast<float>(perItem)) + ")");
    }
}

// Fills l field by field in the same way as ReadProduct, and hands each element of the products
// list on to it. expectedNum is the licence's position in its set.
void ReadLicense(Reader& r, const Json& j, const std::string& path, std::size_t expectedNum, LicenseRecord& l) {
    if (!j.is_object()) {
        r.Error(path, "must be an object");
        return;
    }
    r.OnlyKeys(j, path, {"licenseNum", "id", "name", "licensePrice", "reqShopLevel", "products", "productsOf"});
    if (r.Int(j, path, "licenseNum", l.licenseNum) && l.licenseNum != static_cast<int>(expectedNum))
        r.Error(Reader::Sub(path, "licenseNum"), "is " + std::to_string(l.licenseNum) + ", expected " +
                                                     std::to_string(expectedNum) +
                                                     " (licences are numbered from 0 in list order)");
    r.Text(j, path, "id", l.id);
    r.Text(j, path, "name", l.name);
    if (r.Int(j, path, "licensePrice", l.licensePrice)) {
        // The position decides here, not the licenseNum that was read: the first licence may cost
        // 0, each later one must cost at least 1.
        if (expectedNum > 0 && l.licensePrice <= 0)
            r.Error(Reader::Sub(path, "licensePrice"), "must be above 0");
        else if (l.licensePrice < 0)
            r.Error(Reader::Sub(path, "licensePrice"), "must not be negative");
    }
    if (r.Int(j, path, "reqShopLevel", l.reqShopLevel) && (l.reqShopLevel < 1 || l.reqShopLevel > 100))
        r.Error(Reader::Sub(path, "reqShopLevel"), "must be between 1 and 100");
    const std::string productsPath = Reader::Sub(path, "products");
    // A borrowing licence leaves here with no products. That keeps the lender's product ids out of
    // the uniqueness test, which the caller runs right after this licence is read. When both keys
    // are present the list under "products" is not read.
    if (j.contains("productsOf")) {
        if (j.contains("products")) r.Error(productsPath, "give either \"products\" or \"productsOf\"");
        r.Text(j, path, "productsOf", l.productsOf);
        return;  // the products are taken once every set is read
    }
    if (const Json* products = r.Array(j, path, "products")) {
        if (products->empty()) r.Error(productsPath, "a licence needs at least one product");
        // The record is added before its element is read, so element i stays at products[i] even
        // when it is not an object.
        for (std::size_t i = 0; i < products->size(); ++i) {
            l.products.emplace_back();
            ReadProduct(r, (*products)[i], Reader::At(productsPath, i), i, l.products.back());
        }
    }
}

}  // namespace

// Returns the first match in list order. The pointer leads into licenseSets, so it lasts only
// while that vector is left unchanged.
const LicenseSet* ProductCatalogue::FindSet(std::string_view name) const {
    for (const auto& s : licenseSets)
        if (s.set == name) return &s;
    return nullptr;
}

std::filesystem::path DefaultAssetsDir() { return eng::AssetsDir(); }

// Gives up early only when there is no licenseSets list to walk; after other errors it carries on
// with the rest of the document.
CatalogueLoad ParseProductCatalogue(std::string_view text, std::string_view fileName) {
    CatalogueLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc, " with \"licenseSets\"")) return out;
    r.OnlyKeys(doc, "", {"licenseSets"});
    const Json* sets = r.Array(doc, "", "licenseSets");
    if (!sets) return out;
    std::map<std::string, std::string> setNames;  // name -> path of its first use
    std::map<std::string, std::string> ids;       // licence and product ids -> path of first use
    // Licences and products share one pool of ids across all sets, so a product cannot reuse a
    // licence's id either. Empty ids are passed over, otherwise two unreadable ones would count as
    // duplicates of each other.
    auto uniqueId = [&](const std::string& id, const std::string& path) {
        if (id.empty()) return;
        // emplace leaves an existing entry alone, so a third use is still reported against the
        // path of the first.
        auto [it, fresh] = ids.emplace(id, path);
        if (!fresh) r.Error(Reader::Sub(path, "id"), Quoted(id) + " is already used at " + it->second);
    };
    for (std::size_t s = 0; s < sets->size(); ++s) {
        const Json& js = (*sets)[s];
        const std::string path = Reader::At("licenseSets", s);
        out.catalogue.licenseSets.emplace_back();
        // This reference holds for the whole turn because licenseSets grows only at the start of
        // the next one.
        LicenseSet& set = out.catalogue.licenseSets.back();
        if (!js.is_object()) {
            r.Error(path, "must be an object");
            continue;
        }
        r.OnlyKeys(js, path, {"set", "licenses"});
        if (r.Text(js, path, "set", set.set)) {
            auto [it, fresh] = setNames.emplace(set.set, path);
            if (!fresh) r.Error(Reader::Sub(path, "set"), Quoted(set.set) + " is already used at " + it->second);
        }
        const std::string licensesPath = Reader::Sub(path, "licenses");
        const Json* licenses = r.Array(js, path, "licenses");
        if (!licenses) continue;
        if (licenses->empty()) r.Error(licensesPath, "a set needs at least one licence");
        for (std::size_t l = 0; l < licenses->size(); ++l) {
            set.licenses.emplace_back();
            const std::string lpath = Reader::At(licensesPath, l);
            ReadLicense(r, (*licenses)[l], lpath, l, set.licenses.back());
            uniqueId(set.licenses.back().id, lpath);
            for (std::size_t p = 0; p < set.licenses.back().products.size(); ++p)
                uniqueId(set.licenses.back().products[p].id, ProductPath(s, l, p));
        }
    }
    // A licence that sells another set's licence's products takes them now.
    for (std::size_t s = 0; s < out.catalogue.licenseSets.size(); ++s) {
        LicenseSet& set = out.catalogue.licenseSets[s];
        for (std::size_t l = 0; l < set.licenses.size(); ++l) {
            LicenseRecord& borrower = set.licenses[l];
            if (borrower.productsOf.empty()) continue;
            // A lender must belong to a different set and have products of its own, so borrowing
            // does not chain: naming another borrower ends in the error below. Since lenders are
            // not changed by this loop, the order in which borrowers are handled does not matter.
            const LicenseRecord* lender = nullptr;
            for (const LicenseSet& other : out.catalogue.licenseSets)
                for (const LicenseRecord& record : other.licenses)
                    if (&other != &set && record.id == borrower.productsOf && record.productsOf.empty()) lender = &record;
            const std::string at = Reader::Sub(Reader::At(Reader::Sub(Reader::At("licenseSets", s), "licenses"), l), "productsOf");
            if (!lender)
                r.Error(at, "no licence of another set has the id " + Quoted(borrower.productsOf));
            else
                borrower.products = lender->products;
        }
    }
    return out;
}

// Notes where each ProductID is first given, reports later uses against that place, and finally
// lists the ids nobody gave.
void CheckProductCatalogue(const ProductCatalogue& catalogue, std::string_view fileName,
                           std::vector<std::string>& errors) {
    Reader r(fileName, errors);
    if (!catalogue.Standard())
        r.Error("licenseSets", "no set named " + Quoted(ProductCatalogue::kStandardSet));
    // One slot per ProductID, indexed by its value; an empty text means no product has claimed the
    // id yet.
    std::vector<std::string> usedAt(kProductIDCount);
    for (std::size_t s = 0; s < catalogue.licenseSets.size(); ++s) {
        const auto& licenses = catalogue.licenseSets[s].licenses;
        for (std::size_t l = 0; l < licenses.size(); ++l) {
            if (!licenses[l].productsOf.empty()) continue;  // borrowed: given by their own licence
            for (std::size_t p = 0; p < licenses[l].products.size(); ++p) {
                const ProductID id = licenses[l].products[p].productID;
                if (id == ProductID::none) continue;  // unknown or none: reported by the reader
                const std::string path = ProductPath(s, l, p);
                // Taken by reference so that storing the path below marks the id as used. When
                // three products share an id, the second and the third are each reported against
                // the first.
                std::string& first = usedAt[static_cast<std::size_t>(id)];
                if (first.empty())
                    first = path;
                else
                    r.Error(path + ".productID",
                            "ProductID " + std::string(ProductIDName(id)) + " is already given at " + first);
            }
        }
    }
    std::string missing;
    // Starts at 1 to pass over "none", the first entry of the name table.
    for (int i = 1; i < kProductIDCount; ++i) {
        if (!usedAt[static_cast<std::size_t>(i)].empty()) continue;
        if (!missing.empty()) missing += ", ";
        missing += ProductIDName(static_cast<ProductID>(i));
    }
    // All missing ids go into a single error, joined by commas.
    if (!missing.empty()) r.Error("licenseSets", "no product is given these ProductIDs: " + missing);
}

// The check runs even when parsing reported errors, so both kinds arrive together. A document that
// could not be parsed leaves an empty catalogue, and then the standard set and all the ProductIDs
// are reported missing as well.
CatalogueLoad LoadProductCatalogue(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kProductCatalogueFile, [](const std::string& text, const std::string& name) {
        CatalogueLoad out = ParseProductCatalogue(text, name);
        CheckProductCatalogue(out.catalogue, name, out.errors);
        return out;
    });
}

}  // namespace garmora
