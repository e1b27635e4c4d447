#pragma once
// One shelf, rail, table top or row of mannequin heads of a furniture piece: it holds items of one
// product up to its capacity. The player fills it from an open product box and takes items back
// (the kinds, RackKinds.h); customers take items from it at its buy position.
//
//   enable   (only while its RackInteractable is the target) listens to the place and take-back
//            requests and captures the carried box.
//   disable  stops listening.
//   start    takes the shopping service and the furniture registry from the registry.
//
// Moves of items between box and rack are 0.2 s jumps of height 0.25; the lists and counts change
// when a move starts, the item's pose, the price tag and the furniture record when it lands.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/saves/FurnitureData.h"
#include "player_stock/products/ProductTypes.h"

namespace eng {
class GameObject;
class Transform;
namespace anim {
class ClipPlayer;
}
}  // namespace eng

namespace garmora {

class BuyPosition;
class CustomerController;
class Furniture;
class FurnitureManager;
class HeadMannequinRack;
class Interactable;
class Product;
class ShoppingController;
class TagboardInteractable;
class WearableBox;

class Rack : public eng::Component {
public:
    // The item of the move under way and where it goes (a rack slot, or the box's slot).
    eng::Ref<Product> product;
    eng::Transform* targetTransform = nullptr;
    bool isProductsRack = true;
    int rackIndex = 0;
    Furniture* furniture = nullptr;
    ProductType storableProductType = ProductType::clothes;
    ProductState storedProductState = ProductState::railed;
    int capacity = 1;
    std::vector<eng::Transform*> itemsPositions;
    TagboardInteractable* setPriceInteractable = nullptr;
    float jumpAmplitude = 0.25f;
    float jumpTime = 0.2f;
    Interactable* rackInteractableComponent = nullptr;
    BuyPosition* buyPosition = nullptr;
    ProductID storedProductID = ProductID::none;
    int occupiedTillIndex = -1;
    std::vector<eng::Ref<Product>> storedProducts;
    eng::Ref<WearableBox> wearableBox;
    bool isHeadMannequinRack = false;
    HeadMannequinRack* headMannequinRackComponent = nullptr;
    bool isOnceOnProductAdded = false;
    bool isOnceTagboardUpdated = false;
    int targetIndex = 0;
    bool once = false;
    ShoppingController* shoppingController = nullptr;
    FurnitureManager* furnitureManager = nullptr;
    bool isOnceAdded = false;
    bool isOnceRemoved = false;
    eng::Ref<Product> currentBoughtProduct;
    int boughtProduct_indexInLicense = 0;
    int boughtProduct_licenseNum = 0;
    Product* productEditor = nullptr;
    std::vector<eng::Ref<eng::GameObject>> instProductsEditor;

    static constexpr float kLookSwitchSeconds = 0.75f;
    static constexpr float kTagAfterRebuildSeconds = 0.5f;

    virtual void OnItemAdded();
    virtual void OnItemRemoved() {}
    virtual void InstSavedItemsOnGameStart(const std::pair<int, FurnitureData>& furnitureDataSaved);

    void UpdateFilledRacks(bool isAdd);
    BuyPosition* Get_UnOccupied_BuyPosition();
    void OnItemRemoved_Bought(CustomerController* customerController, int index);
    void FillRackEditor();
    void ClearInstProductsEditor();
    void GetRefs();
    void VacateRackTillIndex() { occupiedTillIndex -= 1; }
    // The product of the first item, null when the rack holds none.
    Product* FirstItem() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // ---- the sequence the five kinds share (RackKinds.cpp)
    // The add request: refusals ("Box is empty.", "Rack has reached its capacity.", "Products
    // don't match."), the claim, then the kind's move and the stock report.
    void AddRequest();
    // The take-back request: refusals ("Products don't match.", "No space in box."), then the
    // stock report of the last item and the kind's move back.
    void TakeBackRequest(bool cancelLookSwitches);
    virtual void AddItem() = 0;
    virtual void RemoveItem() = 0;

    // How one kind moves an item onto itself and back.
    enum class Look { Hanging, HangingIfRailed, Keep };
    enum class Turn { LocalToZero, WorldAtOnce, LocalToWorldEuler, WorldTween };
    struct AddMove {
        Product* item = nullptr;
        eng::Transform* target = nullptr;
        eng::Transform* parent = nullptr;
        Look look = Look::Hanging;
        Turn turn = Turn::WorldAtOnce;
        bool playClip = false;        // the hanging look's default clip plays
        bool foldedChildren = false;  // the folded look's parts change layer too
        bool scaleAtOnce = false;
        bool landRotation = false;    // the landing takes the target's world rotation
        bool landScale = true;
        bool lookSwitch = false;      // 0.75 s later the hanging look goes still
        bool tutorialHook = false;
    };
    struct BackMove {
        Product* item = nullptr;
        eng::Transform* target = nullptr;
        bool foldedChildren = false;
        bool landRotation = false;
    };
    // Starts the jump onto the rack and does the bookkeeping at once.
    void MoveOntoRack(const AddMove& m);
    // Starts the jump back into the box and does the bookkeeping at once.
    void MoveIntoBox(const BackMove& m);
    void Landed(Product* item, eng::Transform* target, const AddMove& move);
    // The carried box's next free slot for the item, null when the box has none.
    eng::Transform* BoxSlotFor(Product* item);
    // Checks after an add landed: the set-price panel for an unpriced product when the box is
    // empty or the rack full, the tag, the record.
    void AfterAddLanded();
    void AfterTakeBackLanded(Product* item, eng::Transform* target);
    void SetPriceCheck();
    void ScheduleLookSwitch(Product* item);
    void CancelLookSwitches();
    void RefreshFurnitureRecord();
    void SetLooksLayer(Product* item, int layer, bool foldedChildren);
    void ClaimEmpty();

private:
    eng::Routine LookSwitch(eng::Ref<Product> item);
    std::vector<eng::RoutineHandle> lookSwitches_;
    void UpdateCarriedBox();
    eng::Routine RebuildTag();
};

// The rack's items as the snapshot and the price code read them: the product id of the first
// item, or none.
ProductID RackProductID(const Rack& rack);

}  // namespace garmora
