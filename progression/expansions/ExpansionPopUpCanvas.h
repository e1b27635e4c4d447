#pragma once
// The yes/no pop-up a sign opens: the expansion's picture, title and "$ " + price. Yes buys
// through the card, No closes it; once either is pressed the buttons take no second tap until
// the pop-up opens again. Its opening and closing tweens run on real time.
//
//   OnEnable   sends "Expansion_PopUp_Opened".
//   OnDisable  the unlock routine no longer follows a purchase.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class ExpansionManager;
class UICanvas;

class ExpansionPopUpCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;  // its scalingPanel is the inner panel
    eng::ui::Button* yesBtn = nullptr;
    eng::ui::Button* noBtn = nullptr;
    eng::ui::Image* expBGImage = nullptr;
    eng::GameObject* expUnlockedInst = nullptr;  // the celebration
    eng::ui::Text* titleTxt = nullptr;
    eng::ui::Text* priceTxt = nullptr;
    ExpansionManager* expansionManager = nullptr;
    bool answered = false;  // Yes or No was pressed since it opened

    // Closes the pop-up (the safe close others use): a pop-up closed unbought leaves no purchase
    // pending behind it.
    void SetPanels();
    // The close of the unlock routine, after a purchase through the pop-up.
    void CloseAfterPurchase();
    void OnCloseClicked();
    bool IsOpen() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Close();
};

}  // namespace garmora
