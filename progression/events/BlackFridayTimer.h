#pragma once
// The sale's countdown on the play screen: minutes and seconds ("02:05" at 125.7 s) on game
// time; at 0.015 s or less it shows "00:00", ends the sale once and hides 0.75 s later.
//
//   Update  counts down while active.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace garmora {

class BlackFridayManager;

class BlackFridayTimer : public eng::Component {
public:
    BlackFridayManager* blackFridayManager = nullptr;
    eng::GameObject* timerGO = nullptr;
    eng::GameObject* timerTweenBG = nullptr;
    float timerPopTime = 0.3f;
    eng::ui::Text* remainingTimeText = nullptr;
    float remainingTimeInSeconds = 0.f;
    bool isActive = false;
    int minutes = 0, seconds = 0;

    static std::string Display(float remainingSeconds);
    // One frame of a countdown: remaining falls by delta, not below 0; at 0.015 s or less it is
    // 0 and the answer is true (the countdown is over).
    static bool Step(float& remaining, float delta);

    void StartTimerFor(float secondsLeft);
    void StopTimer();
    void HideTimer();
    void UpdateRemainingTimeDisplay();

protected:
    void Update() override;
};

}  // namespace garmora
