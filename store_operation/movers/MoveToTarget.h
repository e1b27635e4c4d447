#pragma once
// Walks a customer's navigation agent to one target that may move (a buy position, a queue slot,
// a waiting spot), following it until it has arrived, waits `delay` game seconds and raises
// OnReachEnd once. When the target is destroyed on the way, a customer leaves the shop (once
// per enable) and the mover goes idle.
//   start: takes the agent of its object.   enable: clears leaveOnce.   update: walks (while TriggerMove).
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class NavMeshAgent;
}

namespace garmora {

class CustomerController;

class MoveToTarget : public eng::Component {
public:
    eng::Ref<eng::GameObject> Target;
    float delay = 0;  // template: seconds at the target before the callback
    eng::NavMeshAgent* agent = nullptr;
    double switchTime = std::numeric_limits<double>::infinity();
    bool TriggerMove = false;
    eng::Event<> OnReachEnd;
    bool leaveOnce = false;
    bool isCustomer = false;
    eng::Ref<CustomerController> customerController;

    void MoveToThisTarget(eng::GameObject* target, bool isCustomer, CustomerController* customer);
    // Stops the agent, ends the walk and raises OnReachEnd.
    void Stop();
    // Idle, with every end handler removed.
    void ResetIt();

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    eng::Vec3 asked_{0.f};  // the target position last asked of the agent
};

}  // namespace garmora
