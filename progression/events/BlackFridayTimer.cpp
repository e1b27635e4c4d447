/*
 * Counts down in game time: StartTimerFor arms the timer, and Update takes each frame's delta off
 * through Step and rewrites the text while it is active. When Step reports the end, Update disarms
 * the timer, tells the manager and schedules HideTimer, so the finished display stays up for a
 * moment. StopTimer only stops the counting and leaves the display on screen.
 */
#include "progression/events/BlackFridayTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "progression/events/BlackFridayManager.h"

namespace garmora {

namespace {
constexpr float kEndThreshold = 0.015f;
constexpr float kHideDelay = 0.75f;
}  // namespace

// Only the minutes are capped, which keeps the text five characters wide: 6005 s is 100 min 5 s
// and shows "99:05".
std::string BlackFridayTimer::Display(float remainingSeconds) {
    const float r = std::max(remainingSeconds, 0.f);
    const int m = static_cast<int>(std::floor(r / 60.f)), s = static_cast<int>(std::floor(std::fmod(r, 60.f)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", std::min(m, 99), s);
    return text;
}

bool BlackFridayTimer::Step(float& remaining, float delta) {
    remaining = std::max(remaining - delta, 0.f);
    if (remaining > kEndThreshold) return false;
    remaining = 0.f;
    return true;
}

void BlackFridayTimer::StartTimerFor(float secondsLeft) {
    // A hide still pending from an earlier countdown would otherwise switch off the one starting
    // now.
    CancelInvoke();
    remainingTimeInSeconds = std::max(secondsLeft, 0.f);
    isActive = true;
    UpdateRemainingTimeDisplay();
    if (timerGO) timerGO->SetActive(true);
    if (timerTweenBG) {
        // Starts from zero so that the pop also plays when the background was left at full scale.
        timerTweenBG->transform()->setLocalScale(eng::Vec3{0.f});
        eng::tween::Scale(timerTweenBG->transform(), 1.f, timerPopTime);
    }
}

void BlackFridayTimer::StopTimer() { isActive = false; }

void BlackFridayTimer::HideTimer() {
    if (!timerTweenBG) {
        if (timerGO) timerGO->SetActive(false);
        return;
    }
    // The object may be gone when the tween completes, so the callback holds a Ref and checks it.
    eng::Ref<eng::GameObject> go(timerGO);
    eng::tween::Scale(timerTweenBG->transform(), 0.f, timerPopTime).OnComplete([go] {
        if (eng::GameObject* g = go.Get()) g->SetActive(false);
    });
}

void BlackFridayTimer::UpdateRemainingTimeDisplay() {
    minutes = static_cast<int>(std::floor(remainingTimeInSeconds / 60.f));
    seconds = static_cast<int>(std::floor(std::fmod(remainingTimeInSeconds, 60.f)));
    if (remainingTimeText) remainingTimeText->setText(Display(remainingTimeInSeconds));
}

void BlackFridayTimer::Update() {
    if (!isActive) return;
    const bool over = Step(remainingTimeInSeconds, eng::Time::deltaTime());
    UpdateRemainingTimeDisplay();
    if (!over) return;
    isActive = false;
    UpdateRemainingTimeDisplay();
    if (blackFridayManager) blackFridayManager->OnBlackFridayOver();
    Invoke("HideTimer", kHideDelay, [this] { HideTimer(); });
}

}  // namespace garmora
