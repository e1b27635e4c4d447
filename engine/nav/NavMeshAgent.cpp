/*
 * Walks an agent along a list of corners. Asking for a destination only stores the point and
 * raises flags; the path itself comes from the navigation module, which fills the corners in
 * later. Until then Advance holds the agent still and the remaining distance is infinite, so the
 * old corners are not taken for the new route. Enabling and disabling bracket the time in which
 * the agent is registered with the module.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"

namespace eng {

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// How far from the mesh a destination or warp point may be.
constexpr float kSnapDistance = 2.f;
}  // namespace

void NavMeshAgent::OnEnable() {
    module_ = NavMeshModule::Current();
    if (!module_) {
        GM_WARN("navigation: no navigation module for the agent on ", gameObject()->name());
        return;
    }
    module_->Add(this);
}

void NavMeshAgent::OnDisable() {
    if (module_) module_->Remove(this);
    module_ = nullptr;
    velocity_ = Vec3(0.f);
}

bool NavMeshAgent::isOnNavMesh() const {
    return module_ && module_->SamplePosition(transform()->position(), nullptr, kSnapDistance);
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!Finite(target)) {
        GM_WARN("navigation: ", gameObject()->name(), " was given a destination that is not a point");
        return false;
    }
    if (!module_ || !module_->built()) {
        GM_WARN("navigation: ", gameObject()->name(), " has no navigation mesh to walk on");
        return false;
    }
    // The old corners are not cleared here, so hasPath can stay true during the wait; pending_ is
    // what keeps Advance from walking them.
    destination_ = target;
    wantsPath_ = true;
    pending_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (pending_) return std::numeric_limits<float>::infinity();
    float d = 0;
    Vec3 at = transform()->position();
    for (const Vec3& c : corners_) {
        d += glm::distance(at, c);
        at = c;
    }
    return d;
}

bool NavMeshAgent::Warp(const Vec3& position) {
    Vec3 on;
    if (!Finite(position) || !module_ || !module_->SamplePosition(position, &on, kSnapDistance)) {
        GM_WARN("navigation: ", gameObject()->name(), " cannot be placed off the navigation mesh");
        return false;
    }
    transform()->setPosition(on);
    ResetPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    pending_ = false;
    wantsPath_ = false;
    complete_ = false;
    velocity_ = Vec3(0.f);
}

void NavMeshAgent::Advance(float dt) {
    velocity_ = Vec3(0.f);
    // Written as negated comparisons so that a NaN is turned away too. A positive dt is also
    // needed for the division that gives the velocity.
    if (isStopped || pending_ || corners_.empty() || !(dt > 0) || !(speed > 0)) return;
    Transform* t = transform();
    Vec3 at = t->position();
    const Vec3 start = at;
    // Walk up to speed x dt along the corners, and no closer to the end than the stopping distance.
    float budget = speed * dt;
    const float toStop = remainingDistance() - stoppingDistance;
    if (toStop <= 0) {
        return;
    }
    budget = std::min(budget, toStop);
    // One step may pass several corners: with speed 3.5 and dt 0.02 the budget is 0.07, so a
    // corner 0.05 away is reached and dropped, and the last 0.02 goes towards the next.
    while (budget > 0 && !corners_.empty()) {
        const Vec3 next = corners_.front();
        const float d = glm::distance(at, next);
        if (d <= budget) {
            at = next;
            budget -= d;
            corners_.erase(corners_.begin());
        } else {
            at += (next - at) * (budget / d);
            budget = 0;
        }
    }
    t->setPosition(at);
    velocity_ = (at - start) / dt;
    // Reached only by using up the last corner; an agent held back by its stopping distance keeps
    // that corner and wantsPath_.
    if (corners_.empty()) wantsPath_ = false;
    // Height is left out so that a slope does not tilt the agent, and the length test keeps
    // normalize from a zero vector.
    Vec3 flat{velocity_.x, 0.f, velocity_.z};
    if (updateRotation && glm::length(flat) > 1e-4f)
        t->setRotation(RotateTowards(t->rotation(), LookRotation(glm::normalize(flat)), angularSpeed * dt));
}

}  // namespace eng
