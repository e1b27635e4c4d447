#pragma once
// A rigid body: makes its object (and the solid colliders on it and its children) move under
// physics. After every physics step a dynamic body writes its pose back to the transform; a
// kinematic one follows its transform (or MovePosition/MoveRotation) and pushes dynamic bodies.
// Moving a dynamic body's transform directly teleports it at the next step or query.
//   OnEnable   joins the physics world; OnDisable leaves it (its colliders become static).
// Settings change through their setters and are picked up at the next step (or
// Physics::SyncTransforms); an unchanged body costs that step nothing.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

struct BodyBinding;
class PhysicsModule;

enum class ForceMode {
    Force,           // mass x distance / s^2, over the next step
    Acceleration,    // distance / s^2, over the next step, whatever the mass
    Impulse,         // mass x distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

// Axes frozen by the solver (world axes), as bit flags.
enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms; a non-positive mass counts as 0.001.
    float mass() const { return mass_; }
    void setMass(float m) {
        mass_ = m;
        SettingsChanged();
    }
    // Linear damping per second.
    float drag() const { return drag_; }
    void setDrag(float d) {
        drag_ = d;
        SettingsChanged();
    }
    // Angular damping per second.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) {
        angularDrag_ = d;
        SettingsChanged();
    }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g) {
        useGravity_ = g;
        SettingsChanged();
    }
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k) {
        isKinematic_ = k;
        SettingsChanged();
    }
    std::uint32_t constraints() const { return constraints_; }
    void setConstraints(std::uint32_t c) {
        constraints_ = c;
        SettingsChanged();
    }

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    Vec3 position() const;  // the body's pose as physics sees it
    Quat rotation() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A blast at `centre`: a push away from the centre, lowered by upwardsModifier (so the body
    // is thrown upwards as well), of `force` at the centre falling off linearly to nothing at
    // `radius`; a body beyond the radius is not pushed.
    void AddExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step (pushing what is in the way); dynamic: teleports.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    bool IsSleeping() const;
    // The physics module's record of this body (opaque; null while not in a world).
    BodyBinding* physicsBinding() const { return binding_.get(); }
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsModule;
    // Tells the physics world a setting changed: its next step looks at this body again.
    void SettingsChanged();

    std::unique_ptr<BodyBinding> binding_;
    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    std::uint32_t constraints_ = kFreezeNone;
    Vec3 velocity_{0.f};  // kept while the body is not in a world
    Vec3 angularVelocity_{0.f};
};

}  // namespace eng
