/*
 * Keeps one remaining time, which Update lowers and the display method turns into text, while
 * isActive decides whether it runs. The end of a countdown schedules a delayed pop-out, so
 * setting, starting or resetting a countdown cancels pending calls first; a leftover one would
 * close objects that a new countdown has just opened.
 */
#include "progression/events/TouristBusTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "progression/events/BlackFridayManager.h"
#include "progression/events/BlackFridayTimer.h"

namespace garmora {

namespace {
constexpr float kHideDelay = 0.75f;
}  // namespace

void TouristBusTimer::SetTimerAt(float secondsLeft) {
    CancelInvoke();
    isActive = false;
    // A negative time is stored as 0, so -3 never reaches the display.
    remainingTimeInSeconds = std::max(secondsLeft, 0.f);
    UpdateRemainingTimeDisplay();
}

void TouristBusTimer::StartTimerFor(float secondsLeft) {
    CancelInvoke();
    remainingTimeInSeconds = std::max(secondsLeft, 0.f);
    isActive = true;
    UpdateRemainingTimeDisplay();
    PopTimerIn();
}

void TouristBusTimer::StopHideTimerInstantly() {
    CancelInvoke();
    isActive = false;
    for (eng::GameObject* go : timerGOs)
        if (go) {
            // A running scale tween is killed first, so it does not go on working on a hidden
            // object.
            eng::tween::Kill(go->transform());
            go->SetActive(false);
        }
}

// Freezes the count only: the text, the objects and a pending hide stay as they are.
void TouristBusTimer::StopTimer() { isActive = false; }

void TouristBusTimer::ResetTimer() {
    CancelInvoke();
    isActive = false;
}

void TouristBusTimer::HideTimer() { PopTimerOut(); }

void TouristBusTimer::PopTimerIn() {
    for (eng::GameObject* go : timerGOs) {
        if (!go) continue;
        go->SetActive(true);
        go->transform()->setLocalScale(eng::Vec3{0.f});
        eng::tween::Scale(go->transform(), 1.f, timerPopTime);
    }
}

void TouristBusTimer::PopTimerOut() {
    for (eng::GameObject* go : timerGOs) {
        if (!go) continue;
        // The completion runs timerPopTime later, so it holds a Ref; an object destroyed meanwhile
        // reads as null and is skipped.
        eng::Ref<eng::GameObject> ref(go);
        eng::tween::Scale(go->transform(), 0.f, timerPopTime).OnComplete([ref] {
            if (eng::GameObject* g = ref.Get()) g->SetActive(false);
        });
    }
}

void TouristBusTimer::UpdateRemainingTimeDisplay() {
    // 75.5 s gives 1 minute (75.5 / 60, floored) and 15 seconds (the remainder 15.5, floored).
    minutes = static_cast<int>(std::floor(remainingTimeInSeconds / 60.f));
    seconds = static_cast<int>(std::floor(std::fmod(remainingTimeInSeconds, 60.f)));
    const std::string text = BlackFridayTimer::Display(remainingTimeInSeconds);
    for (eng::TextMesh* t : remainingTimeTexts)
        if (t) t->text = text;
}

bool TouristBusTimer::IsShown() const {
    return std::any_of(timerGOs.begin(), timerGOs.end(), [](eng::GameObject* g) { return g && g->activeSelf(); });
}

void TouristBusTimer::Update() {
    if (!isActive) return;
    const bool over = BlackFridayTimer::Step(remainingTimeInSeconds, eng::Time::deltaTime());
    UpdateRemainingTimeDisplay();
    if (!over) return;
    // Clearing the flag makes later frames return at the top, so the end is reported once.
    isActive = false;
    UpdateRemainingTimeDisplay();
    if (blackFridayManager) blackFridayManager->OnTouristBusTimerOver();
    Invoke("HideTimer", kHideDelay, [this] { HideTimer(); });
}

}  // namespace garmora
