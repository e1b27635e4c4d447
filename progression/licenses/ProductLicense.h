#pragma once
// One product within a licence: its prices, the player's price and whether it is set, the energy
// already paid for pricing and the gift flag. Saved inside its licence's file.
#include "engine/persist/JsonRecord.h"
#include "foundation/saves/AssetRef.h"
#include "progression/licenses/ProductIdentity.h"

namespace garmora {

struct ProductLicense {
    ProductIdentity productIdentity;
    AssetRef product;    // the product template of the entry
    int productsID = 0;  // the product identifier, as its integer value
    float perBoxPrice = 0;
    float marketPrice = 0;
    float unitPrice = 0;
    float userPrice = 0;
    bool hasUserSetPrice = false;
    int spentEnergyForSetPrice = 0;
    bool isClaimedAsGift = false;

    GM_JSON_RECORD(ProductLicense, productIdentity, product, productsID, perBoxPrice, marketPrice, unitPrice,
                   userPrice, hasUserSetPrice, spentEnergyForSetPrice, isClaimedAsGift)
};

}  // namespace garmora
