#include "engine/services/LocalBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"

namespace eng::svc {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void LocalBackend::Awake() { ClaimInstance(instance_, this); }

void LocalBackend::OnDestroy() { ReleaseInstance(instance_, this); }

void LocalBackend::CheckAndFixDependencies(Answer done) {
    pending_.push_back({engine().time().unscaledTimeAsDouble + backendSeconds, std::move(done)});
}

void LocalBackend::Update() {
    if (pending_.empty()) return;
    const double now = engine().time().unscaledTimeAsDouble;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due)
        if (p.done) p.done(answer);
}

}  // namespace eng::svc
