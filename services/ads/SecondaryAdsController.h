#pragma once
// The second ad network's adapter (no mediation): the orchestrator's fallback on every device and
// its only network on low-RAM ones. It owns one banner view, one interstitial, one rewarded ad
// and one rewarded interstitial, loads each, loads a full-screen slot again after it closes or
// fails to show, hands earned rewards to the rewarded-ad dispatcher from the next frame (one a
// frame) and reports every paid impression. Instance is taken at every wake-up.
//
//   Start   the service is initialised; when it answers: interstitial, rewarded, rewarded
//           interstitial are requested, in that order. The banner waits for the first ShowBanner.
//   Update  the reward relay.
#include <string>

#include "engine/ads/SecondaryAdNetwork.h"
#include "engine/core/Component.h"

namespace garmora {

class SecondaryAdsController : public eng::Component {
public:
    static SecondaryAdsController* Instance() { return instance_; }

    // ---- settings (assets/services/ads.json "secondary")
    std::string bannerID, interstitialID, rewardAdUnitId, rewardInterstitialAdUnitId, rectbannerID;

    // ---- state
    bool interstitialAd = false, rewardedAd = false, rewardedInterstitialAd = false;  // a stored ad
    bool bannerView = false;
    int bannerRetryAttempt = 0;  // consecutive banner load failures, at most 6
    bool giveReward = false, giveRewardInter = false;
    double revenue = 0;  // the last paid full-screen impression, in its currency
    float bannerRefreshTime = 20;
    double appOpenTimeoutHours = 4;
    // The delay of the banner's reload after its last failure (0 before any): 2 to the power of
    // the count, seconds of game time.
    float bannerReloadDelay = 0;

    void ShowBanner();
    void RequestBannerAd();
    void ReloadBannerAd();
    int GetBannerWidthDp() const;
    // The width rule by itself: 320 on a phone; on a tablet inches x 160 rounded half to even,
    // when above 320.
    static int BannerWidthDp(bool tablet, float inches);
    void HideBannerAd();
    void DestroyBannerAd();

    bool ShowInterstitialAd();
    void RequestAndLoadInterstitialAd();
    bool IsInterstitialAvailable() const;
    void DestroyInterstitialAd();

    // Asked whether an ad is loaded when none can show: a load is requested and the answer is false.
    bool isRewardedAdLoaded();
    bool isRewardedIntLoaded();
    bool ShowRewardAd();
    bool ShowRewardedInterstitialAd();
    // A poll's load keeps the delivery-reward flags; a load after a close or failure clears them.
    void RequestAndLoadRewardedAd(bool clearDeliveryFlags = true);
    void RequestAndLoadRewardedInterstitialAd(bool clearDeliveryFlags = true);

    void RewardSuccess();
    void OpenAdInspector();
    bool isRamAvailable() const { return true; }
    void PrintStatus() const {}

    // Paid impressions (also reached by tests through the local network).
    void OnBannerPaid(const eng::ads::AdValue& value);
    void OnFullScreenPaid(eng::ads::SecondaryFormat format, const eng::ads::AdValue& value);

    // micros / 1,000,000 in single precision, then widened.
    static double ValueOf(long long micros) { return static_cast<double>(static_cast<float>(micros) / 1000000.f); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void LoadFullScreen(eng::ads::SecondaryFormat format);
    // After a close or a failed show: the slot is empty and its load requested again.
    void LoadAgain(eng::ads::SecondaryFormat format);
    bool& Stored(eng::ads::SecondaryFormat format);
    const std::string& UnitOf(eng::ads::SecondaryFormat format) const;
    static inline SecondaryAdsController* instance_ = nullptr;
};

}  // namespace garmora
