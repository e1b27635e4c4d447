/*
 * Runs the reachability check as one coroutine and turns its result into game time, panel and
 * analytics events. Start and each arrival of remote values go through StartCheckingInternet,
 * which replaces the loop in progress. An online pass keeps the loop going, while an offline pass
 * ends it and leaves the panel up until Retry or StartCheckingInternet begins another. Running
 * tells these entry points and StateName whether a loop is active.
 */
#include "foundation/startup/CheckInternet.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

void CheckInternet::Awake() { ClaimInstance(instance_, this); }

void CheckInternet::OnDestroy() { ReleaseInstance(instance_, this); }

void CheckInternet::OnEnable() {
    BackendCall::onRemoteValuedFetched.Subscribe(this, [this] { StartCheckingInternet(); });
}

void CheckInternet::Update() {
    if (!BackendCall::onRemoteValuedFetched.HasSubscriber(this)) OnEnable();
}

void CheckInternet::OnDisable() { BackendCall::onRemoteValuedFetched.Unsubscribe(this); }

// Without a device module the answer is yes, so the gate does not stop the game for lack of
// information.
bool CheckInternet::Reachable() const {
    const eng::Device* device = engine().GetModule<eng::Device>();
    return !device || device->internetReachable;
}

void CheckInternet::SendDesignEvent(const char* name) {
    if (AnalyticsManager* hub = AnalyticsManager::Instance()) hub->Send_DesignEvent(name);
}

void CheckInternet::Start() {
    CurrentConnection = Reachable() ? InternetConnection::Connected : InternetConnection::NotConnected;
    if (CurrentConnection == InternetConnection::Connected) SendDesignEvent("Internet_Connected_OnStart");
    Invoke("StartCheckingInternet", 4, [this] { StartCheckingInternet(); });
}

void CheckInternet::StartCheckingInternet() {
    // Stopping first keeps two loops from running side by side. When the remote setting is not 1,
    // the call ends any current check and starts none.
    StopCheckingInternet();
    if (PrefsManager::lastNetPanelFetchedValue() == 1) StartCoroutine(CheckLoop(true));
}

void CheckInternet::StopCheckingInternet() {
    StopAllCoroutines();
    Running = false;
}

void CheckInternet::Retry() {
    if (Running) return;
    retryClicked = true;
    // CheckLoop(false) waits for waitTime, so the answer to a click comes after 0.1 s. A pass that
    // finds the connection sets the wait back to 10.
    waitTime = 0.1f;
    StartCoroutine(CheckLoop(false));
}

eng::Routine CheckInternet::WaitForRealSeconds(float seconds) {
    // Time since start-up, whatever the game's time scale.
    const double until = eng::Engine::Current().time().unscaledTimeAsDouble + seconds;
    while (eng::Engine::Current().time().unscaledTimeAsDouble + 1e-9 < until) co_await eng::NextFrame{};
}

eng::Routine CheckInternet::CheckLoop(bool first) {
    for (;;) {
        Running = true;
        // This wait must run on unscaled time: a retry starts with the time scale at 0, where a
        // wait in game time would not end.
        co_await WaitForRealSeconds(first ? waitTimeFirst : waitTime);
        first = false;
        if (Reachable()) {
            if (PanelToShow) PanelToShow->SetActive(false);
            // If the policy is not accepted yet, stoppedTime_ stays set and a later online pass
            // gives the time back.
            if (stoppedTime_ && eng::Prefs().GetInt(GameConstants::PolicyShown, 0) == 1) {
                engine().time().timeScale = 1;
                stoppedTime_ = false;
            }
            waitTime = 10;
            CurrentConnection = InternetConnection::Connected;
            if (retryClicked) {
                retryClicked = false;
                if (AdsManager* ads = AdsManager::Instance()) ads->TriggerAdBreakAds(false);
                SendDesignEvent("Internet_Connected_OnRetry");
            }
            continue;
        }
        engine().time().timeScale = 0;
        stoppedTime_ = true;
        if (PanelToShow) PanelToShow->SetActive(true);
        CurrentConnection = InternetConnection::NotConnected;
        retryClicked = false;
        // Cleared before the coroutine ends, because Retry ignores clicks while Running is true.
        Running = false;
        SendDesignEvent("Internet_Not_Connected");
        co_return;
    }
}

const char* CheckInternet::StateName() const {
    // Tested before the panel, which is still visible during a retry: that state reads "checking",
    // not "offline".
    if (Running) return "checking";
    if (PanelToShow && PanelToShow->activeSelf()) return "offline";
    return "idle";
}

}  // namespace garmora
