#pragma once
// The counter logic of the store's one checkout: scanning the till customer's items into the
// subtotal, the customer's turn to pay, the cash or card payment (change due, change given,
// acceptance) and the end of a paid checkout: receipt, served customer, end panel, reset.
//
//   Start  hands itself to the card keypad and the change panel, sets the keypad's separator
//          and resets the counter.
#include <string>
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
class InputKeyTut;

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

    // ---- the tutorial's pointers on the till (CheckOutSystemTutorial.cpp)
    eng::GameObject* posDisplayHLCash = nullptr;  // frame round the till's cash summary
    eng::GameObject* posDisplayHLCard = nullptr;  // frame round the till's card total
    eng::GameObject* tutCOProductHand = nullptr;    // over the next counter item to scan
    eng::GameObject* tutTakePaymentHand = nullptr;  // over the till customer's notes or card
    // During the tutorial's checkout step: the item pointer over the next unscanned item, hidden
    // once none is left; the payment pointer over the payment held out, or hidden.
    void PointAtNextCounterItem();
    void PointAtPayment(eng::GameObject* payment);

    // ---- the give-change guide (CheckOutSystemTutorial.cpp): while the tutorial's checkout
    // step runs, pointers show which key to press next for the change or the card amount, then
    // OK; a wrong key points at Undo until every wrong input is taken back. It only watches.
    // The special numbers standing for Reset, Undo, OK and the separator (checkout.json
    // "tutorialKeys"; never equal to a key's value).
    float resetReqValue = -1.f, undoReqValue = -2.f, okReqValue = -3.f, dotReqValue = -4.f;
    std::vector<InputKeyTut*> inputKeysCash;  // denominations, largest first
    InputKeyTut* inputKeyTutUndoCash = nullptr;
    InputKeyTut* inputKeyTutOkCash = nullptr;
    InputKeyTut* inputKeyTutResetCash = nullptr;
    std::vector<InputKeyTut*> inputKeysCard;  // digits and the separator
    InputKeyTut* inputKeyTutUndoCard = nullptr;
    InputKeyTut* inputKeyTutOkCard = nullptr;
    InputKeyTut* inputKeyTutResetCard = nullptr;
    std::vector<InputKeyTut*> currentInputKeys;
    InputKeyTut* currentInputKeyTutUndo = nullptr;
    InputKeyTut* currentInputKeyTutOK = nullptr;
    std::vector<std::string> tutorialTrack;  // the values to enter, in order
    std::vector<InputKeyTut*> currentTuTTrackInputKeys;
    std::vector<eng::GameObject*> tutorialHands;
    std::string changeToGiveString;
    float currentReqInput = 0;  // the key value expected next, or a special number
    int changeTutStepCounter = 0;
    int wrongInputCounter = 0;  // wrong inputs still to be undone
    bool firstWrong = false, secondWrong = false, dotWrong = false;  // card: which part is wrong
    int countAfterSeparatorReq = 0;
    int countAfterSeparatorInput = 0;

    // Builds the guide's track over the change due (cash: greedy over the denominations, in
    // whole cents) or the card amount (one entry per character, the separator as its key) and
    // points at the first key. An amount the keys cannot make guides nothing.
    void MakeTutorialTrack(float remainingToGive, PaymentType paymentType);
    // Every input while the guide is active: a key's value or one of the special numbers.
    void ConfirmCurrentInputForTutorial(float currentInputByPlayer);
    // The input goes to the guide only while the tutorial's checkout step runs.
    void GuideInput(float value) {
        if (isGiveChangeTutActive()) ConfirmCurrentInputForTutorial(value);
    }
    // The text a track entry or key value has for a number ("0.25", "-4").
    static std::string GuideText(float value);
    // The pointer the guide shows now, if any.
    eng::GameObject* ShownGuideHand() const;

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
    // Hides the till's frames and, when the guide built its pointers, ends it.
    void ResetTutHighlighters();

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

    void ResetTutorial();
    void ResetStartTutorial();
    void ResetEndTutorial();
    void StepForwardTutorial();
    void StepBackTutorial();
    void PauseTutorial();
    void ResumeTutorial();
    void ActivateUndoTutorial();
    void ActivateSubmitOKTutorial();
    void GetCountsAfterSeparatorReq();
    void GetCountsAfterSeparatorInput();
    float EntryValue(int index) const;
    void ShowEntryHand(int index, bool on);
    bool lastEntryGiven_ = false;  // every track entry was entered: OK is what comes next
};

}  // namespace garmora
