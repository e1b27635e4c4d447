/*
 * Builds the card amount as text and hands its numeric value to the checkout as a card payment.
 * InPut tests a candidate string before it replaces InputValue, so a refused key leaves both the
 * amount and the display as they were. Undo works on that same text, and OK converts it to a
 * number. These handlers, like the reset, also report to the checkout's guide, which is skipped
 * while no checkout is set.
 */
#include "store_operation/checkout/CardTerminal.h"

#include "engine/ui/Graphic.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/checkout/CheckoutSounds.h"

namespace garmora {

void CardTerminal::OnEnable() { ResetCardTerminal(); }

void CardTerminal::SetDecimalSeparator() {
    // One character long, so the single pop_back in OnClickUndo takes the separator off whole.
    numberDecimalSeparator = std::string(1, DecimalSeparator());
    if (decimalBtnTxt) decimalBtnTxt->setText(numberDecimalSeparator);
}

bool CardTerminal::IsValidDecimalInput(const std::string& input, int decimalPlaces) const {
    return IsReadableAmount(input, decimalPlaces);
}

void CardTerminal::Show() {
    if (OutPutScreenText) OutPutScreenText->setText(InputValue);
}

void CardTerminal::InPut(const std::string& Value) {
    std::string candidate = InputValue + Value;
    // rfind from position 0 matches at the start alone: with "." as separator, a first key "."
    // makes the candidate "0.", and "5" after it makes "0.5".
    if (candidate.rfind(numberDecimalSeparator, 0) == 0) candidate = "0" + candidate;
    if (IsValidDecimalInput(candidate, 2)) {
        InputValue = candidate;
        Show();
    }
    // The guide hears refused keys too.
    if (checkOutSystem)
        checkOutSystem->GuideInput(Value == numberDecimalSeparator ? checkOutSystem->dotReqValue
                                                                   : ReadAmount(Value).value_or(0.f));
    if (SoundManager* s = CheckoutSounds()) s->PlayCardMachineBtnTap();
}

void CardTerminal::OnClickUndo() {
    if (!InputValue.empty()) {
        InputValue.pop_back();
        // Undoing "0." leaves "0", which is dropped so that OK sees an empty input and the next
        // digit does not follow a stray zero.
        if (InputValue == "0") InputValue.clear();
        Show();
    }
    if (checkOutSystem) checkOutSystem->GuideInput(checkOutSystem->undoReqValue);
    if (SoundManager* s = CheckoutSounds()) s->PlayCardMachineBtnTap();
}

void CardTerminal::OnClickOk() {
    if (InputValue.empty()) return;
    const std::optional<float> amount = ReadAmount(InputValue);
    if (checkOutSystem) checkOutSystem->GuideInput(checkOutSystem->okReqValue);
    // Text that cannot be read as a number still reports OK to the guide but makes no payment. The
    // input is kept here; ResetCardTerminal empties it.
    if (amount && checkOutSystem) checkOutSystem->ConfirmRemainingPayment(*amount, PaymentType::Card);
    if (SoundManager* s = CheckoutSounds()) s->PlayCardMachineBtnTap();
}

void CardTerminal::ResetCardTerminal() {
    InputValue.clear();
    Show();
    if (checkOutSystem) checkOutSystem->GuideInput(checkOutSystem->resetReqValue);
}

}  // namespace garmora
