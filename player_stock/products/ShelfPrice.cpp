/*
 * Two overloads that work out the selling price afresh on each call, the product one deferring to
 * the entry one when it can.
 */
#include "player_stock/products/ShelfPrice.h"

#include "player_stock/products/Product.h"
#include "progression/licenses/LicenseData.h"

namespace garmora {

float ShelfPrice(const ProductLicense& entry) { return entry.hasUserSetPrice ? entry.userPrice : entry.unitPrice; }

float ShelfPrice(const Product& product) {
    const ProductLicense* entry = product.LicenseEntry();
    return entry ? ShelfPrice(*entry) : product.unitPrice;
}

}  // namespace garmora
