#include "services/analytics/AnalyticsManager.h"

#include "engine/core/Singleton.h"
#include "engine/platform/Device.h"
#include "services/analytics/AnalyticsOutbox.h"

namespace garmora {

void AnalyticsManager::Awake() { eng::ClaimInstance(instance_, this); }

void AnalyticsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

void AnalyticsManager::Send_DesignEvent(const std::string& designEvent) {
    if (designEvent.empty()) return;
    AnalyticsOutbox::Send({"GameEvents", "Design", {{"eventId", designEvent}}, {}});
}

void AnalyticsManager::Send_Tutorial_Start(const std::string& name, int /*step*/) {
    Send_DesignEvent("Tutorial_" + name + "_Start");
}

void AnalyticsManager::Send_Tutorial_Complete(const std::string& name, int /*step*/) {
    Send_DesignEvent("Tutorial_" + name + "_Complete");
}

// ---- ad reporting

const char* AdEventActionName(AdEventAction action) {
    switch (action) {
        case AdEventAction::Show: return "Show";
        case AdEventAction::FailedShow: return "FailedShow";
        case AdEventAction::RewardReceived: return "RewardReceived";
    }
    return "Show";
}

const char* AdEventTypeName(AdEventType type) {
    return type == AdEventType::Interstitial ? "Interstitial" : "RewardedVideo";
}

void AnalyticsManager::Send_AdEvent(AdEventAction action, AdEventType type, const std::string& network,
                                    const std::string& placement) {
    AnalyticsOutbox::Send({"GameEvents",
                           "Ad",
                           {{"action", AdEventActionName(action)},
                            {"type", AdEventTypeName(type)},
                            {"network", network},
                            {"placement", placement}},
                           {}});
}

void AnalyticsManager::Send_InterstitialFailEvent() {
    Send_AdEvent(AdEventAction::FailedShow, AdEventType::Interstitial, "Mediation", "Interstitial_Failed");
    Send_DesignEvent("Mediation_Interstitial_Failed");
    const eng::Device* device = eng::Device::Current();
    const bool online = !device || device->internetReachable;
    Send_DesignEvent(online ? "No_Interstitial_Avaliable_Internet" : "No_Interstitial_Avaliable_No_Internet");
}

// ---- end of ad reporting

}  // namespace garmora
