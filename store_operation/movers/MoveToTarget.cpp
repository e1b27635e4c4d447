/*
 * MoveToThisTarget sends the agent off, and the update follows the target, waits and calls Stop,
 * which raises the event. TriggerMove gates the update, and switchTime is infinite unless the wait
 * at the target is running. A walk whose target disappears ends without raising OnReachEnd.
 */
#include "store_operation/movers/MoveToTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/movers/AgentSteps.h"

namespace garmora {

void MoveToTarget::Start() { agent = GetComponent<eng::NavMeshAgent>(); }

void MoveToTarget::OnEnable() { leaveOnce = false; }

void MoveToTarget::MoveToThisTarget(eng::GameObject* target, bool customer, CustomerController* controller) {
    switchTime = std::numeric_limits<double>::infinity();
    // Fetched here as well as in Start, so a walk asked for before Start has run already has its
    // agent.
    agent = GetComponent<eng::NavMeshAgent>();
    ReleaseAgent(agent);
    Target = target;
    TriggerMove = true;
    if (agent && target) {
        asked_ = target->transform()->position();
        agent->SetDestination(asked_);
    }
    customerController = controller;
    isCustomer = customer;
}

void MoveToTarget::Stop() {
    StopAgent(agent);
    TriggerMove = false;  // idle before the callback: it is raised once per walk
    switchTime = std::numeric_limits<double>::infinity();
    OnReachEnd.Invoke();
}

void MoveToTarget::ResetIt() {
    TriggerMove = false;
    StopAgent(agent);
    OnReachEnd.Clear();
    switchTime = std::numeric_limits<double>::infinity();
}

void MoveToTarget::Update() {
    if (!TriggerMove) return;
    eng::GameObject* target = Target.Get();
    if (!target) {
        // Cleared before the customer is told, so a new walk begun from that call would not be
        // switched off again here.
        TriggerMove = false;
        StopAgent(agent);
        CustomerController* customer = customerController.Get();
        if (isCustomer && customer && !leaveOnce) {
            // Set before the call, so a second target lost during the same enable only stops the
            // walker and logs.
            leaveOnce = true;
            customer->LeaveShop_FurnitureSold();
        } else {
            GM_DEBUG("walker ", gameObject()->name(), ": its target is gone; it stops");
        }
        return;
    }
    if (!agent) return;
    // Followed as it moves; asked again only when it has moved, so the agent's path can settle.
    const eng::Vec3 at = target->transform()->position();
    // Measured from the position last asked for, so slow drift adds up: with steps of 4 mm, the
    // third (12 mm) asks for a new path.
    if (glm::distance(at, asked_) > 0.01f) {
        asked_ = at;
        agent->SetDestination(at);
    }
    const double now = engine().time().timeAsDouble;
    // The wait is set once and not restarted on later frames. With a delay of 0, the test below
    // passes in the same frame.
    if (ReachedEnd(*agent) && switchTime == std::numeric_limits<double>::infinity()) switchTime = now + delay;
    if (now >= switchTime) {
        switchTime = std::numeric_limits<double>::infinity();
        Stop();
    }
}

}  // namespace garmora
