/*
 * Connects colliders and rigid bodies to the physics module and, through their bindings, to
 * Bullet. OnEnable joins the current engine's module, and setters then report changes to that
 * module, which picks them up at a later sync. Velocities and forces act on the Bullet body
 * directly, while move targets wait in the binding. Without a binding, calls fall back on the
 * component's own fields or its transform. Vectors and rotations that are not finite are refused
 * with a warning before they can reach the simulation.
 */
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using namespace detail;

// ---------------------------------------------------------------- components

Collider::Collider(ColliderShape shape) : shape_(shape) {}
// Defaulted here because unique_ptr needs the complete ColliderBinding to delete it, and the
// public header only declares it.
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    // Once bound, the body resolved by the module is the answer; until then the parents are
    // searched.
    if (binding_ && binding_->bound) return binding_->attached;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::SettingsChanged() {
    if (binding_ && binding_->module) binding_->module->NoteChanged(this);
}
void Rigidbody::SettingsChanged() {
    if (binding_ && binding_->module) binding_->module->NoteChanged(this);
}

void Collider::OnEnable() {
    if (PhysicsModule* m = CurrentModule()) m->Add(this);
}
void Collider::OnDisable() {
    // Leaves through the module it joined, which need not be the current one by now.
    if (binding_ && binding_->module) binding_->module->Remove(this);
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    if (PhysicsModule* m = CurrentModule()) m->Add(this);
}
void Rigidbody::OnDisable() {
    if (binding_ && binding_->module) binding_->module->Remove(this);
}

Vec3 Rigidbody::velocity() const { return binding_ ? FromBt(binding_->body->getLinearVelocity()) : velocity_; }
void Rigidbody::setVelocity(const Vec3& v) {
    if (!Finite(v)) {
        GM_WARN("physics: velocity of ", name(), " must be finite");
        return;
    }
    velocity_ = v;
    // A kinematic body only records the value; Bullet is not told.
    if (!binding_ || isKinematic_) return;
    binding_->body->setLinearVelocity(ToBt(v));
    // Setting zero does not wake a sleeping body.
    if (glm::length(v) > 0) binding_->body->activate(true);
}
Vec3 Rigidbody::angularVelocity() const {
    return binding_ ? FromBt(binding_->body->getAngularVelocity()) : angularVelocity_;
}
void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!Finite(w)) {
        GM_WARN("physics: angular velocity of ", name(), " must be finite");
        return;
    }
    angularVelocity_ = w;
    if (!binding_ || isKinematic_) return;
    binding_->body->setAngularVelocity(ToBt(w));
    if (glm::length(w) > 0) binding_->body->activate(true);
}
Vec3 Rigidbody::position() const {
    // Bullet's pose, so a transform moved since the last sync does not show here yet.
    return binding_ ? FromBt(binding_->body->getWorldTransform().getOrigin()) : transform()->position();
}
Quat Rigidbody::rotation() const {
    return binding_ ? FromBt(binding_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vec3 at = position();
    const float distance = glm::length(at - centre);
    if (radius > 0 && distance > radius) return;
    // Lowering the centre tilts the push upwards, while falloff still uses the true distance. With
    // force 10, radius 6, modifier 3, centre at the origin and the body at (3,0,0): falloff is
    // 0.5, away is (3,3,0) normalized, and the force is about (3.5,3.5,0).
    Vec3 away = at - (centre - Vec3{0.f, upwardsModifier, 0.f});
    const float length = glm::length(away);
    // At the centre itself there is no direction to normalize, so the push goes straight up.
    away = length > 1e-5f ? away / length : Vec3{0.f, 1.f, 0.f};
    // A radius of zero or less means full force at any distance.
    const float falloff = radius > 0 ? 1.f - distance / radius : 1.f;
    AddForce(away * (force * falloff), mode);
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (!Finite(f)) {
        GM_WARN("physics: force on ", name(), " must be finite");
        return;
    }
    if (isKinematic_) return;
    // The floor keeps the division below finite for a zero mass.
    const float m = std::max(mass_, 0.001f);
    if (!binding_) {
        // Only the instant modes can be kept as velocity; Force and Acceleration need a step to
        // act over and are dropped.
        if (mode == ForceMode::Impulse) velocity_ += f / m;
        if (mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    btRigidBody* b = binding_->body.get();
    b->activate(true);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
        // Bullet divides by mass when it integrates, so multiplying first cancels it.
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * m)); break;
        // setLinearVelocity does not apply the axis factors itself, so without this product a
        // locked axis would move.
        case ForceMode::Impulse: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f / m) * b->getLinearFactor()); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor()); break;
    }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (!Finite(t)) {
        GM_WARN("physics: torque on ", name(), " must be finite");
        return;
    }
    if (isKinematic_) return;
    if (!binding_) {
        // Without a body there is no inertia to turn an impulse into spin.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += t;
        return;
    }
    btRigidBody* b = binding_->body.get();
    b->activate(true);
    const float dt = engine().time().fixedDeltaTime;
    switch (mode) {
        case ForceMode::Force: b->applyTorque(ToBt(t)); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::Acceleration:
            // Applied at once as one step's worth, bypassing inertia: 10 over a 0.02 s step adds
            // 0.2 rad/s.
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t * dt) * b->getAngularFactor());
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!Finite(p)) {
        GM_WARN("physics: MovePosition of ", name(), " must be finite");
        return;
    }
    if (!binding_) {
        transform()->setPosition(p);
        return;
    }
    // Only the target is stored; a second call before it is used replaces the first.
    binding_->pendingPos = true;
    binding_->targetPos = p;
    binding_->module->NoteTarget(this);
}

void Rigidbody::MoveRotation(const Quat& q) {
    // A near-zero quaternion has no direction, and normalizing it below would divide by almost
    // nothing.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        glm::length(q) < 1e-6f) {
        GM_WARN("physics: MoveRotation of ", name(), " needs a rotation");
        return;
    }
    if (!binding_) {
        transform()->setRotation(q);
        return;
    }
    binding_->pendingRot = true;
    binding_->targetRot = glm::normalize(q);
    binding_->module->NoteTarget(this);
}

bool Rigidbody::IsSleeping() const {
    if (!binding_ || isKinematic_) return false;
    return binding_->body->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    if (binding_ && !isKinematic_) {
        // Setting the state by hand skips the zeroing done when Bullet puts a body to sleep, so
        // old motion would return on waking.
        binding_->body->setLinearVelocity(btVector3(0, 0, 0));
        binding_->body->setAngularVelocity(btVector3(0, 0, 0));
        binding_->body->setActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    if (binding_ && !isKinematic_) binding_->body->activate(true);
}

}  // namespace eng
