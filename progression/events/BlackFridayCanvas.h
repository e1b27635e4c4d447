#pragma once
// The sale's pop-up: "SALE" asks for a rewarded ad of kind BlackFriday; the close button gives
// the time back. Opened with game time stopped; its tweens run on real time.
//
//   OnEnable  sends "Rewarded_BlackFriday_Panel_Opened".
#include "engine/core/Component.h"

namespace eng::ui {
class Button;
}

namespace garmora {

class BlackFridayManager;
class UICanvas;

class BlackFridayCanvas : public eng::Component {
public:
    UICanvas* uiCanvas = nullptr;
    eng::ui::Button* SaleRewardedBtn = nullptr;
    eng::ui::Button* CloseBtn = nullptr;
    BlackFridayManager* blackFridayManager = nullptr;

    void AddListeners();
    void OnSALEClicked();
    void ShowRewardedAd();
    void OnCloseClicked();
    // The pop-out: the panel shrinks away on real time, then the canvas hides.
    void SetPanels();
    bool IsOpen() const;

protected:
    void OnEnable() override;
};

}  // namespace garmora
