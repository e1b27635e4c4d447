/*
 * Creates the long-lived analytics objects that do not exist yet. Each one is looked up before it
 * is made, so a further call adds only what is absent. The local services come before the objects
 * that use them during wake-up.
 */
#include "services/analytics/AnalyticsScene.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/LocalBackend.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/startup/ExecutionOrders.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

void EnsureAnalyticsServices(eng::Engine& e) {
    // Made in wake-up order: the services first, so the backend object and the hub find them.
    if (!eng::svc::LocalAnalytics::Instance())
        e.CreateObject("LocalAnalytics")->AddComponent<eng::svc::LocalAnalytics>()->wakeOrder = order::kAnalyticsServices;
    if (!eng::svc::LocalBackend::Instance())
        e.CreateObject("LocalBackend")->AddComponent<eng::svc::LocalBackend>()->wakeOrder = order::kAnalyticsServices;
    if (!BackendCall::Instance()) e.CreateObject("BackendCall")->AddComponent<BackendCall>();
    if (!AnalyticsManager::Instance()) e.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    // Found by a search through the engine's objects, where the checks above ask a static
    // Instance.
    if (!e.FindObjectOfType<GameEventsAnalytics>(true))
        e.CreateObject("GameEventsAnalytics")->AddComponent<GameEventsAnalytics>();
    // Called for its side effect of creating the component, whose wake-up records the main thread;
    // the returned pointer is not needed.
    AdRevenueBatchManager::Instance();
}

}  // namespace garmora
