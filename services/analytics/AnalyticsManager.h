#pragma once
// The design-event hub: a long-lived component (made by the splash scene) reached through its
// static Instance, which may be absent; callers test it first.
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

    // Sends the name as a design event to the game-analytics service. Returns at once.
    void Send_DesignEvent(const std::string& designEvent);
    // A tutorial step begins: "Tutorial_" + name + "_Start".
    void Send_Tutorial_Start(const std::string& name, int step);
    // A tutorial step is done: "Tutorial_" + name + "_Complete".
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
    void Awake() override;
    void OnDestroy() override;

private:
    static inline AnalyticsManager* instance_ = nullptr;
};

}  // namespace garmora
