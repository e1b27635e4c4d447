#pragma once
// Colliders: a box, sphere or capsule shape on a scene object. A collider follows its object's
// world transform (position, rotation and scale) every physics step and before every query.
// With a Rigidbody on the object or an ancestor, its solid colliders form that body's shape;
// without one the collider is static (it may still be moved through its transform).
//
// Settings change through their setters at any time; the physics module picks the change up at
// the next step (or Physics::SyncTransforms), looking only at what was changed or moved; a moved
// transform is seen by the next query too. A trigger collider reports overlaps (OnTriggerEnter/Stay/Exit) and never
// pushes; a solid one collides (OnCollisionEnter/Stay/Exit). Both need a rigid body on at least
// one side of the pair.
//   OnEnable   joins the physics world of the current engine's PhysicsModule.
//   OnDisable  leaves it; pairs it was in raise their exit on both sides at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody;
class PhysicsModule;
struct ColliderBinding;

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule };

class Collider : public Component {
public:
    ~Collider() override;

    // Local offset of the shape, scaled with the object.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c) {
        center_ = c;
        SettingsChanged();
    }
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t) {
        isTrigger_ = t;
        SettingsChanged();
    }

    ColliderShape shape() const { return shape_; }
    // The rigid body this collider moves with (its object's or the nearest ancestor's), if any.
    Rigidbody* attachedRigidbody() const;
    // The physics module's record of this collider (opaque; null while not in a world).
    ColliderBinding* physicsBinding() const { return binding_.get(); }

protected:
    explicit Collider(ColliderShape shape);
    void OnEnable() override;
    void OnDisable() override;
    // Tells the physics world a setting changed: its next step looks at this collider again.
    void SettingsChanged();

private:
    friend class PhysicsModule;
    std::unique_ptr<ColliderBinding> binding_;
    ColliderShape shape_;
    Vec3 center_{0.f};
    bool isTrigger_ = false;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    // Full size along the local axes.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        SettingsChanged();
    }

private:
    Vec3 size_{1.f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        SettingsChanged();
    }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        SettingsChanged();
    }
    // End to end, including the two caps.
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        SettingsChanged();
    }
    // Axis of the capsule: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void setDirection(int d) {
        direction_ = d;
        SettingsChanged();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};  // points away from the other collider, towards this one
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What one side of a collision is told about the other.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;  // the other side's body, when it has one
    Vec3 relativeVelocity{0.f};      // this side's velocity relative to the other's, before the step
    Vec3 impulse{0.f};               // total impulse the solver applied to this side in the step
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // Contact i, or an empty contact for an index out of range.
    ContactPoint GetContact(int i) const {
        return (i >= 0 && i < contactCount()) ? contacts[static_cast<std::size_t>(i)] : ContactPoint{};
    }
};

}  // namespace eng
