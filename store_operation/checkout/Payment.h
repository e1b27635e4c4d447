#pragma once
// The bills and the bank card a customer holds out at the till. When shown it chooses cash or
// card; a tap at the counter sends the card into the reader (then the checkout is paid the
// subtotal) or offers a whole-dollar cash amount for the subtotal.
//
//   Start      remembers the poses it restores after each checkout.
//   OnEnable   chooses the payment type, shows the bills or the card, and follows the end of the
//              checkout (the card returns); OnDisable stops following it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "player_stock/interaction/mIntractable.h"
#include "store_operation/checkout/PaymentType.h"

namespace eng {
class GameObject;
class Random;
class Transform;
}  // namespace eng

namespace garmora {

class CheckOutSystem;
class CheckoutCustomer;

class Payment : public mIntractable {
public:
    PaymentType paymentType = PaymentType::Cash;
    std::vector<int> availableBills{1, 5, 10, 20, 50};
    std::vector<int> possiblePayments;
    eng::GameObject* CashMesh = nullptr;
    eng::GameObject* CardMesh = nullptr;
    CheckOutSystem* checkOutSystem = nullptr;  // the registry's when empty
    CheckoutCustomer* currentPayingCustomer = nullptr;
    bool payBillCalled = false;  // handed over for this checkout
    float cardMoveTime = 0.3f;   // each leg of the card's way into the reader is about this long

    // Cash or card: in the tutorial the first served customer pays cash and the second by card;
    // otherwise an even draw.
    void PresentCashOrCard();
    void onMouseDown() override;
    // Hands the payment to the checkout (cash at once, the card once it is in the reader).
    void PayBill();
    // The offer for the bill: one of the whole amounts a shopper could hand over, each equally
    // likely (12.50: 13, 15, 20, 50); with ensureChange never exactly a whole bill.
    int CalculatePayment(float totalBill, bool ensureChange);
    static std::vector<int> PossiblePayments(float totalBill, const std::vector<int>& bills);
    void OnCheckoutComplete();
    // The card and bills back in the customer's hand, for the next checkout.
    void GetRemainings();
    void ResetMe();
    bool CanTap() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    CheckOutSystem* System();
    eng::Transform* myParent_ = nullptr;
    eng::Vec3 myLocalPos_{0.f}, cashLocalPos_{0.f}, cardLocalPos_{0.f};
    eng::Quat myLocalRot_{}, cashLocalRot_{}, cardLocalRot_{};
};

}  // namespace garmora
