#include "foundation/remote/BackendCall.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/LocalBackend.h"
#include "foundation/startup/ExecutionOrders.h"

namespace garmora {

int BackendCall::ExecutionOrder() const { return order::kAnalyticsServices; }

void BackendCall::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    if (!instance_) instance_ = this;
    // The engine's log stays on: save failures and content faults must still reach the player's
    // report, so only this object's own lines sit behind isDebug.
    if (!backend) backend = eng::svc::LocalBackend::Instance();
    if (!backend) {
        GM_WARN("BackendCall: no backend to start");
        return;
    }
    eng::Ref<BackendCall> self(this);
    backend->CheckAndFixDependencies([self](eng::svc::DependencyStatus status) {
        if (BackendCall* b = self.Get()) b->OnDependencies(static_cast<int>(status));
    });
}

void BackendCall::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void BackendCall::OnDependencies(int status) {
    const auto s = static_cast<eng::svc::DependencyStatus>(status);
    if (s != eng::svc::DependencyStatus::Available) {
        GM_ERROR("Could not resolve all backend dependencies: ", eng::svc::DependencyStatusName(s));
        return;
    }
    if (eng::svc::BackendAnalytics* analytics = eng::svc::LocalAnalytics::Backend()) {
        analytics->SetAnalyticsCollectionEnabled(true);
        analytics->SetUserProperty("sign_up_method", "Google");
    }
    backendInitialized = true;
}

void BackendCall::Event(const std::string& name) {
    if (!backendInitialized) return;
    if (eng::svc::BackendAnalytics* analytics = eng::svc::LocalAnalytics::Backend()) analytics->LogEvent(name, {});
}

}  // namespace garmora
