#pragma once
// The spot where a customer stands at a rack: the object's transform is where the customer
// stands and which way it faces; productPlacementPos is the shelf height, which picks the
// customer's pick animation.
#include "engine/core/Component.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

class BuyPosition : public eng::Component {
public:
    bool isOccupied = false;
    ProductPlacement productPlacementPos = ProductPlacement::Mid;
    eng::Transform* buyPos() { return transform(); }
};

}  // namespace garmora
