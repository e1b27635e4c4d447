#include "progression/licenses/LicenseData.h"

#include "player_stock/products/Product.h"

namespace garmora {

ProductLicense* LicenseData::EntryAt(int indexInLicense) {
    if (indexInLicense < 0 || indexInLicense >= static_cast<int>(products.size())) return nullptr;
    return &products[static_cast<std::size_t>(indexInLicense)];
}

const ProductLicense* LicenseData::EntryAt(int indexInLicense) const {
    return const_cast<LicenseData*>(this)->EntryAt(indexInLicense);
}

void to_json(eng::json::Json& j, const Product* product) {
    if (product)
        j = product->contentId;
    else
        j = nullptr;
}

void from_json(const eng::json::Json&, Product*&) {}

}  // namespace garmora
