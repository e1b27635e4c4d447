#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace eng {

// ---------------------------------------------------------------- bindings

namespace {
enum ObjectKind { kStandaloneObject = 1, kBodyObject = 2 };

// A pair closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;
// Longest ray or sweep, for "infinite" distances.
constexpr float kFarDistance = 1.0e4f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int LayerOf(const Collider* c) {
    const int l = c->gameObject()->layer();
    return (l >= 0 && l < kLayerCount) ? l : 0;
}
}  // namespace

struct ColliderBinding {
    PhysicsModule* module = nullptr;
    std::uint64_t serial = 0;
    bool bound = false;  // has a shape in the world (as a standalone object or a body's part)
    std::unique_ptr<btCollisionShape> shape;
    Vec4 key{-1.f};  // shape kind and dimensions it was built with
    std::unique_ptr<btCollisionObject> object;  // standalone object (static, or a trigger)
    Rigidbody* member = nullptr;    // the body whose compound holds the shape
    Rigidbody* attached = nullptr;  // the body it moves with (member, or followed trigger)
    Transform* parent = nullptr;    // parent when attachment was resolved
    bool trigger = false;
    int layer = 0;
    Vec3 pos{0.f}, scale{1.f}, center{0.f};
    Quat rot = kIdentityQuat;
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
    Vec3 writtenPos{0.f};
    Quat writtenRot = kIdentityQuat;
    btTransform stepPose = btTransform::getIdentity();  // kinematic pose at the last step
    bool pendingPos = false, pendingRot = false;
    Vec3 targetPos{0.f};
    Quat targetRot = kIdentityQuat;
    Vec3 preStepVelocity{0.f};
};

namespace {

Collider* ColliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

// The collider of a world object, given the compound child index for a body.
Collider* ColliderAt(const btCollisionObject* o, int childIndex) {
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

bool ChildPairWanted(const btCollisionShape* a, const btCollisionShape* b) {
    Collider* ca = ColliderOfShape(a);
    Collider* cb = ColliderOfShape(b);
    if (!ca || !cb || !ca->physicsBinding() || !ca->physicsBinding()->module) return true;
    return ca->physicsBinding()->module->LayersCollide(LayerOf(ca), LayerOf(cb));
}

struct Side {
    Collider* collider = nullptr;  // standalone
    Rigidbody* body = nullptr;     // attached body
    bool trigger = false;
    bool dynamic = false;
};

Side SideOf(const btCollisionObject* o) {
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

bool Accepts(const Collider* c, LayerMask mask, bool hitTriggers) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    if (!hitTriggers && c->isTrigger) return false;
    return mask.Contains(LayerOf(c));
}

}  // namespace

// ---------------------------------------------------------------- the world

struct PhysicsModule::Impl {
    struct Filter : btOverlapFilterCallback {
        PhysicsModule* module = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            if (!o0 || !o1) return true;
            const Side a = SideOf(o0), b = SideOf(o1);
            if (!a.body && !b.body) return false;  // two static colliders never meet
            if (a.body && a.body == b.body) return false;
            if (a.collider && b.collider && !module->LayersCollide(LayerOf(a.collider), LayerOf(b.collider)))
                return false;
            if (a.trigger || b.trigger) return true;
            return a.dynamic || b.dynamic;
        }
    };

    struct PairRec {
        Ref<Collider> a, b;
        bool trigger = false;
    };
    struct Contact {
        Ref<Collider> a, b;
        bool trigger = false;
        Collision forA, forB;
    };
    struct Pending {
        int phase = 0;  // 0 enter, 1 stay, 2 exit
        Contact contact;
    };
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    static Pending ExitOf(const PairRec& rec) {
        Pending p;
        p.phase = 2;
        p.contact.a = rec.a;
        p.contact.b = rec.b;
        p.contact.trigger = rec.trigger;
        auto fill = [](Collision& col, Collider* other) {
            if (!other) return;
            col.collider = other;
            col.gameObject = other->gameObject();
            col.transform = other->transform();
            col.rigidbody = other->physicsBinding() ? other->physicsBinding()->attached : nullptr;
        };
        fill(p.contact.forA, rec.b.Get());
        fill(p.contact.forB, rec.a.Get());
        return p;
    }
    // Ends, now, every pair the collider is in.
    void EndPairsOf(const Collider* c) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a.Get() == c || it->second.b.Get() == c) {
                queue.push_back(ExitOf(it->second));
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
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape emptyShape{0.001f};  // stands in for a body with no colliders
    Filter filter;

    std::vector<Collider*> colliders;  // joined order
    std::vector<Rigidbody*> bodies;
    std::uint64_t nextSerial = 1;
    bool structureDirty = true;
    std::map<PairKey, PairRec> pairs;
    std::vector<Pending> queue;
    bool flushing = false;
};

PhysicsModule::PhysicsModule(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    layerNames_[0] = "Default";
    for (auto& row : collisionMatrix_) row = 0xFFFFFFFFu;
    impl_->filter.module = this;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(ToBt(gravity_));
    impl_->world.getSolverInfo().m_splitImpulse = true;
    gCompoundChildShapePairCallback = &ChildPairWanted;
    gCompoundCompoundChildShapePairCallback = &ChildPairWanted;
}

PhysicsModule::~PhysicsModule() {
    // Whatever is still registered leaves quietly: the engine is going away.
    for (Collider* c : std::vector<Collider*>(impl_->colliders)) {
        ColliderBinding* b = c->binding_.get();
        if (b->object) impl_->world.removeCollisionObject(b->object.get());
        c->binding_.reset();
    }
    for (Rigidbody* r : std::vector<Rigidbody*>(impl_->bodies)) {
        BodyBinding* b = r->binding_.get();
        if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
        r->binding_.reset();
    }
    impl_->colliders.clear();
    impl_->bodies.clear();
}

PhysicsModule* PhysicsModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsModule>() : nullptr;
}

void PhysicsModule::setGravity(const Vec3& g) {
    if (!Finite(g)) {
        GM_WARN("physics: gravity must be finite; kept ", gravity_.x, ",", gravity_.y, ",", gravity_.z);
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
}

std::size_t PhysicsModule::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsModule::bodyCount() const { return impl_->bodies.size(); }

// ---------------------------------------------------------------- layers

void PhysicsModule::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kLayerCount) {
        GM_WARN("physics: no layer ", layer, " to name '", name, "' (layers are 0..31)");
        return;
    }
    layerNames_[layer] = name;
}

int PhysicsModule::NameToLayer(const std::string& name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layerNames_[i] == name) return i;
    return -1;
}

std::string PhysicsModule::LayerToName(int layer) const {
    return (layer >= 0 && layer < kLayerCount) ? layerNames_[layer] : std::string();
}

void PhysicsModule::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        GM_WARN("physics: no layer pair ", a, ", ", b, " (layers are 0..31)");
        return;
    }
    const auto bitA = 1u << static_cast<unsigned>(a), bitB = 1u << static_cast<unsigned>(b);
    if (ignore) {
        collisionMatrix_[a] &= ~bitB;
        collisionMatrix_[b] &= ~bitA;
    } else {
        collisionMatrix_[a] |= bitB;
        collisionMatrix_[b] |= bitA;
    }
    // Cached pairs were filtered with the old matrix.
    for (Collider* c : impl_->colliders) c->binding_->layer = -1;
    for (Rigidbody* r : impl_->bodies) r->binding_->builtLayer = -2;
}

bool PhysicsModule::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (collisionMatrix_[a] & (1u << static_cast<unsigned>(b))) != 0;
}

// ---------------------------------------------------------------- shapes

namespace {

// Kind (0 box, 1 sphere, 2 capsule) and world dimensions of a collider at the given scale.
Vec4 ShapeKey(const Collider* c, const Vec3& lossy) {
    const Vec3 s = glm::abs(lossy);
    constexpr float kMin = 1e-3f;
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        const Vec3 h = glm::max(glm::abs(box->size) * s * 0.5f, Vec3(kMin));
        return {0.f, h.x, h.y, h.z};
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        const float r = std::max(std::abs(sphere->radius) * std::max({s.x, s.y, s.z}), kMin);
        return {1.f, r, 0.f, 0.f};
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
        const int axis = std::clamp(cap->direction, 0, 2);
        const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        const float r = std::max(std::abs(cap->radius) * across, kMin);
        const float h = std::abs(cap->height) * s[axis];
        return {2.f, r, std::max(0.f, h - 2.f * r), static_cast<float>(axis)};
    }
    return {-1.f, 0.f, 0.f, 0.f};
}

std::unique_ptr<btCollisionShape> BuildShape(const Vec4& key) {
    switch (static_cast<int>(key.x)) {
        case 0: return std::make_unique<btBoxShape>(btVector3(key.y, key.z, key.w));
        case 1: return std::make_unique<btSphereShape>(key.y);
        case 2:
            if (key.w == 0.f) return std::make_unique<btCapsuleShapeX>(key.y, key.z);
            if (key.w == 2.f) return std::make_unique<btCapsuleShapeZ>(key.y, key.z);
            return std::make_unique<btCapsuleShape>(key.y, key.z);
        default: return nullptr;
    }
}

struct WorldPose {
    Vec3 pos, scale, center;
    Quat rot;
};

WorldPose PoseOf(const Collider* c) {
    const Transform* t = c->transform();
    WorldPose p;
    p.rot = t->rotation();
    p.scale = t->lossyScale();
    p.center = c->center;
    p.pos = t->position() + p.rot * (c->center * p.scale);
    return p;
}

Rigidbody* BodyFor(const Collider* c, const PhysicsModule* m) {
    for (const GameObject* g = c->gameObject(); g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        for (Rigidbody* r : g->GetComponents<Rigidbody>())
            if (r->physicsBinding() && r->physicsBinding()->module == m) return r;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- joining and leaving

void PhysicsModule::Add(Collider* c) {
    if (c->binding_) return;
    c->binding_ = std::make_unique<ColliderBinding>();
    c->binding_->module = this;
    c->binding_->serial = impl_->nextSerial++;
    impl_->colliders.push_back(c);
    impl_->structureDirty = true;
}

void PhysicsModule::Add(Rigidbody* r) {
    if (r->binding_) return;
    auto b = std::make_unique<BodyBinding>();
    b->module = this;
    b->serial = impl_->nextSerial++;
    b->compound = std::make_unique<btCompoundShape>();
    const btTransform pose = ToBt(r->transform()->position(), r->transform()->rotation());
    b->motion = std::make_unique<btDefaultMotionState>(pose);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, b->motion.get(), &impl_->emptyShape);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyObject);
    b->body->setUserPointer(r);
    b->body->setLinearVelocity(ToBt(r->velocity_));
    b->body->setAngularVelocity(ToBt(r->angularVelocity_));
    b->stepPose = pose;
    r->binding_ = std::move(b);
    impl_->bodies.push_back(r);
    impl_->structureDirty = true;
}

namespace {
template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// Takes a collider's shape out of the world; the binding stays registered.
static void Unbind(btDiscreteDynamicsWorld& world, Collider* c) {
    ColliderBinding* b = c->physicsBinding();
    if (b->object) {
        world.removeCollisionObject(b->object.get());
        b->object.reset();
    }
    if (b->member) {
        BodyBinding* bb = b->member->physicsBinding();
        if (bb) {
            bb->compound->removeChildShape(b->shape.get());
            EraseValue(bb->members, c);
            bb->dirty = true;
        }
    }
    b->shape.reset();
    b->member = nullptr;
    b->attached = nullptr;
    b->bound = false;
    b->key = Vec4(-1.f);
}

void PhysicsModule::Remove(Collider* c) {
    if (!c->binding_ || c->binding_->module != this) return;
    // Pairs it was in end now, on both sides.
    impl_->EndPairsOf(c);
    Unbind(impl_->world, c);
    EraseValue(impl_->colliders, c);
    // Exits name the collider, so it keeps a binding (outside the world) until they are raised.
    Flush();
    c->binding_.reset();
}

void PhysicsModule::Remove(Rigidbody* r) {
    if (!r->binding_ || r->binding_->module != this) return;
    BodyBinding* bb = r->binding_.get();
    for (Collider* c : impl_->colliders) {
        ColliderBinding* b = c->binding_.get();
        if (b->member == r || b->attached == r) Unbind(impl_->world, c);
    }
    if (bb->inWorld) impl_->world.removeRigidBody(bb->body.get());
    r->velocity_ = FromBt(bb->body->getLinearVelocity());
    r->angularVelocity_ = FromBt(bb->body->getAngularVelocity());
    EraseValue(impl_->bodies, r);
    r->binding_.reset();
    impl_->structureDirty = true;
}

void PhysicsModule::OnObjectDestroyed(GameObject& go) {
    for (Collider* c : std::vector<Collider*>(impl_->colliders))
        if (c->gameObject() == &go) Remove(c);
    for (Rigidbody* r : std::vector<Rigidbody*>(impl_->bodies))
        if (r->gameObject() == &go) Remove(r);
}

// ---------------------------------------------------------------- syncing transforms

namespace {

void AddStandalone(btDiscreteDynamicsWorld& world, ColliderBinding* b) {
    world.addCollisionObject(b->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void RebuildBody(PhysicsModule& m, btDiscreteDynamicsWorld& world, btSphereShape& emptyShape, Rigidbody* r,
                 const Vec3& gravity) {
    BodyBinding* bb = r->physicsBinding();
    btRigidBody* body = bb->body.get();
    if (bb->inWorld) world.removeRigidBody(body);
    bb->inWorld = false;
    // A fresh compound: child indices in the manifolds of the old one are gone with it.
    auto compound = std::make_unique<btCompoundShape>();
    const Vec3 bodyPos = r->transform()->position();
    const Quat bodyRot = r->transform()->rotation();
    const Quat invRot = glm::inverse(bodyRot);
    for (Collider* c : bb->members) {
        ColliderBinding* b = c->physicsBinding();
        const WorldPose p = PoseOf(c);
        const Vec4 key = ShapeKey(c, p.scale);
        if (key != b->key) {
            b->shape = BuildShape(key);
            b->shape->setUserPointer(c);
            b->key = key;
        }
        b->pos = p.pos;
        b->rot = p.rot;
        b->scale = p.scale;
        b->center = p.center;
        b->layer = LayerOf(c);
        compound->addChildShape(ToBt(invRot * (p.pos - bodyPos), invRot * p.rot), b->shape.get());
    }
    const bool empty = compound->getNumChildShapes() == 0;
    body->setCollisionShape(empty ? static_cast<btCollisionShape*>(&emptyShape) : compound.get());
    bb->compound = std::move(compound);

    const bool kinematic = r->isKinematic;
    const float mass = std::max(r->mass, 0.001f);
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        body->setMassProps(0.f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        if (!empty) bb->compound->calculateLocalInertia(mass, inertia);
        if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        body->setMassProps(mass, inertia);
    }
    if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->updateInertiaTensor();
    body->setSleepingThresholds(0.1f, 0.1f);
    if (kinematic) {
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->forceActivationState(ACTIVE_TAG);
        body->setDeactivationTime(0);
        // Fast small bodies (thrown boxes) sweep instead of tunnelling through thin floors.
        btVector3 lo, hi;
        if (!empty) {
            bb->compound->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 ext = (hi - lo) * 0.5f;
            const float smallest = std::min({ext.x(), ext.y(), ext.z()});
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    const btTransform pose = ToBt(bodyPos, bodyRot);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    bb->motion->setWorldTransform(pose);
    bb->stepPose = pose;
    bb->writtenPos = bodyPos;
    bb->writtenRot = bodyRot;
    bb->builtMass = r->mass;
    bb->builtKinematic = kinematic;
    bb->builtLayer = r->gameObject()->layer();
    (void)m;
    world.addRigidBody(body);
    body->setGravity(r->useGravity && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    bb->inWorld = true;
    bb->dirty = false;
}

btVector3 AxisFactor(std::uint32_t constraints, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {(constraints & x) ? 0.f : 1.f, (constraints & y) ? 0.f : 1.f, (constraints & z) ? 0.f : 1.f};
}

}  // namespace

void PhysicsModule::SyncTransforms() {
    Impl& im = *impl_;
    // Attachment: which body each collider moves with, and whether it is that body's part.
    for (Collider* c : im.colliders) {
        ColliderBinding* b = c->binding_.get();
        if (b->parent != c->transform()->parent()) im.structureDirty = true;
        if (b->bound && b->trigger != c->isTrigger) im.structureDirty = true;
    }
    if (im.structureDirty) {
        im.structureDirty = false;
        for (Collider* c : im.colliders) {
            ColliderBinding* b = c->binding_.get();
            Rigidbody* att = BodyFor(c, this);
            const bool asMember = att && !c->isTrigger;
            const bool same = b->bound && b->attached == att && (b->member != nullptr) == asMember &&
                              b->trigger == c->isTrigger;
            b->parent = c->transform()->parent();
            if (same) continue;
            if (b->bound && b->trigger != c->isTrigger) {
                // A collider that turns solid or trigger ends its pairs as it was.
                im.EndPairsOf(c);
            }
            Unbind(im.world, c);
            const WorldPose p = PoseOf(c);
            const Vec4 key = ShapeKey(c, p.scale);
            if (key.x < 0) {
                GM_WARN("physics: collider on '", c->name(), "' has no shape kind; ignored");
                continue;
            }
            b->trigger = c->isTrigger;
            b->attached = att;
            b->bound = true;
            if (asMember) {
                b->member = att;
                att->binding_->members.push_back(c);
                att->binding_->dirty = true;
                continue;
            }
            b->shape = BuildShape(key);
            b->shape->setUserPointer(c);
            b->key = key;
            b->object = std::make_unique<btCollisionObject>();
            b->object->setCollisionShape(b->shape.get());
            b->object->setUserIndex(kStandaloneObject);
            b->object->setUserPointer(c);
            int flags = att ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            b->object->setCollisionFlags(flags);
            b->object->forceActivationState(att ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
            b->object->setWorldTransform(ToBt(p.pos, p.rot));
            b->pos = p.pos;
            b->rot = p.rot;
            b->scale = p.scale;
            b->center = p.center;
            b->layer = LayerOf(c);
            AddStandalone(im.world, b);
        }
    }

    // Bodies: field changes, parts moved or resized, poses set through the transform.
    for (Rigidbody* r : im.bodies) {
        BodyBinding* bb = r->binding_.get();
        if (bb->builtMass != r->mass || bb->builtKinematic != r->isKinematic ||
            bb->builtLayer != r->gameObject()->layer())
            bb->dirty = true;
        for (Collider* c : bb->members) {
            ColliderBinding* b = c->binding_.get();
            if (b->layer != LayerOf(c) || ShapeKey(c, c->transform()->lossyScale()) != b->key) bb->dirty = true;
        }
        if (bb->dirty) {
            RebuildBody(*this, im.world, im.emptyShape, r, gravity_);
        } else {
            // Parts that moved relative to the body.
            const Vec3 bodyPos = r->transform()->position();
            const Quat invRot = glm::inverse(r->transform()->rotation());
            for (std::size_t i = 0; i < bb->members.size(); ++i) {
                Collider* c = bb->members[i];
                if (c->gameObject() == r->gameObject() && c->center == c->binding_->center) continue;
                const WorldPose p = PoseOf(c);
                const Vec3 lp = invRot * (p.pos - bodyPos);
                const Quat lr = invRot * p.rot;
                const btTransform& cur = bb->compound->getChildTransform(static_cast<int>(i));
                if (glm::length(FromBt(cur.getOrigin()) - lp) > 1e-5f ||
                    std::abs(glm::dot(FromBt(cur.getRotation()), lr)) < 1.f - 1e-6f) {
                    bb->compound->updateChildTransform(static_cast<int>(i), ToBt(lp, lr), true);
                    bb->body->activate(true);
                }
                c->binding_->center = p.center;
            }
        }
        btRigidBody* body = bb->body.get();
        const float linDamp = 1.f - std::exp(-std::max(0.f, r->drag));
        const float angDamp = 1.f - std::exp(-std::max(0.f, r->angularDrag));
        if (body->getLinearDamping() != linDamp || body->getAngularDamping() != angDamp)
            body->setDamping(linDamp, angDamp);
        body->setLinearFactor(AxisFactor(r->constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
        body->setAngularFactor(AxisFactor(r->constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
        const btVector3 g = (r->useGravity && !r->isKinematic) ? ToBt(gravity_) : btVector3(0, 0, 0);
        if (body->getGravity() != g) {
            body->setGravity(g);
            body->activate(true);
        }

        const Vec3 tp = r->transform()->position();
        const Quat tr = r->transform()->rotation();
        const bool moved = tp != bb->writtenPos || tr != bb->writtenRot;
        if (r->isKinematic) {
            Vec3 p = bb->pendingPos ? bb->targetPos : tp;
            Quat q = bb->pendingRot ? bb->targetRot : tr;
            const btTransform pose = ToBt(p, q);
            // The step moves it from its last step pose to this one (and so gives it a velocity);
            // a query sees it there already.
            bb->motion->setWorldTransform(pose);
            body->setWorldTransform(pose);
            im.world.updateSingleAabb(body);
            if (!bb->pendingPos && !bb->pendingRot) {
                bb->writtenPos = tp;
                bb->writtenRot = tr;
            }
        } else if (moved || bb->pendingPos || bb->pendingRot) {
            const Vec3 p = bb->pendingPos ? bb->targetPos : tp;
            const Quat q = bb->pendingRot ? bb->targetRot : tr;
            const btTransform pose = ToBt(p, q);
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            bb->motion->setWorldTransform(pose);
            body->activate(true);
            im.world.updateSingleAabb(body);
            bb->writtenPos = tp;
            bb->writtenRot = tr;
            if (bb->pendingPos || bb->pendingRot) {
                if (bb->pendingPos) r->transform()->setPosition(p);
                if (bb->pendingRot) r->transform()->setRotation(q);
                bb->writtenPos = r->transform()->position();
                bb->writtenRot = r->transform()->rotation();
                bb->pendingPos = bb->pendingRot = false;
            }
        }
    }

    // Standalone colliders: static ones moved through their transform, triggers that follow a body.
    for (Collider* c : im.colliders) {
        ColliderBinding* b = c->binding_.get();
        if (!b->object) continue;
        const WorldPose p = PoseOf(c);
        const int layer = LayerOf(c);
        const Vec4 key = ShapeKey(c, p.scale);
        if (key != b->key || layer != b->layer) {
            im.world.removeCollisionObject(b->object.get());
            if (key != b->key) {
                auto shape = BuildShape(key);
                shape->setUserPointer(c);
                b->object->setCollisionShape(shape.get());
                b->shape = std::move(shape);
                b->key = key;
            }
            b->layer = layer;
            AddStandalone(im.world, b);
        }
        if (p.pos != b->pos || p.rot != b->rot) {
            b->object->setWorldTransform(ToBt(p.pos, p.rot));
            im.world.updateSingleAabb(b->object.get());
            b->pos = p.pos;
            b->rot = p.rot;
        }
        b->scale = p.scale;
        b->center = p.center;
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsModule::FixedStep(float dt) {
    if (!(dt > 0)) return;
    Impl& im = *impl_;
    SyncTransforms();
    for (Rigidbody* r : im.bodies) {
        BodyBinding* bb = r->binding_.get();
        bb->preStepVelocity = FromBt(bb->body->getLinearVelocity());
        if (r->isKinematic) {
            // Bullet derives the kinematic velocity from the step pose to the motion-state pose.
            btTransform next;
            bb->motion->getWorldTransform(next);
            bb->body->setInterpolationWorldTransform(bb->stepPose);
            bb->preStepVelocity = FromBt((next.getOrigin() - bb->stepPose.getOrigin()) / dt);
            bb->stepPose = next;
        }
    }
    im.world.stepSimulation(dt, 0, dt);

    // Poses back to the transforms.
    for (Rigidbody* r : im.bodies) {
        BodyBinding* bb = r->binding_.get();
        btRigidBody* body = bb->body.get();
        if (r->isKinematic) {
            if (bb->pendingPos) r->transform()->setPosition(bb->targetPos);
            if (bb->pendingRot) r->transform()->setRotation(bb->targetRot);
            bb->pendingPos = bb->pendingRot = false;
        } else if (body->isActive()) {
            const btTransform& t = body->getWorldTransform();
            r->transform()->setPosition(FromBt(t.getOrigin()));
            r->transform()->setRotation(FromBt(t.getRotation()));
        }
        bb->writtenPos = r->transform()->position();
        bb->writtenRot = r->transform()->rotation();
    }

    // Contact pairs of this step.
    std::map<Impl::PairKey, Impl::Contact> now;
    const int manifolds = im.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderAt(o0, pt.m_index0);
            Collider* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->binding_ || !c1->binding_) continue;
            if (!LayersCollide(LayerOf(c0), LayerOf(c1))) continue;
            const bool swap = c0->binding_->serial > c1->binding_->serial;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            Impl::Contact& ct = now[{a->binding_->serial, b->binding_->serial}];
            if (!ct.a) {
                ct.a = a;
                ct.b = b;
                ct.trigger = a->isTrigger || b->isTrigger;
                auto fill = [](Collision& col, Collider* other) {
                    col.collider = other;
                    col.gameObject = other->gameObject();
                    col.transform = other->transform();
                    col.rigidbody = other->binding_->attached;
                };
                fill(ct.forA, b);
                fill(ct.forB, a);
                auto vel = [](Collider* c) {
                    Rigidbody* r = c->binding_->attached;
                    return (r && r->binding_) ? r->binding_->preStepVelocity : Vec3(0.f);
                };
                ct.forA.relativeVelocity = vel(a) - vel(b);
                ct.forB.relativeVelocity = vel(b) - vel(a);
            }
            if (ct.trigger) continue;
            // normalWorldOnB points from body 1 towards body 0.
            const Vec3 n0 = FromBt(pt.m_normalWorldOnB);
            const Vec3 onA = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            const Vec3 onB = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            const Vec3 nA = swap ? -n0 : n0;
            ct.forA.contacts.push_back({onA, nA, pt.getDistance(), a, b});
            ct.forB.contacts.push_back({onB, -nA, pt.getDistance(), b, a});
            ct.forA.impulse += nA * pt.getAppliedImpulse();
            ct.forB.impulse -= nA * pt.getAppliedImpulse();
        }
    }
    for (auto& [key, rec] : im.pairs)
        if (!now.count(key) && rec.a && rec.b) im.queue.push_back(Impl::ExitOf(rec));
    std::map<Impl::PairKey, Impl::PairRec> next;
    for (auto& [key, ct] : now) {
        Impl::Pending p;
        p.phase = im.pairs.count(key) ? 1 : 0;
        next[key] = {ct.a, ct.b, ct.trigger};
        p.contact = std::move(ct);
        im.queue.push_back(std::move(p));
    }
    im.pairs = std::move(next);
    Flush();
}

namespace {

template <class F>
void Guarded(const char* what, Component* c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        GM_ERROR(what, " of ", c->name(), " failed: ", e.what());
    } catch (...) {
        GM_ERROR(what, " of ", c->name(), " failed");
    }
}

// The objects told about a collider's contacts: its own and its body's, while active.
std::vector<GameObject*> Recipients(Collider* c) {
    std::vector<GameObject*> out;
    auto add = [&](GameObject* g) {
        if (g && !g->destroyPending() && g->activeInHierarchy() &&
            std::find(out.begin(), out.end(), g) == out.end())
            out.push_back(g);
    };
    add(c->gameObject());
    if (c->physicsBinding() && c->physicsBinding()->attached) add(c->physicsBinding()->attached->gameObject());
    return out;
}

}  // namespace

void PhysicsModule::Flush() {
    Impl& im = *impl_;
    if (im.flushing) return;
    im.flushing = true;
    for (std::size_t i = 0; i < im.queue.size(); ++i) {
        const Impl::Pending ev = im.queue[i];  // copy: handlers may queue more
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.contact.a.Get() : ev.contact.b.Get();
            Collider* other = side == 0 ? ev.contact.b.Get() : ev.contact.a.Get();
            if (!self || !other) continue;
            const Collision& col = side == 0 ? ev.contact.forA : ev.contact.forB;
            for (GameObject* g : Recipients(self)) {
                std::vector<std::pair<Component*, AliveToken>> comps;
                for (Component* comp : g->GetComponents<Component>()) comps.emplace_back(comp, comp->AliveFlag());
                for (auto& [comp, alive] : comps) {
                    if (!*alive || !comp->awoken() || !ev.contact.a || !ev.contact.b) continue;
                    if (ev.contact.trigger) {
                        if (ev.phase == 0) Guarded("OnTriggerEnter", comp, [&] { comp->OnTriggerEnter(*other); });
                        if (ev.phase == 1) Guarded("OnTriggerStay", comp, [&] { comp->OnTriggerStay(*other); });
                        if (ev.phase == 2) Guarded("OnTriggerExit", comp, [&] { comp->OnTriggerExit(*other); });
                    } else {
                        if (ev.phase == 0) Guarded("OnCollisionEnter", comp, [&] { comp->OnCollisionEnter(col); });
                        if (ev.phase == 1) Guarded("OnCollisionStay", comp, [&] { comp->OnCollisionStay(col); });
                        if (ev.phase == 2) Guarded("OnCollisionExit", comp, [&] { comp->OnCollisionExit(col); });
                    }
                }
            }
        }
    }
    im.queue.clear();
    im.flushing = false;
}


// ---------------------------------------------------------------- queries

namespace {

bool HitTriggers(const PhysicsModule& m, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && m.queriesHitTriggers);
}

// Standalone objects are judged whole; a body's parts one by one as they are hit.
bool ObjectMayPass(const btCollisionObject* o, LayerMask mask, bool hitTriggers) {
    if (o->getUserIndex() == kStandaloneObject)
        return Accepts(static_cast<const Collider*>(o->getUserPointer()), mask, hitTriggers);
    return o->getUserIndex() == kBodyObject;
}

struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool hitTriggers;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_collisionObject, child);
        if (!Accepts(c, mask, hitTriggers)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = glm::normalize(FromBt(n));
        h.distance = (to - from).length() * r.m_hitFraction;
        h.collider = c;
        hits.push_back(h);
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
};

bool ValidRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
    return Finite(origin) && Finite(direction) && glm::length(direction) > 1e-8f && !(maxDistance < 0) &&
           !std::isnan(maxDistance);
}

void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    LayerMask mask;
    bool hitTriggers;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.f) return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        Collider* c = ColliderOfShape(other->getCollisionShape());
        if (!c) c = ColliderAt(other->getCollisionObject(), firstIsProbe ? index1 : index0);
        if (Accepts(c, mask, hitTriggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    LayerMask mask;
    bool hitTriggers;
    btVector3 from, to;
    bool any = false;
    RaycastHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction <= 0.f) return m_closestHitFraction;  // overlapping at the start
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_hitCollisionObject, child);
        if (!Accepts(c, mask, hitTriggers) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        const btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        any = true;
        best.point = FromBt(r.m_hitPointLocal);
        best.normal = glm::normalize(FromBt(n));
        best.distance = (to - from).length() * r.m_hitFraction;
        best.collider = c;
        return r.m_hitFraction;
    }
};

}  // namespace

std::vector<RaycastHit> PhysicsModule::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggerInteraction q) {
    if (!ValidRay(origin, direction, maxDistance)) return {};
    SyncTransforms();
    RayCollector cb;
    cb.mask = mask;
    cb.hitTriggers = HitTriggers(*this, q);
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + glm::normalize(direction) * std::min(maxDistance, kFarDistance));
    impl_->world.rayTest(cb.from, cb.to, cb);
    SortHits(cb.hits);
    return cb.hits;
}

bool PhysicsModule::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                            LayerMask mask, QueryTriggerInteraction q) {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, mask, q);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

bool PhysicsModule::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit,
                            const Quat& orientation, float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    if (!ValidRay(center, direction, maxDistance) || !Finite(halfExtents)) return false;
    SyncTransforms();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-3f))));
    SweepCollector cb;
    cb.mask = mask;
    cb.hitTriggers = HitTriggers(*this, q);
    cb.from = ToBt(center);
    cb.to = ToBt(center + glm::normalize(direction) * std::min(maxDistance, kFarDistance));
    const btQuaternion rot = ToBt(glm::normalize(orientation));
    impl_->world.convexSweepTest(&box, btTransform(rot, cb.from), btTransform(rot, cb.to), cb);
    if (!cb.any) return false;
    if (hit) *hit = cb.best;
    return true;
}

namespace {
std::vector<Collider*> Overlap(btDiscreteDynamicsWorld& world, btCollisionShape& shape, const Vec3& center,
                               const Quat& orientation, LayerMask mask, bool hitTriggers) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(center, orientation));
    OverlapCollector cb;
    cb.probe = &probe;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](Collider* a, Collider* b) {
        return a->physicsBinding()->serial < b->physicsBinding()->serial;
    });
    return cb.found;
}
}  // namespace

std::vector<Collider*> PhysicsModule::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                 const Quat& orientation, LayerMask mask,
                                                 QueryTriggerInteraction q) {
    if (!Finite(center) || !Finite(halfExtents)) return {};
    SyncTransforms();
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-3f))));
    return Overlap(impl_->world, box, center, orientation, mask, HitTriggers(*this, q));
}

std::vector<Collider*> PhysicsModule::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                    QueryTriggerInteraction q) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
    SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-3f));
    return Overlap(impl_->world, sphere, center, kIdentityQuat, mask, HitTriggers(*this, q));
}

// ---------------------------------------------------------------- the static forms

namespace {
PhysicsModule* CurrentModule() {
    PhysicsModule* m = PhysicsModule::Current();
    static bool warned = false;
    if (!m && !warned) {
        warned = true;
        GM_WARN("physics: no physics module is installed; queries find nothing");
    }
    return m;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    return m && m->Raycast(origin, direction, hit, maxDistance, mask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    return m ? m->RaycastAll(origin, direction, maxDistance, mask, q) : std::vector<RaycastHit>{};
}
bool Physics::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit,
                      const Quat& orientation, float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    return m && m->BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, mask, q);
}
std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           LayerMask mask, QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    return m ? m->OverlapBox(center, halfExtents, orientation, mask, q) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                              QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    return m ? m->OverlapSphere(center, radius, mask, q) : std::vector<Collider*>{};
}
void Physics::SetLayerName(int layer, const std::string& name) {
    if (PhysicsModule* m = CurrentModule()) m->SetLayerName(layer, name);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsModule* m = CurrentModule()) m->IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsModule* m = CurrentModule();
    return m && !m->LayersCollide(a, b);
}
void Physics::SyncTransforms() {
    if (PhysicsModule* m = CurrentModule()) m->SyncTransforms();
}

int LayerMask::NameToLayer(const std::string& name) {
    PhysicsModule* m = CurrentModule();
    if (m) return m->NameToLayer(name);
    return name == "Default" ? 0 : -1;
}
std::string LayerMask::LayerToName(int layer) {
    PhysicsModule* m = CurrentModule();
    if (m) return m->LayerToName(layer);
    return layer == 0 ? "Default" : "";
}
LayerMask LayerMask::GetMask(std::initializer_list<std::string> names) {
    std::uint32_t bits = 0;
    for (const std::string& n : names) {
        const int l = NameToLayer(n);
        if (l < 0)
            GM_WARN("physics: no layer named '", n, "'");
        else
            bits |= 1u << static_cast<unsigned>(l);
    }
    return LayerMask(bits);
}

// ---------------------------------------------------------------- components

Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    if (binding_ && binding_->bound) return binding_->attached;
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
    if (PhysicsModule* m = CurrentModule()) m->Add(this);
}
void Collider::OnDisable() {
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
    if (!binding_ || isKinematic) return;
    binding_->body->setLinearVelocity(ToBt(v));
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
    if (!binding_ || isKinematic) return;
    binding_->body->setAngularVelocity(ToBt(w));
    if (glm::length(w) > 0) binding_->body->activate(true);
}
Vec3 Rigidbody::position() const {
    return binding_ ? FromBt(binding_->body->getWorldTransform().getOrigin()) : transform()->position();
}
Quat Rigidbody::rotation() const {
    return binding_ ? FromBt(binding_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (!Finite(f)) {
        GM_WARN("physics: force on ", name(), " must be finite");
        return;
    }
    if (isKinematic) return;
    const float m = std::max(mass, 0.001f);
    if (!binding_) {
        if (mode == ForceMode::Impulse) velocity_ += f / m;
        if (mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    btRigidBody* b = binding_->body.get();
    b->activate(true);
    const float dt = engine().time().fixedDeltaTime;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * m)); break;
        case ForceMode::Impulse: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f / m) * b->getLinearFactor()); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor()); break;
    }
    (void)dt;
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (!Finite(t)) {
        GM_WARN("physics: torque on ", name(), " must be finite");
        return;
    }
    if (isKinematic) return;
    if (!binding_) {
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
    binding_->pendingPos = true;
    binding_->targetPos = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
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
}

bool Rigidbody::IsSleeping() const {
    if (!binding_ || isKinematic) return false;
    return binding_->body->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::Sleep() {
    if (binding_ && !isKinematic) {
        binding_->body->setLinearVelocity(btVector3(0, 0, 0));
        binding_->body->setAngularVelocity(btVector3(0, 0, 0));
        binding_->body->setActivationState(ISLAND_SLEEPING);
    }
}
void Rigidbody::WakeUp() {
    if (binding_ && !isKinematic) binding_->body->activate(true);
}

}  // namespace eng
