#pragma once
// The backend's local stand-in: the check of its platform dependencies answers "Available" on
// the main thread once `backendSeconds` real seconds have passed since it was asked.
//
//   wake-up: takes Instance, survives scene loads.
//   update: answers a pending check when its time has come.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng::svc {

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableOther = 2 };
const char* DependencyStatusName(DependencyStatus status);

class LocalBackend : public Component {
public:
    static LocalBackend* Instance() { return instance_; }
    // Template value: real seconds the dependency check takes.
    float backendSeconds = 1.f;
    // What the check answers (tests set another status).
    DependencyStatus answer = DependencyStatus::Available;
    int wakeOrder = 0;
    int ExecutionOrder() const override { return wakeOrder; }

    using Answer = std::function<void(DependencyStatus)>;
    // Asks for the check; `done` runs in a later frame.
    void CheckAndFixDependencies(Answer done);
    bool checkPending() const { return !pending_.empty(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Pending {
        double at;
        Answer done;
    };
    std::vector<Pending> pending_;
    static inline LocalBackend* instance_ = nullptr;
};

}  // namespace eng::svc
