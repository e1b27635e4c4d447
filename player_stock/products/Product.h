#pragma once
// One kind of item the store sells. The component sits on the product's template (built from
// the content tables by ProductsManager) and on every copy of it: items in boxes, on racks, in
// a customer's bag and on the checkout counter.
//
// Start: copies the player's price in from the licence entry (Init); the licence records exist.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

struct LicenseData;
struct ProductLicense;
class Boughtable;

class Product : public eng::Component {
public:
    std::string contentId;  // the readable id of the product's row in the content tables
    ProductIdentity productIdentity;
    std::string productName;
    ProductID productID = ProductID::none;
    ProductGender productGender = ProductGender::unisex;
    ProductType productType = ProductType::clothes;
    ProductEnum productEnum = ProductEnum::glasses;  // meaningful only for capsAndGlasses
    std::string productRender;                       // the product's picture
    std::string boxMaterial;                         // picture on box labels and price tags
    LicenseData* myLicense = nullptr;
    int licenseNum = 1;
    int indexInLicense = 0;
    Boughtable* boughtable = nullptr;
    eng::Ref<eng::GameObject> checkoutGO;  // template of the item laid on the counter
    eng::Ref<eng::GameObject> foldedGO;
    eng::Ref<eng::GameObject> railedGO;
    eng::Ref<eng::GameObject> railedNoAnim;
    eng::Ref<eng::Component> railedAnimationComponent;
    int quantityPerBox = 1;
    int boxPosIndex = 0;
    float perBoxPrice = 0;  // dollars, one box in the catalogue
    float marketPrice = 0;  // reference selling price of one item
    float unitPrice = 0;    // cost of one item
    bool hasSetUserPrice = false;  // working copies of the licence entry's price state
    float userPrice = 0;

    // Copies the player's price from the licence entry when one is set; otherwise clears the flag
    // (userPrice keeps its value).
    void Init();
    // Switches between the folded and the hanger look; nothing unless both looks exist.
    void ProductState(bool isRailed);
    // Stores a new player's price in the licence entry and saves the licence file. An energy
    // amount of 0 keeps the energy already recorded.
    void UpdateLicenseUserPrice(float value, int eneryRequired);
    // The product kind (glasses or cap) applies only to caps and glasses.
    bool ShowIf() const { return productType == ProductType::capsAndGlasses; }

    // This product's entry in its licence; null (with a warning) when it has none.
    ProductLicense* LicenseEntry() const;

protected:
    void Start() override { Init(); }
};

}  // namespace garmora
