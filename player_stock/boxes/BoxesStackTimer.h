#pragma once
// A countdown on the stack canvas ("mm:ss"). Nothing in the game starts it yet.
//
//   every frame while active: counts down in game time and writes the display; at 0 it hides
//   itself (and the stack canvas) 0.75 s later.
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace garmora {

class BoxesStackManager;

// Minutes and seconds of a remaining time, each with at least two digits: 65 s reads "01:05".
std::string StackTimerText(float remainingSeconds);

class BoxesStackTimer : public eng::Component {
public:
    static constexpr float kEndThreshold = 0.015f;
    static constexpr float kHideDelay = 0.75f;

    BoxesStackManager* boxesStackManager = nullptr;
    eng::GameObject* timerGO = nullptr;
    eng::GameObject* timerTweenBG = nullptr;
    float timerPopTime = 0.25f;
    eng::tween::Ease timerGOAnimEase = eng::tween::Ease::OutBack;
    eng::ui::Text* remainingTimeText = nullptr;
    float remainingTimeInSeconds = 0;
    bool isActive = false;
    float remainingTimeEndThreshold = 0;
    int minutes = 0, seconds = 0;

    void StartTimerFor(float seconds);
    void ResetTimer();
    void StopTimer();
    void HideTimer();
    void PopTimerIn();
    void PopTimerOut();
    void OnTimerPoppedOut();
    void UpdateRemainingTimeDisplay();

protected:
    void Update() override;
};

}  // namespace garmora
