#pragma once
// The counter logic of the store's one checkout: scanning the till customer's items into the
// subtotal, the customer's turn to pay, the cash or card payment (change due, change given,
// acceptance) and the end of a paid checkout: receipt, served customer, end panel, reset.
//
//   Start  hands itself to the card keypad and the change panel, sets the keypad's separator
//          and resets the counter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "store_operation/checkout/CheckoutCustomer.h"
#include "store_operation/checkout/PaymentType.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class Product;
class PosDisplay;
class ShoppingBag;
class CurrencyHolder;
class CardTerminal;
class CashChangePanel;

class CheckOutSystem : public eng::Component {
public:
    // Raised once per checkout the player completes with an accepted payment (never for a
    // cashier's); handlers run in the order they subscribed.
    static inline eng::StaticEvent<> OnEndCheckout;

    bool isDebug = false;
    CheckoutCustomerRef currentCustomer;  // the customer at the till
    // The counter's unscanned items: the spawner's own list, shared from the first item laid.
    std::vector<eng::Ref<eng::GameObject>>* productsOnTable = nullptr;
    eng::GameObject* endPos = nullptr;  // where a scanned item goes (inside the counter bag)
    ShoppingBag* shoppingBag = nullptr;
    float timeToGetInBag = 0.7f;
    float jumpInBagPower = 0.5f;
    float targetScale = 0.2f;
    float timeToGetToTargetScale = 0.6f;
    PosDisplay* posDisplay = nullptr;
    eng::GameObject* CashPanel = nullptr;     // the change panel's object
    eng::GameObject* CardTerminalObj = nullptr;  // the card keypad's object
    ::garmora::CurrencyHolder* CurrencyHolder = nullptr;
    CardTerminal* cardTerminalScript = nullptr;
    CashChangePanel* cashChangePanelScript = nullptr;
    eng::GameObject* Receipt = nullptr;
    eng::GameObject* cardHolderPOs1 = nullptr;
    eng::GameObject* cardHolderPOs2 = nullptr;
    bool isGiveChangeCashHardSet = false;
    float giveChangeCashHardVal = 0;

    float subTotal = 0;
    float RemainingPayment = 0;  // change put on the counter so far
    float RemainingToGive = 0;   // change due
    float extraPaymentValue = 0;
    PaymentType currentPaymentType = PaymentType::Cash;
    bool awaitingPayment = false;  // the payment was handed over and not yet accepted

    // Scans one counter item: its price (the player's, else the unit price) into the subtotal.
    void AddProduct(Product* product, eng::Transform* productTransform);
    // Every item laid out and scanned: the till customer pays (not while a cashier is hired).
    void AskToPayWhenDone();
    bool isGiveChangeTutActive() const;

    void ReceivePayment(float payment, PaymentType paymentType);
    void GiveRemaining(float remaining);
    void OnClickUndo(float minusAmount);
    void ResetRemainingPayment();
    void OnclickConfirmCashPayment();
    // The acceptance rule. True when the payment was accepted.
    bool ConfirmRemainingPayment(float paymentByPlayer, PaymentType paymentType);

    void CheckOutComplete();
    void ClearCustomer();
    // The counter cleared for the next customer: subtotal and change 0, money and receipt away.
    void ResetCheckOut();
    void ResetTutHighlighters() {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Routine Show_End_Panel();
    eng::Routine GenerateReceipt();
    eng::Routine PlayExtraDeductionAnimationandSound(float extra);
    void UpdateRemainingPayment();
    void ShowLeaveButton(bool on);
    void ShowPanel(eng::GameObject* panel, bool on);
    void Accept(PaymentType type);
};

}  // namespace garmora
