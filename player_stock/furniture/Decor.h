#pragma once
// A decor piece: decorates the store and holds no products. The component sits on the piece's
// template (built from the content tables) and on every copy placed in the store.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/saves/DecorData.h"
#include "progression/boughtable/Boughtable.h"

namespace eng {
class GameObject;
}

namespace garmora {

class PlacementRackComponents;

class Decor : public eng::Component {
public:
    std::string contentId;  // the readable id of the piece's row in the content tables
    // A placed piece: its record (key and value) and the pair last put into the save list.
    DecorData decorData;
    std::pair<int, DecorData> decorDataKVP{0, DecorData{}};
    int myIndexInDecorManager = 0;
    PaymentMethod paymentMethod = PaymentMethod::cash;
    float unitPrice = 0;       // dollars, the catalogue price
    float newEconomyPrice = 0;  // the catalogue price in the new economy
    std::string decorRender;   // picture on the catalogue card and the box label
    Boughtable* boughtable = nullptr;
    std::string decorName;
    int reqShopLevel = 1;
    // The piece's body, from the content table.
    eng::Vec3 bodySize{0.5f};
    eng::Vec4 bodyColor{1.f};
    eng::GameObject* groundGrid = nullptr;
    PlacementRackComponents* placementRackComponents = nullptr;
    // What the crosshair holds on to move the piece (hidden while it is held).
    eng::GameObject* decorInteractable = nullptr;

    bool IsCash() const { return paymentMethod == PaymentMethod::cash; }
};

}  // namespace garmora
