#pragma once
// Starts app-open ads and decides at every focus regain whether one shows; a long-lived service
// object reached through instance() (a second one destroys its own object at wake-up).
//
//   Start   unless showAppOpenAd is 0: the second network is initialised, then the first load.
//   focus   OnAppFocus: the decision below. Update: the manager's retry when it is due.
#include "engine/core/Component.h"

namespace garmora {

class AppOpenAdManager;

class AppOpenAdLauncher : public eng::Component {
public:
    static AppOpenAdLauncher* instance() { return instance_; }

    AppOpenAdManager* appOpenAdManager = nullptr;
    bool cancelNextAppOpen = false;  // the next focus change is skipped

    // The gameplay start after the splash: the next focus event is skipped, and the launch's show
    // when it has not been offered yet.
    void CancelNextAppOpen();
    // A focus change of the app. At every gain the full-screen flag is cleared; then, in order:
    // a cancelled event stops here; only a gain with app-open ads on goes on; the consent form
    // shown this run is forgotten once without an ad; nothing before the privacy policy was
    // accepted; a full-screen ad or dialog just shown means no ad; otherwise the ad if one is
    // loaded (a load when none is).
    void OnAppFocus(bool focused);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override { OnAppFocus(focused); }
    void OnDestroy() override;

private:
    static inline AppOpenAdLauncher* instance_ = nullptr;
};

}  // namespace garmora
