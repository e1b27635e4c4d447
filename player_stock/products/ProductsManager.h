#pragma once
// The product templates of every licence, and the products the owned licences make available.
// A product is addressed by (licence number, index in licence): productsList[licence]
// .LicenseProducts[index]; deliveries, boxes, racks and their saves use that pair.
#include <vector>

#include "engine/core/Component.h"
#include "player_stock/products/ProductLooks.h"
#include "progression/licenses/LicenseData.h"

namespace eng {
class Engine;
class Transform;
}

namespace garmora {

class Product;
struct LicenseSet;
struct ProductCatalogue;
class LicenseManager;

class ProductsManager : public eng::Component {
public:
    std::vector<LicenseProductsList> productsList;  // by licence number
    std::vector<Product*> availableProducts;         // the last answer of GetAvailableProducts
    std::vector<int> unlockedLicenses;               // the owned licence numbers it was built from
    ProductLooksTable looks;                         // how items of each product look

    // A new item of the product under parent (keeping its local pose at zero): a copy of the
    // template's fields with its own looks, folded look shown, hanging looks hidden. Null for a
    // null template.
    Product* InstantiateItem(const Product* productTemplate, eng::Transform* parent);
    // The template at (licence number, index in licence) without a warning; null when none.
    Product* FindProduct(int licenseNum, int indexInLicense) const;

    // Builds one inactive template object per product of the set, as children of this object,
    // each with its Product and its catalogue line (Boughtable), tied to the licence record of
    // the same number and to its entry there. Returns the templates by licence; the caller
    // decides which list is productsList.
    std::vector<LicenseProductsList> BuildTemplates(const LicenseSet& set, const std::vector<LicenseData*>& licenses);

    // The template at (licence number, index in licence); null (with a warning) when there is none.
    Product* GetProduct(int licenseNum, int indexInLicense) const;

    // The templates of the owned licences, licence by licence in number order and in licence
    // order within each. Every call answers afresh from the preference store.
    const std::vector<Product*>& GetAvailableProducts();
};

// Creates the licence registry and the products manager in the current scene from the loaded
// content: the standard set's licence records and product templates.
ProductsManager* CreateProductsAndLicenses(eng::Engine& engine, const ProductCatalogue& catalogue);

}  // namespace garmora
