#include "services/ads/AppOpenAdLauncher.h"

#include "engine/ads/SecondaryAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AppOpenAdManager.h"

namespace garmora {

void AppOpenAdLauncher::Awake() {
    if (instance_ && instance_ != this) {
        GM_WARN("duplicate AppOpenAdLauncher on '", gameObject()->name(), "' destroys its object");
        engine().Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine().DontDestroyOnLoad(gameObject());
    appOpenAdManager = &AppOpenAdManager::Instance();
}

void AppOpenAdLauncher::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void AppOpenAdLauncher::Start() {
    if (instance_ != this || PrefsManager::showAppOpenAd() == 0) return;
    eng::ads::SecondaryAdNetwork* network = eng::ads::SecondaryAdNetwork::Current();
    if (!network) return;
    network->Initialize([] { AppOpenAdManager::Instance().LoadAOA(); });
}

void AppOpenAdLauncher::Update() {
    if (instance_ == this && appOpenAdManager) appOpenAdManager->Tick(engine().time().unscaledTimeAsDouble);
}

void AppOpenAdLauncher::CancelNextAppOpen() {
    cancelNextAppOpen = true;
    // Only the launch's show is to be skipped: once it was offered (over the loading screen, or
    // held back by the privacy panel) a cancel would eat the first regain's ad instead.
    AppOpenAdManager& manager = AppOpenAdManager::Instance();
    if (!manager.isFirstShow) manager.cancelShow = true;
}

void AppOpenAdLauncher::OnAppFocus(bool focused) {
    // Whatever follows, a focus gain ends what a full-screen ad or dialog held back.
    const bool fullScreenJustShown = focused && AdsManager::isInterstitialAdPresent;
    if (focused) AdsManager::isInterstitialAdPresent = false;
    if (cancelNextAppOpen) {
        cancelNextAppOpen = false;
        return;
    }
    if (!focused || PrefsManager::showAppOpenAd() == 0) return;
    if (GameConstants::isConsentShown) {
        GameConstants::isConsentShown = false;
        return;
    }
    if (eng::Prefs().GetInt(GameConstants::PolicyShown, 0) == 0) return;
    if (fullScreenJustShown) return;
    AppOpenAdManager::Instance().ShowAdIfAvailable();
}

}  // namespace garmora
