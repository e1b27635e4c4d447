/*
 * Runs a countdown in game time and shows it as minutes and seconds on a widget that scales in and
 * out. Starting it sets the remaining time and pops the widget in; each frame then subtracts the
 * frame time until the end threshold is reached. The end schedules a delayed hide, whose finished
 * tween switches off the widget and the stack canvas.
 */
#include "player_stock/boxes/BoxesStackTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "player_stock/boxes/BoxesStackManager.h"

namespace garmora {

namespace tw = eng::tween;

std::string StackTimerText(float remainingSeconds) {
    const float r = std::max(remainingSeconds, 0.f);
    // Both parts round down and minutes never roll over into hours: 59.9 s gives "00:59" and 6000
    // s gives "100:00".
    const int m = static_cast<int>(std::floor(r / 60.f));
    const int s = static_cast<int>(std::floor(std::fmod(r, 60.f)));
    auto two = [](int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    return two(m) + ":" + two(s);
}

void BoxesStackTimer::StartTimerFor(float secs) {
    // A countdown that has just ended may still have its delayed HideTimer pending, which would
    // close the widget in the middle of the new run.
    CancelInvoke();
    remainingTimeInSeconds = std::max(secs, 0.f);
    isActive = true;
    UpdateRemainingTimeDisplay();
    PopTimerIn();
}

void BoxesStackTimer::Update() {
    if (!isActive) return;
    remainingTimeInSeconds = std::max(remainingTimeInSeconds - eng::Time::deltaTime(), 0.f);
    UpdateRemainingTimeDisplay();
    // A remainder of 0.015 s or less counts as finished and is set to exactly 0. Clearing isActive
    // makes this branch run once per countdown, so only one hide is scheduled.
    if (remainingTimeInSeconds > kEndThreshold) return;
    remainingTimeInSeconds = 0;
    isActive = false;
    UpdateRemainingTimeDisplay();
    Invoke("HideTimer", kHideDelay, [this] { HideTimer(); });
}

void BoxesStackTimer::UpdateRemainingTimeDisplay() {
    minutes = static_cast<int>(std::floor(remainingTimeInSeconds / 60.f));
    seconds = static_cast<int>(std::floor(std::fmod(remainingTimeInSeconds, 60.f)));
    if (remainingTimeText) remainingTimeText->setText(StackTimerText(remainingTimeInSeconds));
}

void BoxesStackTimer::ResetTimer() {
    CancelInvoke();
    isActive = false;
}

// Freezes the remaining time but leaves a pending hide in place; ResetTimer cancels that as well.
void BoxesStackTimer::StopTimer() { isActive = false; }

void BoxesStackTimer::HideTimer() { PopTimerOut(); }

void BoxesStackTimer::PopTimerIn() {
    if (!timerGO) return;
    timerGO->SetActive(true);
    eng::Transform* t = (timerTweenBG ? timerTweenBG : timerGO)->transform();
    // Pop-in and pop-out scale the same transform, so the earlier tween is killed before it can
    // pull against the new one.
    tw::Kill(t);
    t->setLocalScale(eng::Vec3{0.f});
    tw::Scale(t, 1.f, timerPopTime).SetEase(timerGOAnimEase);
}

void BoxesStackTimer::PopTimerOut() {
    if (!timerGO) return;
    eng::Transform* t = (timerTweenBG ? timerTweenBG : timerGO)->transform();
    tw::Kill(t);
    // The tween may outlast this component, so its callback holds a Ref and does nothing once the
    // component is gone.
    eng::Ref<BoxesStackTimer> self(this);
    tw::Scale(t, 0.f, timerPopTime).SetEase(timerGOAnimEase).OnComplete([self] {
        if (BoxesStackTimer* s = self.Get()) s->OnTimerPoppedOut();
    });
}

void BoxesStackTimer::OnTimerPoppedOut() {
    if (boxesStackManager && boxesStackManager->boxesStackCanvas) boxesStackManager->boxesStackCanvas->SetActive(false);
    if (timerGO) timerGO->SetActive(false);
}

}  // namespace garmora
