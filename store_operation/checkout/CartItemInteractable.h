#pragma once
// One item on the checkout counter. It can be tapped to scan it once it has landed
// (allowInteractionAfter seconds after it was laid, never while a cashier is hired), and scans
// once: the tap switches its collider off.
//
//   OnEnable  not tappable; the delays copied from the spawner.
//   Start     tappable after allowInteractionAfter (game time) when no cashier is hired.
#include "engine/core/Ref.h"
#include "player_stock/interaction/mIntractable.h"

namespace eng {
class Collider;
}

namespace garmora {

class Product;
class ProductsSpawner;

enum class Stackability { Stackable = 0, NonStackable = 1 };

class CartItemInteractable : public mIntractable {
public:
    eng::Collider* collider = nullptr;
    Product* product = nullptr;  // the catalogue's product the item stands for
    Stackability stackability = Stackability::NonStackable;
    float allowInteractionAfter = 0.6f;
    ProductsSpawner* productsSpawner = nullptr;
    bool scanned = false;

    void AllowInteraction();
    void onMouseDown() override;
    // Scans the item (once): the checkout adds its price.
    bool Scan();
    bool Tappable() const;

protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace garmora
