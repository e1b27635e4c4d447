#pragma once
// The ad orchestrator: a long-lived service object of the splash scene, reached through
// Instance() (absent in scenes started without it; callers test it).
//
//   Awake  claims Instance (a later duplicate is discarded) and sets game time to normal speed.
//   Start  holds ads back (GameConstants::tutAdLimit) while the tutorial is not completed.
#include "engine/core/Component.h"

namespace garmora {

class AdsManager : public eng::Component {
public:
    static AdsManager* Instance() { return instance_; }

    bool isBannerPresent = false;     // the banner is meant to be on screen
    bool isAppOpenAdShowing = false;  // an app-open ad covers the screen
    int bannerShows = 0;              // banner show requests made to the ad network

    // Unless an app-open ad is showing: marks the banner present and shows it.
    void ShowBanner();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline AdsManager* instance_ = nullptr;
};

}  // namespace garmora
