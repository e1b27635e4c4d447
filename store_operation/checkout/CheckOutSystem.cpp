/*
 * Runs a sale at the counter from the first scanned item to the receipt. AddProduct raises
 * subTotal and takes items off the shared list; once that list is empty the customer is asked to
 * pay. ReceivePayment then opens the card keypad or the change panel, and ConfirmRemainingPayment
 * judges what the player entered. An accepted payment goes through Accept, which credits the
 * subtotal and raises OnEndCheckout, whose handler here brings out the receipt. The amounts live
 * in shared fields, so ResetCheckOut belongs between sales and not before the payment is accepted.
 */
#include "store_operation/checkout/CheckOutSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"
#include "foundation/ui/UICanvases.h"
#include "engine/ui/Selectable.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ShelfPrice.h"
#include "progression/level/ShopLevelController.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "store_operation/checkout/CardTerminal.h"
#include "store_operation/checkout/CashChangePanel.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/CheckoutSounds.h"
#include "store_operation/checkout/CurrencyHolder.h"
#include "store_operation/checkout/PosDisplay.h"
#include "store_operation/customers/ShoppingBag.h"
#include "store_operation/day/DayEndManager.h"

namespace garmora {

namespace {
void ShowRedHint(const std::string& text) {
    if (UICanvases* ui = UICanvases::Instance()) ui->ShowRedHint(text);
}
}  // namespace

void CheckOutSystem::Start() {
    if (cardTerminalScript) {
        cardTerminalScript->checkOutSystem = this;
        cardTerminalScript->SetDecimalSeparator();
    }
    if (cashChangePanelScript) cashChangePanelScript->checkOutSystem = this;
    ShowPanel(posDisplayHLCash, false);
    ShowPanel(posDisplayHLCard, false);
    ResetCheckOut();
    if (posDisplay) posDisplay->ResetDisPlay();
}

void CheckOutSystem::OnEnable() {
    // The event is static and outlives this component, so any earlier subscription is dropped
    // first. Two subscriptions would count the customer twice and start two receipts for one sale.
    OnEndCheckout.Unsubscribe(this);
    OnEndCheckout.Subscribe(this, [this] { CheckOutComplete(); });
}

void CheckOutSystem::OnDisable() { OnEndCheckout.Unsubscribe(this); }

// Read afresh at each call, so the answer can change in the middle of a checkout when the stored
// step advances.
bool CheckOutSystem::isGiveChangeTutActive() const {
    return GameConstants::isTutorial && PrefsManager::tutorialStep() == 12;
}

// The item must leave productsOnTable before the tutorial pointer moves and before
// AskToPayWhenDone looks at the list; otherwise the pointer could stay on the scanned item and the
// last scan would never start the payment. A null product adds 0 to the subtotal but still goes
// through the other steps.
void CheckOutSystem::AddProduct(Product* product, eng::Transform* productTransform) {
    const float price = product ? ShelfPrice(*product) : 0.f;
    subTotal = AddToSubTotal(subTotal, price);
    if (isDebug) GM_INFO("checkout: scanned ", product ? product->productName : "?", " for ", price, ", subtotal ", subTotal);
    if (posDisplay) posDisplay->DisplaySubTotalScreen(subTotal);
    if (shoppingBag) shoppingBag->CatchItem();
    if (productsOnTable && productTransform)
        std::erase_if(*productsOnTable, [&](const eng::Ref<eng::GameObject>& go) {
            return !go || go.Get() == productTransform->gameObject();
        });
    if (tutCOProductHand && tutCOProductHand->activeSelf()) PointAtNextCounterItem();
    if (productTransform) {
        // With the default times the shrink ends at 0.6 s and the jump at 0.7 s, so the final
        // scale of zero is set after the shrink has finished. If the shrink outlasted the jump, it
        // would go on writing the scale and the item could show again.
        eng::tween::Scale(productTransform, targetScale, timeToGetToTargetScale);
        const eng::Vec3 to = endPos ? endPos->transform()->position() : productTransform->position();
        // The callback runs after the jump, when the item may already be destroyed, so it holds a
        // Ref that it tests instead of the raw transform.
        eng::Ref<eng::GameObject> item(productTransform->gameObject());
        eng::tween::Jump(productTransform, to, jumpInBagPower, 1, timeToGetInBag).OnComplete([item] {
            if (item) item->transform()->setLocalScale(eng::Vec3{0.f});
        });
    }
    AskToPayWhenDone();
    if (SoundManager* s = CheckoutSounds()) {
        s->PlayBarcodeBeep();
        s->PlayAddProdInBag();
    }
}

void CheckOutSystem::AskToPayWhenDone() {
    // An empty list alone does not mean the scanning is over: a quick player can clear the counter
    // while items are still being laid out. The spawned flag must be set as well.
    if (!GameConstants::allProductsSpawned || !productsOnTable || !productsOnTable->empty()) return;
    if (PrefsManager::isCashierHired() == 1) return;
    if (CheckoutCustomer* c = currentCustomer.Get()) c->PayBill();
}

void CheckOutSystem::ShowLeaveButton(bool on) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->GameplayCanvas && refs->GameplayCanvas->leaveCashCounterBttn)
        refs->GameplayCanvas->leaveCashCounterBttn->gameObject()->SetActive(on);
}

void CheckOutSystem::ShowPanel(eng::GameObject* panel, bool on) {
    if (panel) panel->SetActive(on);
}

void CheckOutSystem::ReceivePayment(float payment, PaymentType paymentType) {
    currentPaymentType = paymentType;
    awaitingPayment = true;
    if (paymentType == PaymentType::Card) {
        if (posDisplay) posDisplay->DisplaySummaryCard(payment);
        ShowPanel(CardTerminalObj, true);
        if (cardTerminalScript) cardTerminalScript->ResetCardTerminal();
        if (isGiveChangeTutActive()) {
            ShowPanel(posDisplayHLCard, true);
            MakeTutorialTrack(subTotal, PaymentType::Card);
        }
    } else {
        RemainingToGive = payment - subTotal;
        if (posDisplay) {
            posDisplay->DisplaySummaryCash(subTotal, payment, payment - subTotal);
            posDisplay->UpdateReturnedPayment(RemainingPayment, RemainingToGive);
        }
        ShowPanel(CashPanel, true);
        if (cashChangePanelScript) cashChangePanelScript->ResetCashPanel();
        if (isGiveChangeTutActive()) {
            ShowPanel(posDisplayHLCash, true);
            MakeTutorialTrack(RemainingToGive, PaymentType::Cash);
        }
    }
    // The player stays at the till until CheckOutComplete shows the button again.
    ShowLeaveButton(false);
}

void CheckOutSystem::UpdateRemainingPayment() {
    if (posDisplay) posDisplay->UpdateReturnedPayment(RemainingPayment, RemainingToGive);
}

void CheckOutSystem::GiveRemaining(float remaining) {
    RemainingPayment += remaining;
    UpdateRemainingPayment();
    GuideInput(remaining);
}

// The amount taken back only corrects the running change. The guide is sent the special Undo
// number, since it needs to know which key was pressed and not what it was worth.
void CheckOutSystem::OnClickUndo(float minusAmount) {
    RemainingPayment -= minusAmount;
    UpdateRemainingPayment();
    GuideInput(undoReqValue);
}

void CheckOutSystem::ResetRemainingPayment() {
    RemainingPayment = 0;
    UpdateRemainingPayment();
    GuideInput(resetReqValue);
}

void CheckOutSystem::OnclickConfirmCashPayment() {
    // Read before confirming, because an accepted payment runs the OnEndCheckout handlers, after
    // which the tutorial step may no longer be the same.
    const bool guided = isGiveChangeTutActive();
    ConfirmRemainingPayment(RemainingPayment, PaymentType::Cash);
    if (guided) ConfirmCurrentInputForTutorial(okReqValue);
}

// Credits the subtotal and not the money handed over, so change that is exactly right needs no
// further booking. subTotal must still hold the sale at this point, as ResetCheckOut sets it to
// zero.
void CheckOutSystem::Accept(PaymentType type) {
    awaitingPayment = false;
    PrefsManager::AddPlayerCash(subTotal);
    ShowPanel(type == PaymentType::Card ? CardTerminalObj : CashPanel, false);
    StartCoroutine(Show_End_Panel());
    OnEndCheckout.Invoke();
}

// A refusal changes none of the amounts and leaves awaitingPayment set, so the player can correct
// the entry and confirm again. Only cash has a branch for giving too much; a card entry has to
// match the subtotal.
bool CheckOutSystem::ConfirmRemainingPayment(float paymentByPlayer, PaymentType paymentType) {
    CheckoutCustomer* customer = currentCustomer.Get();
    const float cash = PrefsManager::playerCash();
    if (paymentType == PaymentType::Card) {
        if (std::fabs(paymentByPlayer - subTotal) < 0.00001f) {
            if (customer) customer->Blend_Collect_Yes();
            Accept(PaymentType::Card);
            return true;
        }
    } else {
        // Money compared in whole cents: a float sum of coins must not decide what the player holds.
        const long long given = eng::ToCents(paymentByPlayer), due = eng::ToCents(RemainingToGive);
        if (std::fabs(paymentByPlayer - RemainingToGive) < 0.001f) {
            if (customer) customer->Blend_Collect_Yes();
            Accept(PaymentType::Cash);
            return true;
        }
        // Too much change is accepted if the player's cash, read before this sale is credited,
        // covers all of it. With 3.25 due, 4.00 given and 50.00 held, 400 is above 325 and within
        // 5000, so the sale passes and 0.75 is charged as extra.
        if (given > due && given <= eng::ToCents(cash)) {
            extraPaymentValue = paymentByPlayer - RemainingToGive;
            if (customer) customer->Blend_Collect_Happy();
            StartCoroutine(PlayExtraDeductionAnimationandSound(extraPaymentValue));
            Accept(PaymentType::Cash);
            return true;
        }
    }
    ShowRedHint("Incorrect payment amount");
    if (customer) customer->Blend_Collect_No();
    return false;
}

// Takes the surplus from the player's cash after a delay, so the deduction shows up apart from the
// sale's income. The amount comes by value and does not depend on fields that may change during
// the wait.
eng::Routine CheckOutSystem::PlayExtraDeductionAnimationandSound(float extra) {
    co_await eng::WaitSeconds{1.5f};
    PrefsManager::AddPlayerCash(-extra);
    ShowRedHint("You have given extra $ " + MoneyText(std::fabs(extra)) + ".");
    if (SoundManager* s = CheckoutSounds()) s->PlayExtraMoneyDeduction();
    GameEventsAnalytics::Report_CurrencySink("ExtraChangeDeductCost");
}

eng::Routine CheckOutSystem::Show_End_Panel() {
    if (posDisplay) posDisplay->DisplayEndPanel();
    ResetTutHighlighters();
    co_await eng::WaitSeconds{posDisplay ? posDisplay->endPanelLifeTime : 0.f};
    if (posDisplay) posDisplay->ResetDisPlay();
    GameEventsAnalytics::Report_CurrencySource("InGameSales", "InGameCustomer", "InGameProductBuy", "InGameShopSale");
}

void CheckOutSystem::CheckOutComplete() {
    StartCoroutine(GenerateReceipt());
    ShowLeaveButton(true);
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        if (refs->shopLevelController) refs->shopLevelController->ServeCustomer();
        if (refs->dayEndManager) refs->dayEndManager->daysServedCustomers += 1;
    }
    // Must come after the button was shown above: during the tutorial's checkout step the player
    // is kept at the counter.
    if (isGiveChangeTutActive()) ShowLeaveButton(false);
}

eng::Routine CheckOutSystem::GenerateReceipt() {
    if (Receipt) {
        Receipt->SetActive(true);
        eng::Transform* r = Receipt->transform();
        eng::Ref<eng::GameObject> receipt(Receipt);
        eng::GameObject* drop = CurrencyHolder ? CurrencyHolder->DropPoint() : nullptr;
        // The rise is relative to the current local position, so it relies on ResetCheckOut
        // putting the receipt back to zero; without that it would start higher at each sale. With
        // no drop point the receipt stays where the rise ends.
        eng::tween::MoveLocal(r, r->localPosition() + eng::Vec3{0.f, 0.15f, 0.f}, 0.4f).OnComplete([receipt, drop] {
            if (!receipt || !drop) return;
            eng::tween::Move(receipt->transform(), drop->transform()->position() + eng::Vec3{0.f, 0.003f, 0.f}, 0.4f)
                .SetDelay(0.5f);
            eng::tween::RotateLocal(receipt->transform(), eng::Vec3{0.f, 0.f, -68.f}, 0.4f).SetDelay(0.5f);
        });
        if (SoundManager* s = CheckoutSounds()) s->PlayReceipt();
    }
    // The wait and the call after it also run when there is no receipt object, so the customer is
    // still told to collect.
    co_await eng::WaitSeconds{1.f};
    ClearCustomer();
}

void CheckOutSystem::ClearCustomer() {
    if (CheckoutCustomer* c = currentCustomer.Get()) c->CollectReceipt();
}

// RemainingToGive is left alone here, because ReceivePayment sets it anew for each cash payment.
// Emptying currentCustomer comes last and drops the link to the customer just served.
void CheckOutSystem::ResetCheckOut() {
    subTotal = 0;
    RemainingPayment = 0;
    awaitingPayment = false;
    if (CurrencyHolder) {
        CurrencyHolder->ClearAllCurrency();
        CurrencyHolder->DestroyCurrencyObjects();
    }
    if (Receipt) {
        Receipt->SetActive(false);
        Receipt->transform()->setLocalPosition(eng::Vec3{0.f});
        Receipt->transform()->setLocalEulerAngles(eng::Vec3{0.f});
    }
    currentCustomer = CheckoutCustomerRef{};
}

}  // namespace garmora
