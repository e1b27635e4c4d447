#pragma once
// Internal to the physics module: the Bullet records behind colliders and bodies, and the world.
// Included only by the physics sources.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace eng {

namespace detail {
enum ObjectKind : int { kStandaloneObject = 1, kBodyObject = 2 };

// A pair closer than this counts as touching.
inline constexpr float kTouchDistance = 0.01f;
// Longest ray or sweep, for "infinite" distances.
inline constexpr float kFarDistance = 1.0e4f;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }

inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline int LayerOf(const Collider* c) {
    const int l = c->gameObject()->layer();
    return (l >= 0 && l < kLayerCount) ? l : 0;
}
}  // namespace detail

struct ColliderBinding {
    PhysicsModule* module = nullptr;
    std::uint64_t serial = 0;
    bool bound = false;  // has a shape in the world (as a standalone object or a body's part)
    std::unique_ptr<btCollisionShape> shape;
    Vec4 key{-1.f};  // shape kind and dimensions it was built with
    Vec4 raw{-1.f};  // the collider's own shape fields then (unscaled)
    std::unique_ptr<btCollisionObject> object;  // standalone object (static, or a trigger)
    Rigidbody* member = nullptr;    // the body whose compound holds the shape
    Rigidbody* attached = nullptr;  // the body it moves with (member, or followed trigger)
    Transform* parent = nullptr;    // parent when attachment was resolved
    bool trigger = false;
    int layer = 0;
    Vec3 pos{0.f}, scale{1.f}, center{0.f};
    Quat rot = kIdentityQuat;
    bool changed = false;          // in the module's list of changed colliders
    std::uint64_t lookedAt = 0;    // the sync that last took it in
    bool listedStructure = false;  // in the module's list of colliders to attach again
};

struct BodyBinding {
    PhysicsModule* module = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> members;  // compound children, in order
    bool dirty = true;
    bool inWorld = false;
    float builtMass = -1;
    bool builtKinematic = false;
    int builtLayer = -1;
    float builtDrag = -1, builtAngularDrag = -1;  // damping and axis factors applied
    std::uint32_t builtConstraints = ~0u;
    Vec3 writtenPos{0.f};
    Quat writtenRot = kIdentityQuat;
    btTransform stepPose = btTransform::getIdentity();  // kinematic pose at the last step
    bool pendingPos = false, pendingRot = false;
    Vec3 targetPos{0.f};
    Quat targetRot = kIdentityQuat;
    Vec3 preStepVelocity{0.f};
    bool changed = false;          // in the module's list of changed bodies
    bool wasActive = false;        // awake after the last step
    bool listedTarget = false;     // in the module's list of bodies with a move target
    std::uint64_t lookedAt = 0;    // the sync that last took it in
};

namespace detail {

inline Collider* ColliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

// The collider of a world object, given the compound child index for a body.
inline Collider* ColliderAt(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kStandaloneObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 && compound->getNumChildShapes() == 1) childIndex = 0;
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return ColliderOfShape(compound->getChildShape(childIndex));
}


struct Side {
    Collider* collider = nullptr;  // standalone
    Rigidbody* body = nullptr;     // attached body
    bool trigger = false;
    bool dynamic = false;
};

inline Side SideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kStandaloneObject) {
        s.collider = static_cast<Collider*>(o->getUserPointer());
        ColliderBinding* b = s.collider->physicsBinding();
        s.trigger = b->trigger;
        s.body = b->attached;
    } else if (o->getUserIndex() == kBodyObject) {
        s.body = static_cast<Rigidbody*>(o->getUserPointer());
    }
    if (s.body && s.body->physicsBinding()) s.dynamic = !s.body->physicsBinding()->builtKinematic;
    return s;
}

inline bool Accepts(const Collider* c, LayerMask mask, bool hitTriggers) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    if (!hitTriggers && c->isTrigger()) return false;
    return mask.Contains(LayerOf(c));
}

}  // namespace detail

// The dynamics world, with the step's motion prediction left out for sleeping bodies: they
// stand still (the world zeroes their velocities as they fall asleep), so what it would work
// out for them is where they already are.
//
// Only what can have moved has its bounds measured and handed to the broadphase: objects awake
// now or at the last step, and those just added (a sync that moves a resting one between steps
// measures it at once). A resting or static object is not told of again, so the broadphase
// moves it to its still tree and stops looking for new pairs between two still objects; the
// pairs they had stay, and a body that wakes is measured and moved back at its step. Telling
// the broadphase of every object each step kept all of them in the moving tree, which cost
// most of a frame's physics with a few hundred boxes at rest.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // An object's user index 2: measure its bounds at the next step.
    static constexpr int kMeasure = 1;

    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        o->setUserIndex2(kMeasure);
    }
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            const bool active = o->isActive();
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (active || o->getUserIndex2() == kMeasure || !proxy ||
                o->getActivationState() == DISABLE_SIMULATION) {
                updateSingleAabb(o);
                o->setUserIndex2(active ? kMeasure : 0);
            }
        }
    }
    // Only rigid bodies keep a kinematic state, and static ones never move: the others of the
    // world need not be walked.
    void saveKinematicState(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
        }
    }
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }
};

struct PhysicsModule::Impl {
    using Side = detail::Side;
    struct Filter : btOverlapFilterCallback {
        PhysicsModule* module = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            if (!o0 || !o1) return true;
            const Side a = detail::SideOf(o0), b = detail::SideOf(o1);
            if (!a.body && !b.body) return false;  // two static colliders never meet
            if (a.body && a.body == b.body) return false;
            if (a.collider && b.collider && !module->LayersCollide(detail::LayerOf(a.collider), detail::LayerOf(b.collider)))
                return false;
            if (a.trigger || b.trigger) return true;
            return a.dynamic || b.dynamic;
        }
    };

    using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // the two colliders' serials, lower first
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
        }
    };
    struct PairRec {
        Ref<Collider> a, b;
        bool trigger = false;
        std::uint64_t seenStep = 0;  // the last step it touched in
        int event = -1;              // its event in that step's queue, or -1
        bool resting = false;        // both sides asleep (or static) when last looked at
    };
    struct Contact {
        Ref<Collider> a, b;
        bool trigger = false;
        Collision forA, forB;
    };
    struct Pending {
        int phase = 0;  // 0 enter, 1 stay, 2 exit
        PairKey key{0, 0};
        Contact contact;
    };

    // The next free event of the queue, emptied; entries and their contact lists are reused
    // from step to step, and a deque keeps those already queued in place.
    Pending& Enqueue(int phase, const PairKey& key, const PairRec& rec) {
        if (queued == queue.size()) queue.emplace_back();
        Pending& p = queue[queued++];
        p.phase = phase;
        p.key = key;
        p.contact.a = rec.a;
        p.contact.b = rec.b;
        p.contact.trigger = rec.trigger;
        auto fill = [](Collision& col, Collider* other) {
            col.contacts.clear();
            col.relativeVelocity = col.impulse = Vec3(0.f);
            col.collider = other;
            col.gameObject = other ? other->gameObject() : nullptr;
            col.transform = other ? other->transform() : nullptr;
            col.rigidbody = (other && other->physicsBinding()) ? other->physicsBinding()->attached : nullptr;
        };
        fill(p.contact.forA, rec.b.Get());
        fill(p.contact.forB, rec.a.Get());
        return p;
    }
    // Ends, now, every pair the collider is in.
    void EndPairsOf(const Collider* c) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a.Get() == c || it->second.b.Get() == c) {
                Enqueue(2, it->first, it->second);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape emptyShape{0.001f};  // stands in for a body with no colliders
    Filter filter;

    std::vector<Collider*> colliders;  // joined order
    std::vector<Rigidbody*> bodies;
    // What a sync looks at: the transforms stamped since the last one, the parts whose settings
    // changed, the bodies with a move target; an unchanged world costs it nothing per part.
    MovedTransforms moved;
    struct Watchers {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
    };
    std::unordered_map<const Transform*, Watchers> watchers;
    std::vector<Collider*> changedColliders;
    std::vector<Rigidbody*> changedBodies;
    std::vector<Rigidbody*> targets;
    bool restingChanged = true;  // a body woke or parts changed bodies: resting pairs again
    bool allChanged = true;  // a world-wide change (gravity, the layer matrix): every part again
    std::uint64_t syncs = 0;
    std::vector<Collider*> syncColliders;  // the parts one sync looks at (scratch)
    std::vector<Rigidbody*> syncBodies;
    std::uint64_t nextSerial = 1;
    // Attachment is resolved again for every collider after a change that may move any of them
    // (a collider given another parent, one turning trigger or solid), and only for the listed
    // ones when colliders and bodies join or leave.
    bool structureDirty = true;
    std::vector<Collider*> structureColliders;
    std::unordered_map<PairKey, PairRec, PairHash> pairs;
    std::deque<Pending> queue;  // this step's contact events: the first `queued` entries
    std::size_t queued = 0;
    std::uint64_t step = 0;
    std::uint64_t syncedClock = 0;  // the transform clock at the last sync
    bool flushing = false;
};

namespace detail {
// The current engine's module; without one, logged once.
inline PhysicsModule* CurrentModule() {
    PhysicsModule* m = PhysicsModule::Current();
    static bool warned = false;
    if (!m && !warned) {
        warned = true;
        GM_WARN("physics: no physics module is installed; queries find nothing");
    }
    return m;
}
}  // namespace detail

}  // namespace eng
