/*
 * Passes named moments of the game on to the analytics services. Design events go to the backend
 * and to the game-analytics service, and tutorial steps additionally become a game event with the
 * step number. Ad events take a separate static path to the game-analytics service alone. A
 * service that is absent is skipped, so callers get no sign of whether an event was delivered.
 */
#include "services/analytics/AnalyticsManager.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/platform/Device.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ExecutionOrders.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

int AnalyticsManager::ExecutionOrder() const { return order::kAnalyticsServices; }

void AnalyticsManager::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (!instance_) instance_ = this;
    if (eng::svc::GameAnalytics* game = eng::svc::LocalAnalytics::Game()) game->Initialize();
}

void AnalyticsManager::OnDestroy() {
    // Only the holder clears the pointer, so destroying a later copy leaves the first one
    // reachable.
    if (instance_ == this) instance_ = nullptr;
}

void AnalyticsManager::Send_DesignEvent(const std::string& designEvent) {
    if (designEvent.empty()) return;  // a sender with no name for the moment reports nothing
    // Each receiver is tested on its own, so the absence of one does not keep the name from the
    // other.
    if (BackendCall* backend = BackendCall::Instance()) backend->Event(designEvent);
    if (eng::svc::GameAnalytics* game = eng::svc::LocalAnalytics::Game()) game->NewDesignEvent(designEvent);
}

// For the name "Shelf" the design event is "Tutorial_Shelf_Start". The step number is not part of
// that name and travels only in the game event.
void AnalyticsManager::Send_Tutorial_Start(const std::string& name, int step) {
    tutorialString = "Tutorial_" + name + "_Start";
    Send_DesignEvent(tutorialString);
    GameEventsAnalytics::Report_Tutorial(step, name, ProgressionStatus::Started);
}

void AnalyticsManager::Send_Tutorial_Complete(const std::string& name, int step) {
    tutorialString = "Tutorial_" + name + "_Complete";
    Send_DesignEvent(tutorialString);
    GameEventsAnalytics::Report_Tutorial(step, name, ProgressionStatus::Completed);
}

// ---- ad reporting

const char* AdEventActionName(AdEventAction action) {
    switch (action) {
        case AdEventAction::Show: return "Show";
        case AdEventAction::FailedShow: return "FailedShow";
        case AdEventAction::RewardReceived: return "RewardReceived";
    }
    // Reached only by a value outside the enumerators, which is reported as "Show".
    return "Show";
}

const char* AdEventTypeName(AdEventType type) {
    return type == AdEventType::Interstitial ? "Interstitial" : "RewardedVideo";
}

void AnalyticsManager::Send_AdEvent(AdEventAction action, AdEventType type, const std::string& network,
                                    const std::string& placement) {
    if (eng::svc::GameAnalytics* game = eng::svc::LocalAnalytics::Game())
        game->NewAdEvent(AdEventActionName(action), AdEventTypeName(type), network, placement);
}

// Sends one ad event followed by two design events, the last chosen by whether the device can
// reach the internet.
void AnalyticsManager::Send_InterstitialFailEvent() {
    Send_AdEvent(AdEventAction::FailedShow, AdEventType::Interstitial, "Mediation", "Interstitial_Failed");
    Send_DesignEvent("Mediation_Interstitial_Failed");
    const eng::Device* device = eng::Device::Current();
    // Without a device object the state is unknown and counts as online.
    const bool online = !device || device->internetReachable;
    Send_DesignEvent(online ? "No_Interstitial_Avaliable_Internet" : "No_Interstitial_Avaliable_No_Internet");
}

// ---- end of ad reporting

}  // namespace garmora
