#pragma once
// The physics world over Bullet (float build): a module that steps it on the engine's fixed
// step, and the queries game code asks of it. Queries see the world after the last step plus
// every transform moved since (found by the transforms' change stamps, so a query costs nothing
// for what stayed put) and every collider or body that joined or left; a changed field (a size,
// a centre, a mass: set through its setter) is picked up at the next step, or at once by
// SyncTransforms. A sync looks only at what moved, changed or joined.
//
// One fixed step: the colliders and bodies take their transforms (and field changes), Bullet
// steps once by the fixed time, dynamic bodies write their poses back, then contact pairs are
// compared with the last step's and trigger/collision enter, stay and exit are raised on the
// components of both objects (and of the rigid body's object when that is another one).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

class Engine;

enum class QueryTriggerInteraction {
    UseGlobal,  // the module's queriesHitTriggers setting
    Ignore,
    Collide,
};

struct RaycastHit {
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Queries on the current engine's physics module. Without one they find nothing (logged once).
// A direction of zero length, a negative distance or a bad size finds nothing.
struct Physics {
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Any ray type with origin and direction fields (a camera's ray through a screen point).
    template <class R>
        requires requires(const R& r) { Vec3(r.origin); Vec3(r.direction); }
    static bool Raycast(const R& ray, RaycastHit* hit = nullptr, float maxDistance = kInfiniteDistance,
                        LayerMask mask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return Raycast(Vec3(ray.origin), Vec3(ray.direction), hit, maxDistance, mask, q);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Sweeps an oriented box from center along direction; colliders it overlaps at the start are
    // not hit.
    static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit = nullptr,
                        const Quat& orientation = kIdentityQuat, float maxDistance = kInfiniteDistance,
                        LayerMask mask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere from origin along direction, as BoxCast does a box.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit = nullptr,
                           float maxDistance = kInfiniteDistance, LayerMask mask = kAllLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the oriented box / sphere, in the order they joined the world.
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& orientation = kIdentityQuat, LayerMask mask = kAllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = kIdentityQuat,
                         LayerMask mask = kAllLayers, QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal) {
        return !OverlapBox(center, halfExtents, orientation, mask, q).empty();
    }

    // Layer names and the layer-collision matrix of the current module.
    static void SetLayerName(int layer, const std::string& name);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Pushes moved transforms and changed fields into the world now (queries push moved
    // transforms themselves).
    static void SyncTransforms();
};

class PhysicsModule : public Module {
public:
    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    // The current engine's module, or null.
    static PhysicsModule* Current();

    int Priority() const override { return -50; }
    void FixedStep(float dt) override;
    void OnObjectDestroyed(GameObject& go) override;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    bool queriesHitTriggers = true;

    // ---- layers
    // Names a layer (0..31); an empty name clears it. The name "Default" is layer 0's at first.
    void SetLayerName(int layer, const std::string& name);
    int NameToLayer(const std::string& name) const;
    std::string LayerToName(int layer) const;
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool LayersCollide(int a, int b) const;

    // ---- queries (see Physics)
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                                       QueryTriggerInteraction q);
    bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit,
                 const Quat& orientation, float maxDistance, LayerMask mask, QueryTriggerInteraction q);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction q);
    std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                      LayerMask mask, QueryTriggerInteraction q);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask, QueryTriggerInteraction q);
    void SyncTransforms();

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    void NoteChanged(Collider* c);  // a setting changed: the next step looks at it
    void NoteChanged(Rigidbody* b);
    void NoteTarget(Rigidbody* b);  // MovePosition or MoveRotation was called
    void Sync(bool fields);  // see SyncTransforms; fields: also pick up changed fields
    void SyncMoved();        // for queries: only what moved or joined since the last sync
    void CollectContacts();  // queues this step's contact events
    void Flush();            // raises the queued contact callbacks

    Engine& engine_;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::string layerNames_[kLayerCount];
    std::uint32_t collisionMatrix_[kLayerCount];  // bit b of row a: layers a and b collide
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
