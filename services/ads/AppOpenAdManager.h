#pragma once
// The app-open ad of the second network: a plain singleton (not a component) made on first use.
// It loads the ad, retries a failed load after 2, 4, 8 ... real seconds while the internet gate
// reports a connection, shows it (the banner hidden meanwhile, back at its dismissal), loads the
// next after each show and reports its paid impressions. The first ad loaded in a run is offered
// as soon as it has loaded; later ones wait for a focus regain (AppOpenAdLauncher). None shows
// before the privacy policy was accepted.
#include <string>

#include "engine/ads/SecondaryAdNetwork.h"

namespace garmora {

class AppOpenAdManager {
public:
    static AppOpenAdManager& Instance();
    // A new run (tests, the statics' reset): the next Instance() is a fresh one.
    static void Reset();

    std::string adUnitId;  // setting (assets/services/ads.json "appOpen")
    bool ad = false;       // an ad is stored
    bool isShowingAd = false;
    bool isRequesting = false;
    bool isFirstShow = false;
    int appopenRetryAttempt = 0;
    double retryDelay = 0;
    bool cancelShow = false;
    double retryDueAt = -1;  // real seconds at which the waiting retry loads, -1: none waits

    void LoadAOA();
    void ShowAdIfAvailable();
    void CancelShow() { cancelShow = true; }
    bool IsAdAvailable() const { return ad; }
    void DestroyAppOpenAd();
    // Runs the retry that is due (the launcher calls it each frame with the real time).
    void Tick(double realNow);

    void OnPaid(const eng::ads::AdValue& value);

private:
    eng::ads::SecondaryCallbacks Callbacks();
    // The ad is gone (dismissed, or it failed to show): the flags cleared, the next one loaded,
    // the banner back.
    void EndShow();
    static bool Enabled();
};

}  // namespace garmora
