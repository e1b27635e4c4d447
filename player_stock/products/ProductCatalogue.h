#pragma once
// The product licences and their products as the content tables give them
// (assets/products/licenses.json), read at start-up. A licence set is one list of licences
// numbered from 0: "standard" is the game's own; another set may replace it for an economy
// variant. Licence numbers and indices in a licence are explicit in the table because saves
// refer to products by them.
//
// Loading collects every error in one pass, each naming the file and the JSON path of the
// field; the caller refuses to start when the list is not empty.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "player_stock/products/ProductTypes.h"

namespace garmora {

struct ProductRecord {
    std::string id;  // readable, unique in the file; also names the product's pictures
    std::string productName;
    ProductID productID = ProductID::none;
    ProductType productType = ProductType::clothes;
    ProductEnum productEnum = ProductEnum::glasses;  // given for capsAndGlasses only
    ProductGender productGender = ProductGender::unisex;
    int indexInLicense = 0;
    int quantityPerBox = 1;
    int boxPosIndex = 0;
    float perBoxPrice = 0;
    float marketPrice = 0;
    float unitPrice = 0;  // cost of one item: perBoxPrice / quantityPerBox
};

struct LicenseRecord {
    std::string id;
    std::string name;  // the licence card's title
    int licenseNum = 0;
    int licensePrice = 0;  // whole dollars; licence 0 is owned from the start
    int reqShopLevel = 1;
    std::vector<ProductRecord> products;  // in indexInLicense order
    // Given instead of "products": the id of another set's licence whose products this licence
    // sells as well (a variant's licence over products the file already has).
    std::string productsOf;
};

struct LicenseSet {
    std::string set;
    std::vector<LicenseRecord> licenses;  // in licenseNum order
};

struct ProductCatalogue {
    static constexpr std::string_view kStandardSet = "standard";
    std::vector<LicenseSet> licenseSets;

    // The set of that name; null when there is none.
    const LicenseSet* FindSet(std::string_view name) const;
    const LicenseSet* Standard() const { return FindSet(kStandardSet); }
};

struct CatalogueLoad {
    ProductCatalogue catalogue;  // what could be read; use it only when errors is empty
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The content folder: the environment variable GARMORA_ASSETS_DIR when set (tests and
// installed builds point it elsewhere), else the source tree's assets/ folder.
std::filesystem::path DefaultAssetsDir();

// The file of the tables, relative to the content folder.
inline constexpr std::string_view kProductCatalogueFile = "products/licenses.json";

// Reads and checks the tables from the content folder (ParseProductCatalogue, then
// CheckProductCatalogue).
CatalogueLoad LoadProductCatalogue(const std::filesystem::path& assetsDir = DefaultAssetsDir());
// Reads one document; fileName prefixes every error. Checks each record on its own: fields,
// kinds, numbering, prices.
CatalogueLoad ParseProductCatalogue(std::string_view text, std::string_view fileName);
// Checks across records: the standard set exists, and every ProductID but none is given to
// exactly one product of the whole file (a licence's "productsOf" borrows, it gives none).
// Appends its errors.
void CheckProductCatalogue(const ProductCatalogue& catalogue, std::string_view fileName,
                           std::vector<std::string>& errors);

}  // namespace garmora
