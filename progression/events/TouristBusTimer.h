#pragma once
// The bus's stay, counted down on game time and shown on every countdown text of the bus
// ("01:00"). SetTimerAt shows a time without running; StartTimerFor runs and pops the countdown
// objects in; at 0.015 s or less the stay is over (once) and the objects pop out 0.75 s later.
// StopHideTimerInstantly hides them at once.
//
//   Update  counts down while active.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class TextMesh;
}  // namespace eng

namespace garmora {

class BlackFridayManager;

class TouristBusTimer : public eng::Component {
public:
    BlackFridayManager* blackFridayManager = nullptr;
    std::vector<eng::GameObject*> timerGOs;
    float timerPopTime = 0.3f;
    std::vector<eng::TextMesh*> remainingTimeTexts;
    float remainingTimeInSeconds = 0.f;
    bool isActive = false;
    int minutes = 0, seconds = 0;

    void SetTimerAt(float secondsLeft);
    void StartTimerFor(float secondsLeft);
    void StopHideTimerInstantly();
    void StopTimer();
    void ResetTimer();
    void HideTimer();
    void PopTimerIn();
    void PopTimerOut();
    void UpdateRemainingTimeDisplay();
    // A countdown object is showing.
    bool IsShown() const;

protected:
    void Update() override;
};

}  // namespace garmora
