#pragma once
// Holder of a product's icon.
#include "engine/persist/JsonRecord.h"
#include "foundation/saves/AssetRef.h"

namespace garmora {

struct ProductIdentity {
    AssetRef Icon;
    GM_JSON_RECORD(ProductIdentity, Icon)
};

}  // namespace garmora
