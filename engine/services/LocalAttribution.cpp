/*
 * Plays back configured answers from Update instead of from the request itself: LocalAttribution
 * sends its report after a delay and on request, LocalMarketing answers a pending Start once.
 */
#include "engine/services/LocalAttribution.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

namespace eng::svc {

void LocalAttribution::Awake() {
    ClaimInstance(instance_, this);
    startedAt_ = engine().time().unscaledTimeAsDouble;
}

void LocalAttribution::OnDestroy() { ReleaseInstance(instance_, this); }

void LocalAttribution::Send() {
    if (!report || !onAttribution) return;
    ++reportsSent;
    // The listener gets a copy, so it may change or clear report while it runs.
    const AttributionReport copy = *report;
    onAttribution(copy);
}

void LocalAttribution::Update() {
    if (instance_ != this) return;
    // The tiny margin keeps rounding in the time difference from costing an extra frame.
    if (!sentAtStart_ && engine().time().unscaledTimeAsDouble - startedAt_ + 1e-9 >= reportDelay) {
        sentAtStart_ = true;
        Send();
    }
    if (requested_) {
        requested_ = false;
        Send();
    }
}

void LocalMarketing::Awake() { ClaimInstance(instance_, this); }

void LocalMarketing::OnDestroy() { ReleaseInstance(instance_, this); }

void LocalMarketing::Start(const MarketingConfig& config, std::function<void(const MarketingStartResult&)> done) {
    ++starts;
    debugMode = config.debugMode;
    pending_ = std::move(done);
}

void LocalMarketing::Update() {
    if (!pending_) return;
    auto done = std::move(pending_);
    // Emptied before the call, so that done may call Start again without its new callback being
    // lost.
    pending_ = nullptr;
    done(result);
}

}  // namespace eng::svc
