/*
 * Drives a timed bar that does not measure the real load. TriggerFakeLerp resets it and schedules
 * TriggerLerp, which sets AllowLerp; from then on Update advances `t` from 0 to 1 and derives the
 * handle, fill and text from it. On reaching 1 it releases the loading screen's held scene and
 * returns to rest.
 */
#include "foundation/startup/LoadingFake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/startup/LoadingScreen.h"

namespace garmora {

// For example, 0.07f is stored slightly above 0.07 and gives just over 7; less 0.0001 it rounds up
// to 7, not 8.
std::string LoadingFake::PercentText(float fill) {
    const float f = std::clamp(fill, 0.f, 1.f);
    // A float product such as 0.29 * 100 may land a hair above the whole number.
    const double percent = std::ceil(static_cast<double>(f) * 100.0 - 1e-4);
    return std::to_string(static_cast<int>(std::max(0.0, percent))) + "%";
}

void LoadingFake::TriggerFakeLerp(float timeTolerp) {
    timeToLerp = timeTolerp;
    if (handle) initialPos = handle->anchoredPosition();
    t = 0;
    if (ImageFill) ImageFill->setFillAmount(0);
    if (m_loadingText) m_loadingText->setText("0%");
    started_ = true;
    waitLeft_ = initialWait;
    Invoke("TriggerLerp", initialWait, [this] { TriggerLerp(); });
}

float LoadingFake::SecondsLeft() const {
    if (!started_) return 0;
    // With a wait of 0.5 and a fill time of 4.5 this starts at 5 seconds. Half-way through the
    // fill, the line below gives 2.25.
    if (!AllowLerp) return std::max(0.f, IsInvoking("TriggerLerp") ? waitLeft_ + timeToLerp : 0.f);
    return std::max(0.f, (1.f - t) * timeToLerp);
}

void LoadingFake::Update() {
    const float dt = engine().time().deltaTime;
    if (started_ && !AllowLerp && IsInvoking("TriggerLerp")) waitLeft_ = std::max(0.f, waitLeft_ - dt);
    if (AllowLerp) {
        // A fill time of zero or less fills the bar in one frame and avoids the division.
        t += timeToLerp > 0 ? dt / timeToLerp : 1.f;
        // The last frame usually carries `t` past 1; unclamped, the handle would overshoot its
        // target.
        const float k = std::clamp(t, 0.f, 1.f);
        if (handle && target) handle->setAnchoredPosition(initialPos + (target->anchoredPosition() - initialPos) * k);
        if (ImageFill) ImageFill->setFillAmount(t);
        if (m_loadingText) m_loadingText->setText(PercentText(ImageFill ? ImageFill->fillAmount() : k));
    }
    if (AllowLerp && t >= 1) {
        if (allowLoadingSceneActivation && loadingScreen) loadingScreen->AllowSceneActivation();
        if (ImageFill) ImageFill->setFillAmount(1);
        if (m_loadingText) m_loadingText->setText("100%");
        AllowLerp = false;
        t = 0;
        started_ = false;
    }
}

}  // namespace garmora
