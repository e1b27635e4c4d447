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
    // Given by the pool: the walk-out path.
    eng::Ref<eng::GameObject> path_LeaveShop;

    // What the customer takes from racks: the catalogue templates of the items, and their
    // addresses (index in licence, licence number), parallel.
    std::vector<Product*> boughtProducts;
    std::vector<int> boughtProductsIndices;
    std::vector<int> boughtProductsLicenseNos;
    // Where the shopping service sent the customer.
    BuyPosition* buyPosition = nullptr;
    Rack* targetRack = nullptr;

    // The rack, its buy position or the target mover's target is gone (the furniture was sold):
    // the customer walks out.
    void LeaveShop_FurnitureSold();
    // The walk out, along path_LeaveShop.
    void LeaveShop();

    bool isLeaving() const { return leaving_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool leaving_ = false;
};

}  // namespace garmora
