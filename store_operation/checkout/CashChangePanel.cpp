/*
 * Records each value of change and passes the step on to the checkout and to the currency holder.
 * The list works as a stack: giving pushes a value, and Undo takes back the latest one.
 */
#include "store_operation/checkout/CashChangePanel.h"

#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/CheckoutSounds.h"
#include "store_operation/checkout/CurrencyHolder.h"

namespace garmora {

void CashChangePanel::OnEnable() {
    // Empties the list alone; OnClickReset also resets the checkout and the holder.
    ResetCashPanel();
    if (SoundManager* s = CheckoutSounds()) s->PlayCashCollect();
}

void CashChangePanel::GiveRemaining(float Remaining) {
    remainChangecontainer.push_back(Remaining);
    if (checkOutSystem) checkOutSystem->GiveRemaining(Remaining);
    if (currencyHolder) currencyHolder->GiveCurrency(PlainNumberText(Remaining));
    // Values below 1 sound as coins: 0.5 plays the coin drop, 1 and 5 the cash drop.
    if (SoundManager* s = CheckoutSounds()) Remaining < 1.f ? s->PlayCoinDrop() : s->PlayCashDrop();
}

void CashChangePanel::OnClickUndo() {
    if (remainChangecontainer.empty()) return;
    // The value is read here before pop_back removes it, since the checkout needs the amount to
    // take back.
    if (checkOutSystem) checkOutSystem->OnClickUndo(remainChangecontainer.back());
    if (currencyHolder) currencyHolder->TakeBackCurrency();
    remainChangecontainer.pop_back();
}

void CashChangePanel::OnClickReset() {
    remainChangecontainer.clear();
    if (currencyHolder) currencyHolder->ClearAllCurrency();
    if (checkOutSystem) checkOutSystem->ResetRemainingPayment();
}

void CashChangePanel::OnClickOk() {
    if (checkOutSystem) checkOutSystem->OnclickConfirmCashPayment();
    // The list is kept at this point and emptied when the panel is next enabled.
    if (currencyHolder) currencyHolder->DestroyCurrencyObjects();
}

}  // namespace garmora
