#include "services/analytics/AnalyticsManager.h"

#include "engine/core/Singleton.h"
#include "services/analytics/AnalyticsOutbox.h"

namespace garmora {

void AnalyticsManager::Awake() { eng::ClaimInstance(instance_, this); }

void AnalyticsManager::OnDestroy() { eng::ReleaseInstance(instance_, this); }

void AnalyticsManager::Send_DesignEvent(const std::string& designEvent) {
    if (designEvent.empty()) return;
    AnalyticsOutbox::Send({"GameEvents", "Design", {{"eventId", designEvent}}, {}});
}

void AnalyticsManager::Send_Tutorial_Complete(const std::string& name, int /*step*/) {
    Send_DesignEvent("Tutorial_" + name + "_Complete");
}

}  // namespace garmora
