/*
 * Gives bounds-checked access to a licence's products and the one-way saved form of a product
 * reference.
 */
#include "progression/licenses/LicenseData.h"

#include "player_stock/products/Product.h"

namespace garmora {

ProductLicense* LicenseData::EntryAt(int indexInLicense) {
    if (indexInLicense < 0 || indexInLicense >= static_cast<int>(products.size())) return nullptr;
    return &products[static_cast<std::size_t>(indexInLicense)];
}

const ProductLicense* LicenseData::EntryAt(int indexInLicense) const {
    // The cast only shares the bounds check; the result is const again on return.
    return const_cast<LicenseData*>(this)->EntryAt(indexInLicense);
}

void JsonWrite(std::string& out, const Product* product) {
    if (product)
        eng::json::AppendString(out, product->contentId);
    else
        out.append("null", 4);
}

// Skipping still consumes the value, and the pointer keeps what it had.
void JsonRead(eng::json::Reader& r, std::string_view, Product*&) { r.Skip(); }

}  // namespace garmora
