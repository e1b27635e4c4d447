/*
 * Switches the till's panels and fills in their amounts as a checkout moves on. The reset leaves
 * just the idle panel showing, the subtotal and summary calls add their panels on top without
 * hiding it, and the end panel replaces them all until the next reset. Panels and texts go through
 * two helpers that skip absent ones.
 */
#include "store_operation/checkout/PosDisplay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "store_operation/checkout/CheckoutNumbers.h"

namespace garmora {

namespace {
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Set(eng::ui::Text* text, const std::string& s) {
    if (text) text->setText(s);
}
}  // namespace

void PosDisplay::ResetDisPlay() {
    Set(subTotalText, TillMoneyText(0));
    Set(paymentReturnedText, TillMoneyText(0));
    // Nothing has been given yet, so the amount starts in the colour for too little.
    if (paymentReturnedText) paymentReturnedText->color = LessPaymentColor;
    Show(checkoutSummaryCard, false);
    Show(checkoutSummaryCash, false);
    Show(subTotalScreen, false);
    Show(endPanel, false);
    Show(IdlePanel, true);
}

void PosDisplay::DisplaySubTotalScreen(float subTotal) {
    Set(subTotalText, TillMoneyText(subTotal));
    Show(subTotalScreen, true);
}

void PosDisplay::DisplaySummaryCash(float total, float received, float changeDue) {
    Set(grandTotalCashText, TillMoneyText(total));
    // The dollar sign is added by hand because the amount received is shown as a plain number,
    // unlike the two till amounts around it.
    Set(paymentRecievedText, "$" + PlainNumberText(received));
    Set(paymentRemainingText, TillMoneyText(changeDue));
    Show(checkoutSummaryCash, true);
}

void PosDisplay::DisplaySummaryCard(float total) {
    Set(grandTotalCardText, TillMoneyText(total));
    Show(checkoutSummaryCard, true);
}

void PosDisplay::UpdateReturnedPayment(float returned, float due) {
    if (paymentReturnedText) {
        // Near equality is tested first, so a tiny float error from adding coins does not show as
        // short or extra; 0.001 is far below one cent.
        if (std::fabs(returned - due) < 0.001f)
            paymentReturnedText->color = CorrectPaymentColor;
        else if (returned < due)
            paymentReturnedText->color = LessPaymentColor;
        else
            paymentReturnedText->color = ExtraPaymentColor;
    }
    Set(paymentReturnedText, TillMoneyText(returned));
}

// "Thank you!" takes the screen's place alone: the lines under it are put away until the reset.
void PosDisplay::DisplayEndPanel() {
    Show(IdlePanel, false);
    Show(subTotalScreen, false);
    Show(checkoutSummaryCash, false);
    Show(checkoutSummaryCard, false);
    Show(endPanel, true);
}

}  // namespace garmora
