#pragma once
// A box lying in the world, carried or stacked: a product box (WearableBox, one kind per product
// category) holding items of one product in the slots of its layout, or a furniture-and-decor
// box holding one packed piece. The items are child objects of the box, hidden while it is
// closed. Picking, opening and throwing are BoxInteractable's.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/saves/BoxData.h"
#include "player_stock/products/ProductTypes.h"

namespace eng {
class GameObject;
class TextMesh;
class Transform;
namespace ui {
class Text;
}
}  // namespace eng

namespace garmora {

class BoxInteractable;
class WearableBox;
class FurnitureAndDecorBox;
class Product;
class Furniture;
class Decor;
class StorageRack;
class BoxSpecs;

// One layout of a box: its slot transforms, slot 0 first.
struct BoxPositionsTs {
    std::vector<eng::Transform*> boxTransforms;
};

class Box : public eng::Component {
public:
    int myIndexInBoxManager = 0;
    bool isProductsBox = false;
    bool isFurnitureBox = false;
    WearableBox* wearableBox = nullptr;
    FurnitureAndDecorBox* furnitureAndDecorBox = nullptr;
    BoxData boxData;
    std::pair<int, BoxData> boxDataKVP{0, BoxData{}};
    BoxInteractable* boxInteractable = nullptr;
    std::vector<eng::GameObject*> boxMeshObjects;
    eng::TextMesh* itemCountText = nullptr;  // "COUNT: n", the label shown while the box is carried
    bool canReceiveBackItem = false;
    bool isBoxEmpty = true;
    bool isSavedBox = false;
    StorageRack* storageRack = nullptr;
    bool isRackedBox = false;
    eng::GameObject* realBox = nullptr;       // the box's own look: shell, lids and labels
    eng::GameObject* placementBox = nullptr;  // its placement ghost, shown only while it is placed

    void ChangeLayerToBox();
    void ChangeLayerToCOProducts();
    void InitRackedBox(eng::Transform* parent);
    // The number of items the box holds: the product count, or 1 for a furniture-and-decor box.
    int Count() const;
    // What it holds: the product, furniture or decor name ("" when empty of a product).
    std::string ContentName() const;

    static std::string CountLabel(int count) { return "COUNT: " + std::to_string(count); }

protected:
    // The placement ghost's pictures show what the box holds.
    void DressGhostPictures(const std::string& picture);

private:
    void SetLayer(int layer);
};

// The item layouts of a product box; its object is the holder delivered items hang under.
class BoxPositions : public eng::Component {
public:
    std::vector<BoxPositionsTs> clothesPositions;
    std::vector<BoxPositionsTs> shoesPositions;
    std::vector<BoxPositionsTs> purseAndPerfumePositions;
    std::vector<BoxPositionsTs> glassesPositions;
    std::vector<BoxPositionsTs> capsPositions;
    std::vector<BoxPositionsTs> beltsPositions;
    std::vector<BoxPositionsTs> boxPositionsTs;  // the list chosen last

    // The layout list of the product's category (caps and glasses by their kind). An unknown
    // category, a caps-and-glasses product that is neither, or no product: an empty list (logged);
    // boxPositionsTs is left as it was.
    const std::vector<BoxPositionsTs>& GetBoxPositionsTs(const Product* boughtProduct);
    // The slot of the product's layout at index, or null when the layout has no such slot.
    eng::Transform* SlotFor(const Product* product, int index);
    // The list by its table name ("clothesPositions", ...), null for another name.
    std::vector<BoxPositionsTs>* ListNamed(const std::string& name);
};

class WearableBox : public Box {
public:
    std::vector<BoxSpecs*> boxSpecsList;
    BoxPositions* boxPositions = nullptr;
    ProductType storedProductType = ProductType::clothes;
    std::vector<eng::Ref<Product>> instProducts;  // slot order
    Product* product = nullptr;                   // the template it carries
    int occupiedTillIndex = -1;
    eng::GameObject* instProductGO = nullptr;
    Product* instProduct = nullptr;

    void UpdateBoxSpecs(const Product* product);
    // Fills a new box with quantityPerBox hidden items of the product, in slots 0, 1, ...
    void Fill(Product* productTemplate);
    // A rack took the item at targetIndex (the last) out of the box.
    void OnProductPlaced(int targetIndex);
    // A rack gave the item back; it already stands in slot occupiedTillIndex + 1.
    void OnProductAdded(Product* item);
    // Rebuilds the items of a loose box from its record (the product is set by the caller).
    void InstSavedItemsOnGameStart(const std::pair<int, BoxData>& boxDataSaved, eng::Transform* instBox);
    void InstRackedBoxSavedItemsOnGameStart(Product* productTemplate, int numOfItems, eng::Transform* instBox);
    // Shows or hides every item.
    void SetItemsVisible(bool visible);

private:
    void RebuildItems(Product* productTemplate, int numOfItems, eng::Transform* instBox);
    void RefreshCount();
};

class BeltsBox : public WearableBox {};
class CapsBox : public WearableBox {};
class ClothesBox : public WearableBox {};
class GlassesBox : public WearableBox {};
class PerfumesBox : public WearableBox {};
class PursesBox : public WearableBox {};
class ShoesBox : public WearableBox {};

class FurnitureAndDecorBox : public Box {
public:
    std::vector<BoxSpecs*> boxSpecsList;
    Furniture* furniture = nullptr;
    Decor* decor = nullptr;
    bool isStorageFurnitureBox = false;
    bool isDecorBox = false;

    void UpdateBoxSpecs(const Furniture* furniture);
    void UpdateBoxSpecsDecor(const Decor* decor);
};

// One printed label on a box side.
class BoxSpecs : public eng::Component {
public:
    static constexpr int kWrapWidth = 11;
    eng::GameObject* productImage = nullptr;  // may be absent
    eng::TextMesh* productNameText = nullptr;  // may be absent
    std::string longText;
    int maxLength = 0;
    std::string wrappedText;
    bool isBreakText = true;

    void UpdateSpecsProduct(const Product* product);
    void UpdateSpecsFurniture(const Furniture* furniture);
    void UpdateSpecsDecor(const Decor* decor);
};

// Puts a transform at a slot: world position and rotation of the slot, its local scale.
void PutInSlot(eng::Transform* item, const eng::Transform* slot);

}  // namespace garmora
