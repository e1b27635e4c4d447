#pragma once
// The card keypad: the typed amount, readable as a number with at most two decimals and the
// till's decimal separator, which its separator key shows. OK hands the amount to the checkout.
//
//   OnEnable  (the keypad shown) clears the input.
#include <string>

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class CheckOutSystem;

class CardTerminal : public eng::Component {
public:
    bool isDebug = false;
    std::string numberDecimalSeparator = ".";
    CheckOutSystem* checkOutSystem = nullptr;  // given by the checkout at its start
    eng::ui::Text* decimalBtnTxt = nullptr;    // the separator key's label
    eng::ui::Text* OutPutScreenText = nullptr;  // the display
    std::string InputValue;

    // The till's separator, shown on its key. Called once by the checkout at its start.
    void SetDecimalSeparator();
    // One key: appended when the text stays readable with at most two decimals ("0" put before
    // a leading separator); otherwise ignored.
    void InPut(const std::string& Value);
    void DecimalInput() { InPut(numberDecimalSeparator); }
    bool IsValidDecimalInput(const std::string& input, int decimalPlaces) const;
    // The last character off; a lone "0" left becomes empty.
    void OnClickUndo();
    // Nothing when empty; else the typed amount goes to the checkout as a card payment.
    void OnClickOk();
    void ResetCardTerminal();

protected:
    void OnEnable() override;

private:
    void Show();
};

}  // namespace garmora
