#pragma once
// The internet gate: when remote configuration asks for it ("netPanelFetched" 1) it checks the
// device's reachability on real time (first after waitTimeFirst, then every waitTime) and, while
// offline, stops game time and shows the no-internet panel until a retry finds the connection.
// A successful check gives game time back only when the gate itself stopped it (and the policy
// was accepted), so another stop (the forced-update panel) holds.
//
//   wake-up: takes Instance, survives scene loads.
//   enable / disable: follows BackendCall::onRemoteValuedFetched.
//   update: subscribes again when a gameplay scene's build cleared the static events.
//   start: the first reachability, "Internet_Connected_OnStart"; StartCheckingInternet after 4
//          game seconds.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace garmora {

enum class InternetConnection { Connected = 0, NotConnected = 1 };

class CheckInternet : public eng::Component {
public:
    static CheckInternet* Instance() { return instance_; }

    eng::GameObject* PanelToShow = nullptr;
    InternetConnection CurrentConnection = InternetConnection::Connected;
    float waitTimeFirst = 2;
    float waitTime = 2;
    bool retryClicked = false;
    bool Running = false;
    int wakeOrder = 0;
    int ExecutionOrder() const override { return wakeOrder; }

    void StartCheckingInternet();
    void Retry();
    bool IsNetConnected() const { return CurrentConnection == InternetConnection::Connected; }
    void StopCheckingInternet();
    static eng::Routine WaitForRealSeconds(float seconds);

    // For the snapshot: "idle", "checking" or "offline".
    const char* StateName() const;
    // The device reports any reachability.
    bool Reachable() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    eng::Routine CheckLoop(bool first);
    void SendDesignEvent(const char* name);
    bool stoppedTime_ = false;  // the gate set time scale 0
    static inline CheckInternet* instance_ = nullptr;
};

}  // namespace garmora
