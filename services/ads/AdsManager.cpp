#include "services/ads/AdsManager.h"

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"

namespace garmora {

void AdsManager::Awake() {
    if (!eng::ClaimInstance(instance_, this)) return;
    eng::Time::setTimeScale(1.f);
}

void AdsManager::Start() {
    if (instance_ != this) return;
    if (PrefsManager::tutorialCompleted() == 0) GameConstants::tutAdLimit = true;
}

void AdsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

void AdsManager::ShowBanner() {
    if (isAppOpenAdShowing) return;
    isBannerPresent = true;
    ++bannerShows;
}

bool AdsManager::ShowRewardedAd(RewardedAdType type, std::function<void()> onRewarded) {
    const double now = eng::Time::realtimeSinceStartup();
    if (isRewardedAdShowing || (lastRewardedAsk_ >= 0 && now - lastRewardedAsk_ < 0.25)) return false;
    lastRewardedAsk_ = now;
    const RewardedAdOutcome outcome = nextRewardedOutcome;
    nextRewardedOutcome = RewardedAdOutcome::Watched;
    if (outcome == RewardedAdOutcome::NoFill || outcome == RewardedAdOutcome::FailedToShow) {
        GameConstants::ResetDeliveryRewardedInProgressStatus();
        if (UICanvases* c = UICanvases::Instance()) c->ShowRedHint(kNoAdText);
        return false;
    }
    lastRewardedType = type;
    isRewardedAdShowing = true;
    ++rewardedShows;
    GameConstants::SetDeliveryRewardedInProgressStatus();
    StartCoroutine(PlayRewarded(outcome, std::move(onRewarded)));
    return true;
}

eng::Routine AdsManager::PlayRewarded(RewardedAdOutcome outcome, std::function<void()> onRewarded) {
    co_await eng::WaitRealSeconds{rewardedAdSeconds};
    isRewardedAdShowing = false;
    if (outcome != RewardedAdOutcome::Watched) {
        GameConstants::ResetDeliveryRewardedInProgressStatus();
        co_return;
    }
    co_await eng::NextFrame{};  // the reward is granted in the frame after the ad closed
    if (onRewarded) onRewarded();
    GameConstants::ResetDeliveryRewardedInProgressStatus();
}

}  // namespace garmora
