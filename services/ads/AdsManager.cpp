#include "services/ads/AdsManager.h"

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"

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

}  // namespace garmora
