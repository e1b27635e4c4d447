#pragma once
// The sale event: once a day, when the store clock first reaches 11:55, the day's trigger is
// used; with the tutorial done, the day running, the event switched on ("isBlackFridayON") and
// the shop level at "shopLvlForBF", the pop-up opens with game time stopped. A BlackFriday
// rewarded ad starts the sale: the pool admits its own shoppers at its own pace (also with the
// store closed) and a countdown runs; at its end the pool is back to its regular settings.
// Closing the pop-up, or the reward, gives back the time scale found when it opened.
//
//   Update  the daily trigger.
#include <vector>

#include "engine/core/Component.h"
#include "progression/events/SaleSettings.h"

namespace eng::ui {
class Canvas;
}

namespace garmora {

class BlackFridayCanvas;
class BlackFridayTimer;

class BlackFridayManager : public eng::Component {
public:
    SaleSettings settings;
    BlackFridayCanvas* blackFridayCanvas = nullptr;
    BlackFridayTimer* blackFridayTimer = nullptr;
    std::vector<eng::ui::Canvas*> popUpCanvases;
    bool triggerUsedThisRun = false;  // the trigger fired in this run (for the snapshot)
    int salesEnded = 0;               // sales ended in this run

    // The four gates: tutorial done, day not ended, event on, level reached.
    static bool GatesPass();
    void ResetPopUpTrigger();
    void TriggerBusArrival();
    void ActivateBlackFridayPopUp();
    void OnPopUpClosed();
    void OnBlackFridayRewardClaimed();
    void OnBlackFridayOver();
    float TimeScaleAtOpening() const { return timeScaleAtOpening_; }

protected:
    void Update() override;

private:
    float timeScaleAtOpening_ = 1.f;
    void GiveTimeBack();
};

}  // namespace garmora
