#pragma once
// The design-event hub: every subsystem reports a named moment through it, and it forwards the
// name to the backend's analytics service (dropped until the backend is initialised) and to the
// game-analytics service. A long-lived component (made by the first scene that needs it) reached
// through its static Instance, which may be absent; callers test it first.
//
//   wake-up: takes Instance when it is empty (a later one is left out), survives scene loads,
//            initialises the game-analytics service.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

// ---- ad reporting (used by the ad orchestrator and the rewarded-ad dispatcher)
enum class AdEventAction { Show, FailedShow, RewardReceived };
enum class AdEventType { Interstitial, RewardedVideo };
const char* AdEventActionName(AdEventAction action);
const char* AdEventTypeName(AdEventType type);
// ---- end of ad reporting

class AnalyticsManager : public eng::Component {
public:
    static AnalyticsManager* Instance() { return instance_; }

    // The last tutorial event name built.
    std::string tutorialString;

    // The name as a design event to both services. Returns at once.
    void Send_DesignEvent(const std::string& designEvent);
    // "Tutorial_" + name + "_Start" to both services, then the "Tutorial" game event (Started).
    void Send_Tutorial_Start(const std::string& name, int step);
    // "Tutorial_" + name + "_Complete" to both services, then the "Tutorial" game event (Completed).
    void Send_Tutorial_Complete(const std::string& name, int step);
    // ---- ad reporting
    // The game-analytics service's ad event: action, ad type, network label, placement.
    static void Send_AdEvent(AdEventAction action, AdEventType type, const std::string& network,
                             const std::string& placement);
    // No interstitial was shown: the failed-show ad event, then "Mediation_Interstitial_Failed"
    // and "No_Interstitial_Avaliable_Internet" or "..._No_Internet" by the device's reachability.
    void Send_InterstitialFailEvent();
    // ---- end of ad reporting

protected:
    int ExecutionOrder() const override;
    void Awake() override;
    void OnDestroy() override;

private:
    static inline AnalyticsManager* instance_ = nullptr;
};

}  // namespace garmora
