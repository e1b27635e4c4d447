#pragma once
// Shows an app-open ad when the app regains focus; a long-lived service object of the splash
// scene reached through instance().
#include "engine/core/Component.h"

namespace garmora {

class AppOpenAdLauncher : public eng::Component {
public:
    static AppOpenAdLauncher* instance() { return instance_; }

    bool skipNextAppOpen = false;  // the next app-open ad on regaining focus is skipped

    // Skips the next app-open ad (after the splash, the player has just seen a loading screen).
    void CancelNextAppOpen();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline AppOpenAdLauncher* instance_ = nullptr;
};

}  // namespace garmora
