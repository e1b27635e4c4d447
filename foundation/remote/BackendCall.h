#pragma once
// The remote-configuration and analytics-service object: a long-lived component reached through
// its static Instance, which may be absent. At wake-up it asks the backend to check its
// dependencies; once they are available it enables analytics collection, sets the sign-up user
// property and backendInitialized, registers the remote defaults, fetches and activates the
// server's values and applies them (GetRemoteData): into static fields, the ad orchestrator and
// preferences, in a fixed order, then raises onRemoteValuedFetched (at most once a launch).
// A failed or pending fetch applies nothing. Events sent before the start are dropped.
//
//   wake-up: takes Instance (a later one is left out of it), survives scene loads, asks the
//            backend's dependency check (answered in a later frame on the main thread).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/services/RemoteConfig.h"

namespace eng::svc {
class RemoteBackendOptions;
}

namespace garmora {

class BackendCall : public eng::Component {
public:
    static BackendCall* Instance() { return instance_; }

    // Raised after fetched remote values were applied; subscribe when enabled, leave when disabled.
    static inline eng::StaticEvent<> onRemoteValuedFetched;
    // Remote "SpawnGiftBox": gift boxes allowed.
    static inline bool isSpawnGiftBox = true;
    // Remote "GiftBoxDelay": seconds before the first gift box.
    static inline std::int64_t giftBoxSpawnDelay = 30;
    // Remote "isResetAdTimerOnReward": a rewarded show restarts the ad-break cycle with the short delay.
    static inline bool isResetAdTimerOnReward = false;
    // The level-up pop-up opens on its reward panel (remote "ShowLvlUpReward" once fetched).
    static inline bool isShowLvlUpRewardPanel = true;

    // The remote keys' registered defaults, in registration order.
    static const eng::svc::RemoteDefaults& RemoteDefaults();
    // The remote key a preference mirrors and the value it serves for the stored number
    // ("isOpenShopBtn" 1 -> "isOpenShopBtnON" true); false for a key that mirrors none.
    static bool RemoteValueOfPref(const std::string& prefKey, long long stored, std::string& remoteKey,
                                  nlohmann::json& value);
    // A preference the run sets (KEY=VALUE) is what the local server serves for the key it
    // mirrors, so the fetch keeps the run's choice.
    static void ServeRunPreferences(eng::svc::RemoteBackendOptions& backend, const std::vector<std::string>& prefs);
    // The errors of a remote-values file (one flat object of known types), for the start-up check.
    static std::vector<std::string> RemoteValuesErrors(const std::filesystem::path& file);

    // Scene value: the backend (the local stand-in's Instance when none is set).
    eng::svc::RemoteConfigService* backend = nullptr;
    // The analytics service has started.
    bool backendInitialized = false;
    bool isDebug = false;

    // Where the launch stands, for the snapshot: "waiting", "unavailable", "fetching", "success",
    // "throttled", "failed", "pending".
    const std::string& fetchState() const { return fetchState_; }
    // The fetched values were applied this launch.
    bool applied() const { return applied_; }

    // One analytics-service event of that name without parameters once the backend is
    // initialised; dropped before.
    void Event(const std::string& name);
    // '1' grants the four consent types, anything else denies them; handed to the consent mode.
    void SendBackendConsentDetail(char c);
    // Applies the active remote values (steps 1 to 32).
    void GetRemoteData();

protected:
    int ExecutionOrder() const override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDependencies(eng::svc::DependencyStatus status);
    void OnFetched();
    static inline BackendCall* instance_ = nullptr;
    std::string fetchState_ = "waiting";
    bool applied_ = false;
};

}  // namespace garmora
