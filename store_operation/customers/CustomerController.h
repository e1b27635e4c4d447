#pragma once
// One shopper, on a pooled character next to its movers and animation driver. This first part
// holds the customer's identity and the leave its target mover asks for when the target is gone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/Gender.h"

namespace eng {
class GameObject;
}

namespace garmora {

class CustomersPoolManager;
class SpawnPosition;
class MoveOnPath;
class MoveToTarget;
class BuyPosition;
class Product;
class Rack;

class CustomerController : public eng::Component {
public:
    // Template values.
    int customerIndex = 0;  // identity of the template, equal for all its copies
    Gender gender = Gender::Female;

    // Template: props (hidden until shown), the carried bag and its idle, walk and pick poses,
    // and the payment object's scene object. A taken item flies into ShoppingBag.
    eng::Ref<eng::GameObject> Glasses, Cap, MobilePhone, ShoppingBag;
    eng::Ref<eng::GameObject> Shoppingbag_Idle_Rot, Shoppingbag_Walk_Rot, Shoppingbag_Pick_Rot;
    eng::Ref<eng::GameObject> PaymentObj;

    // The two movers on the same object (taken at wake-up when not set).
    MoveOnPath* moveOnPath = nullptr;
    MoveToTarget* moveToTarget = nullptr;
    // Given by the pool: the owner, the spawn point and the walk-in and walk-out paths.
    garmora::CustomersPoolManager* CustomersPoolManager = nullptr;
    bool isSavedCustomer = false;       // made by the checkout restore, not by the pool
    bool isBlackFridayCustomer = false;  // activated while the sale event runs
    bool isDebug = false;
    eng::Ref<SpawnPosition> spawnPosition;
    eng::Ref<eng::GameObject> path_GetInShop;
    eng::Ref<eng::GameObject> path_LeaveShop;

    // The plan: rack visits planned and done, items to take at the current rack.
    int totalProductsToBuy = 0;
    int productsPicked = 0;
    int maxClonesLimit = 0;
    int totalClonesToBuy = 0;
    bool isShoppingDone = false;

    // What the customer takes from racks: the catalogue templates of the items, and their
    // addresses (index in licence, licence number), parallel.
    std::vector<Product*> boughtProducts;
    std::vector<int> boughtProductsIndices;
    std::vector<int> boughtProductsLicenseNos;
    // Where the shopping service sent the customer.
    BuyPosition* buyPosition = nullptr;
    Rack* targetRack = nullptr;

    // The ways of leaving. Each first takes the customer out of its pool's counts (out of the
    // shop, its customerIndex released, and for the last three more customers let in), frees a
    // held buy position, then sends it straight back to the pool (it never walked in) or walks
    // it out.
    void LeaveShop_OnEnable_NoBuyPosition();       // no free buy position when let in: back at once
    void LeaveShop_MaxCustomersLimitReached();     // more let in than allowed: back at once
    void LeaveShop_StoreClosed();                  // the store closed before it reached the door
    void LeaveShop_OnReachStore_NoBuyPosition();  // still no free buy position at the door
    void LeaveShop_FurnitureSold();                // its rack, buy position or target is gone
    void LeaveShop_RackEmpty();                    // the rack was empty when it came to pick
    // The walk out along path_LeaveShop; once out the customer is back in its pool. With no
    // walk-out path it is back at once.
    void LeaveShop();

    // Stores the spawn point and places the customer there.
    void SetSpawnPosition(SpawnPosition* spawn);
    void SetPathToShop(eng::GameObject* path) { path_GetInShop = path; }
    void SetPathLeaveShop(eng::GameObject* path) { path_LeaveShop = path; }
    // Back to the pooled state: nothing carried, props hidden, both movers idle without
    // handlers, inactive.
    void ResetCustomer();

    bool isLeaving() const { return leaving_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void LeaveCounts(bool activateMore);
    void FreeBuyPosition();
    void BackToPool();
    bool leaving_ = false;
};

}  // namespace garmora
