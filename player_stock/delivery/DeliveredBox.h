#pragma once
// A box the truck has brought, lying at a drop point: the box object (mesh, collider, rigid body
// on the "Box" layer) and what it holds. A product box holds quantityPerBox items of one product;
// a furniture-and-decor box holds one piece. The box registry and the box interaction take the
// box over from this record: nothing here is saved by the box itself.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "player_stock/products/ProductTypes.h"

namespace garmora {

class Boughtable;
class Product;
class Furniture;
class Decor;

// The box kinds, one template each.
enum class DeliveredBoxKind { ClothesBox, PursesBox, ShoesBox, CapsBox, GlassesBox, BeltsBox, FurnitureAndDecorBox };
const char* DeliveredBoxKindName(DeliveredBoxKind kind);

class DeliveredBox : public eng::Component {
public:
    DeliveredBoxKind kind = DeliveredBoxKind::ClothesBox;
    Boughtable* boughtable = nullptr;  // the catalogue line it was ordered as
    Product* product = nullptr;        // product boxes
    Furniture* furniture = nullptr;    // furniture boxes
    Decor* decor = nullptr;            // decor boxes
    ProductType storedProductType = ProductType::clothes;
    int itemCount = 0;  // items inside: quantityPerBox for a product, 1 for a piece
    bool isBoxEmpty = true;
    bool isStorageFurnitureBox = false;
    bool isDecorBox = false;
    int myKey = 0;  // the box's record key ("numOfInstBoxes" after it was counted)

    bool isProductsBox() const { return kind != DeliveredBoxKind::FurnitureAndDecorBox; }
    // What it holds, for labels and tests: the product, furniture or decor name.
    std::string ContentName() const;
};

// The box template for a kind: a 0.6 x 0.4 x 0.45 box of the kind's colour, a box collider, a
// rigid body and the DeliveredBox component, on the box layer.
eng::Prefab DeliveredBoxTemplate(DeliveredBoxKind kind);

}  // namespace garmora
