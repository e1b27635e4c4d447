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

}  // namespace garmora
