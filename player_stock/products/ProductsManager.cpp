/*
 * Turns the content tables' product records into hidden template objects and serves the store from
 * them. CreateProductsAndLicenses makes the licence records first and the templates second, since
 * each template is tied to its licence while it is built. The result sits in productsList, where
 * both lookups find a template by its place in two nested lists. Items to show are field-by-field
 * copies made by InstantiateItem, and GetAvailableProducts joins the lists of the unlocked
 * licences into one.
 */
#include "player_stock/products/ProductsManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductCatalogue.h"
#include "progression/boughtable/Boughtable.h"
#include "progression/licenses/LicenseManager.h"

namespace garmora {

std::vector<LicenseProductsList> ProductsManager::BuildTemplates(const LicenseSet& set,
                                                                  const std::vector<LicenseData*>& licenses) {
    std::vector<LicenseProductsList> lists;
    for (std::size_t l = 0; l < set.licenses.size(); ++l) {
        const LicenseRecord& record = set.licenses[l];
        // A licence list shorter than the set gives null here. The templates are still built, but
        // they have no myLicense and fill no licence entry.
        LicenseData* license = l < licenses.size() ? licenses[l] : nullptr;
        if (!license) GM_WARN("licence ", record.licenseNum, " of set '", set.set, "' has no licence record");
        LicenseProductsList list;
        for (const ProductRecord& p : record.products) {
            eng::GameObject* go = engine().CreateObject(p.id, transform());
            go->SetActive(false);  // a template: copies of it are what the store shows
            auto* product = go->AddComponent<Product>();
            product->contentId = p.id;
            product->productIdentity.Icon = p.id;
            product->productName = p.productName;
            product->productID = p.productID;
            product->productGender = p.productGender;
            product->productType = p.productType;
            product->productEnum = p.productEnum;
            product->productRender = p.id;
            product->boxMaterial = p.id;
            product->myLicense = license;
            product->licenseNum = record.licenseNum;
            product->indexInLicense = p.indexInLicense;
            product->quantityPerBox = p.quantityPerBox;
            product->boxPosIndex = p.boxPosIndex;
            product->perBoxPrice = p.perBoxPrice;
            product->marketPrice = p.marketPrice;
            product->unitPrice = p.unitPrice;
            // The catalogue line sits on the same object as the product and the two point at each
            // other. Both hold perBoxPrice, so a change to one has to be made in the other.
            auto* line = go->AddComponent<Boughtable>();
            line->boughtableType = BoughtableType::wearable;
            line->product = product;
            line->perBoxPrice = p.perBoxPrice;
            product->boughtable = line;
            // The entry is picked by p.indexInLicense, while the lookups use the place in
            // LicenseProducts, which is the record order. Both mean the same product only when the
            // records stand in index order without gaps.
            if (ProductLicense* entry = license ? license->EntryAt(p.indexInLicense) : nullptr) entry->product = product;
            list.LicenseProducts.push_back(product);
        }
        lists.push_back(std::move(list));
    }
    return lists;
}

// Both numbers are tested as ints before the cast, because a negative one would become a huge
// size_t. With 3 products in a licence, indexes 0 to 2 answer and 3 gives null.
Product* ProductsManager::GetProduct(int licenseNum, int indexInLicense) const {
    if (licenseNum < 0 || licenseNum >= static_cast<int>(productsList.size())) {
        GM_WARN("no products of licence ", licenseNum, " (", productsList.size(), " licences)");
        return nullptr;
    }
    const auto& products = productsList[static_cast<std::size_t>(licenseNum)].LicenseProducts;
    if (indexInLicense < 0 || indexInLicense >= static_cast<int>(products.size())) {
        GM_WARN("licence ", licenseNum, " has no product ", indexInLicense, " (", products.size(), " products)");
        return nullptr;
    }
    return products[static_cast<std::size_t>(indexInLicense)];
}

// Uses the same bounds as GetProduct, so change them in both together.
Product* ProductsManager::FindProduct(int licenseNum, int indexInLicense) const {
    if (licenseNum < 0 || licenseNum >= static_cast<int>(productsList.size())) return nullptr;
    const auto& products = productsList[static_cast<std::size_t>(licenseNum)].LicenseProducts;
    if (indexInLicense < 0 || indexInLicense >= static_cast<int>(products.size())) return nullptr;
    return products[static_cast<std::size_t>(indexInLicense)];
}

// A field added to Product and filled in BuildTemplates has to be copied here too, or items keep
// its default value.
Product* ProductsManager::InstantiateItem(const Product* t, eng::Transform* parent) {
    if (!t) return nullptr;
    eng::GameObject* go = engine().CreateObject(t->contentId, parent);
    auto* item = go->AddComponent<Product>();
    item->contentId = t->contentId;
    item->productIdentity = t->productIdentity;
    item->productName = t->productName;
    item->productID = t->productID;
    item->productGender = t->productGender;
    item->productType = t->productType;
    item->productEnum = t->productEnum;
    item->productRender = t->productRender;
    item->boxMaterial = t->boxMaterial;
    item->myLicense = t->myLicense;
    item->licenseNum = t->licenseNum;
    item->indexInLicense = t->indexInLicense;
    // The item shares the template's catalogue line, so the line's product pointer leads to the
    // template and not to this item.
    item->boughtable = t->boughtable;
    item->quantityPerBox = t->quantityPerBox;
    item->boxPosIndex = t->boxPosIndex;
    item->perBoxPrice = t->perBoxPrice;
    item->marketPrice = t->marketPrice;
    item->unitPrice = t->unitPrice;
    // This is the template's price at this moment; a later change to the template does not reach
    // items already made.
    item->hasSetUserPrice = t->hasSetUserPrice;
    item->userPrice = t->userPrice;
    // Looks come last, so that BuildLooks is handed an item whose fields are filled in.
    looks.BuildLooks(*go, *item);
    return item;
}

// The returned reference is to a member that the next call clears and refills, so don't hold
// iterators across calls.
const std::vector<Product*>& ProductsManager::GetAvailableProducts() {
    const LicenseManager* licenses = LicenseManager::Instance();
    const int count = static_cast<int>(licenses ? licenses->allLicenses.size() : productsList.size());
    unlockedLicenses = UnlockedLicenseIndexes(count);
    availableProducts.clear();
    for (int licenseNum : unlockedLicenses) {
        // The count may come from the licence manager and exceed the lists built: with 10 licences
        // and 8 lists, numbers 8 and 9 are skipped.
        if (licenseNum >= static_cast<int>(productsList.size())) continue;
        const auto& products = productsList[static_cast<std::size_t>(licenseNum)].LicenseProducts;
        availableProducts.insert(availableProducts.end(), products.begin(), products.end());
    }
    return availableProducts;
}

ProductsManager* CreateProductsAndLicenses(eng::Engine& engine, const ProductCatalogue& catalogue) {
    const LicenseSet* standard = catalogue.Standard();
    auto* licenses = engine.CreateObject("LicenseManager")->AddComponent<LicenseManager>();
    auto* products = engine.CreateObject("ProductsManager")->AddComponent<ProductsManager>();
    // Both objects exist by now, so the caller still gets a manager, with an empty productsList in
    // which both lookups find nothing.
    if (!standard) {
        GM_ERROR("the product tables have no '", ProductCatalogue::kStandardSet, "' licence set");
        return products;
    }
    ProductLooksLoad looks = LoadProductLooks(eng::AssetsDir());
    for (const std::string& error : looks.errors) GM_ERROR(error);
    products->looks = std::move(looks.table);
    licenses->MakeLicenseAssets(*standard);
    products->productsList = products->BuildTemplates(*standard, licenses->allLicenses);
    return products;
}

}  // namespace garmora
