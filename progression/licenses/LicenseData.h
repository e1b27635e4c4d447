#pragma once
// Product licences: a numbered group of products with a price and a required shop level, and
// the player's per-product state (price set, energy paid for it, gift claims). The records are
// shared assets built from the content tables; the player's state is saved in one file per
// licence (LicenseFile.h), which holds the whole record.
#include <string>
#include <vector>

#include "engine/persist/JsonRecord.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

class Product;

// One product within a licence; element indexInLicense of its licence's products.
struct ProductLicense {
    ProductIdentity productIdentity;
    Product* product = nullptr;  // the product template; saved as its content id, never read back
    ProductID productsID = ProductID::none;
    float perBoxPrice = 0;
    float marketPrice = 0;
    float unitPrice = 0;  // charged at the checkout when the player has set no price
    float userPrice = 0;
    bool hasUserSetPrice = false;
    int spentEnergyForSetPrice = 0;
    bool isClaimedAsGift = false;
    GM_JSON_RECORD(ProductLicense, productIdentity, product, productsID, perBoxPrice, marketPrice, unitPrice,
                   userPrice, hasUserSetPrice, spentEnergyForSetPrice, isClaimedAsGift)
};

// A product licence. Its fields, in this order, are the licence file's format.
struct LicenseData {
    int myLicenseNum = 0;
    int myNumOfProducts = 0;
    int licensePrice = 0;  // whole dollars
    int reqShopLevel = 1;
    bool isUnLocked = false;
    std::vector<ProductLicense> products;
    GM_JSON_RECORD(LicenseData, myLicenseNum, myNumOfProducts, licensePrice, reqShopLevel, isUnLocked, products)

    // The entry of a product by its index in the licence; null when there is none.
    ProductLicense* EntryAt(int indexInLicense);
    const ProductLicense* EntryAt(int indexInLicense) const;
};

// The product templates of one licence, in index-in-licence order.
struct LicenseProductsList {
    std::vector<Product*> LicenseProducts;
};

// The reference form of a product template in a licence file: its content id (null when none).
// Reading skips it.
void JsonWrite(std::string& out, const Product* product);
void JsonRead(eng::json::Reader& r, std::string_view key, Product*& product);

}  // namespace garmora
