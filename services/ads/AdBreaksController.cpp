#include "services/ads/AdBreaksController.h"

#include "services/ads/AdsManager.h"

namespace garmora {

void AdBreaksController::TriggerAdBreaks(bool resetToLowTime) {
    ++triggers;
    if (resetToLowTime) ++lowTimeTriggers;
    lastResetToLowTime = resetToLowTime;
}

void AdBreaksController::ResetAdBreak(bool resetToLowTime) {
    ++resets;
    if (resetToLowTime) ++lowTimeResets;
}

void AdBreaksController::OnEnable() {
    AdsManager::OnMediationInterClosed.Subscribe(this, [this] { ++closedResets; });
}

void AdBreaksController::OnDisable() { AdsManager::OnMediationInterClosed.Unsubscribe(this); }

}  // namespace garmora
