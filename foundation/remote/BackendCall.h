#pragma once
// The remote-configuration and analytics-service object: a long-lived component reached through
// its static Instance, which may be absent. At wake-up it asks the backend to check its
// dependencies; once they are available it enables analytics collection and sets
// backendInitialized. Events sent before then are dropped.
//
//   wake-up: takes Instance (a later one is left out of it), survives scene loads, asks the
//            backend's dependency check (answered in a later frame on the main thread).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace eng::svc {
class LocalBackend;
}

namespace garmora {

class BackendCall : public eng::Component {
public:
    static BackendCall* Instance() { return instance_; }

    // Raised after fetched remote values were applied; subscribe when enabled, leave when disabled.
    static inline eng::StaticEvent<> onRemoteValuedFetched;
    // Remote "SpawnGiftBox": gift boxes allowed.
    static inline bool isSpawnGiftBox = false;
    // Remote "GiftBoxDelay": seconds before the first gift box.
    static inline long giftBoxSpawnDelay = 30;
    // Remote "isResetAdTimerOnReward": a rewarded show restarts the ad-break cycle with the short delay.
    static inline bool isResetAdTimerOnReward = false;
    // The level-up pop-up opens on its reward panel (remote "ShowLvlUpReward" once fetched).
    static inline bool isShowLvlUpRewardPanel = true;

    // Scene value: the backend whose dependencies are checked.
    eng::svc::LocalBackend* backend = nullptr;
    // The analytics service has started.
    bool backendInitialized = false;
    bool isDebug = false;

    // One analytics-service event of that name without parameters once the backend is
    // initialised; dropped before.
    void Event(const std::string& name);

protected:
    int ExecutionOrder() const override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDependencies(int status);
    static inline BackendCall* instance_ = nullptr;
};

}  // namespace garmora
