#pragma once
// A furniture piece: a shelf or rack unit of the shop floor, or a storage rack of the storage
// room. The component sits on the piece's template (built from the content tables) and on every
// copy placed in the store. Here: what the catalogue and the order road read of it.
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "foundation/saves/FurnitureData.h"
#include "player_stock/products/ProductTypes.h"

namespace eng {
class GameObject;
}

namespace garmora {

class Boughtable;
class PlacementRackComponents;
class RacksHolder;

// How a piece's racks hold products: on hangers, folded, or both.
enum class FurnitureStoringState { railed = 0, packed = 1, both = 2 };

class Furniture : public eng::Component {
public:
    std::string contentId;  // the readable id of the piece's row in the content tables
    bool isProductsFurniture = true;
    bool isStorageFurniture = false;
    // The first and the second starter unit of the store (which sale mark a sale writes).
    bool isFirst = false;
    bool isSecond = false;
    int myIndexInFurnitureManager = 0;
    int myIndexInStorageFurnitureManager = 0;
    float unitPrice = 0;         // dollars, the catalogue price
    float newEconomyPrice = 0;  // the catalogue price in the new economy
    std::string furnitureRender;  // picture on the catalogue card and the box label
    Boughtable* boughtable = nullptr;
    std::string furnitureName;
    int reqShopLevel = 1;
    FurnitureStoringState furnitureStoringState = FurnitureStoringState::railed;
    // The product category its first rack stores.
    ProductType storableProductType = ProductType::clothes;
    // A placed piece: its racks and its record (key and value).
    RacksHolder* racksHolder = nullptr;
    std::pair<int, FurnitureData> furnitureDataKVP{0, FurnitureData{}};
    // Drawn under the piece while any piece is being placed.
    eng::GameObject* groundGrid = nullptr;
    PlacementRackComponents* placementRackComponents = nullptr;

    // Locks or unlocks the targeting of every rack of the piece.
    void SetInteractable(bool state);
    // Adds every rack of the piece to the racks customers shop from, or takes them off.
    void UpdateShoppingRacks(bool state);
};

}  // namespace garmora
