/*
 * Keeps a Bullet dynamics world in step with the scene's Collider and Rigidbody components and
 * turns touching shapes into enter, stay and exit calls. Add only registers a part; Sync later
 * settles which body each collider moves with, builds its Bullet objects and poses what moved.
 * FixedStep syncs, steps the world, writes poses back to the transforms, then collects contact
 * pairs and flushes the queued messages, in that order. A collider either owns a standalone
 * collision object or, when solid and under a body, is a child of that body's compound shape.
 */
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using namespace detail;

namespace {
// Bullet asks this for each pair of child shapes when compounds meet. The parts of one body can
// lie on different layers, so a yes or no for the whole body is not enough. A shape that leads to
// no bound collider is let through.
bool ChildPairWanted(const btCollisionShape* a, const btCollisionShape* b) {
    Collider* ca = ColliderOfShape(a);
    Collider* cb = ColliderOfShape(b);
    if (!ca || !cb || !ca->physicsBinding() || !ca->physicsBinding()->module) return true;
    return ca->physicsBinding()->module->LayersCollide(LayerOf(ca), LayerOf(cb));
}
}  // namespace

PhysicsModule::PhysicsModule(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    layerNames_[0] = "Default";
    // Row a holds one bit for each layer b, so all ones means that every layer collides with every
    // other until IgnoreLayerCollision clears bits.
    for (auto& row : collisionMatrix_) row = 0xFFFFFFFFu;
    impl_->filter.module = this;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->world.setGravity(ToBt(gravity_));
    // Split impulse corrects penetration apart from the real velocities, so bodies pushed out of
    // an overlap do not gain speed from it.
    impl_->world.getSolverInfo().m_splitImpulse = true;
    // These two Bullet hooks are process-wide globals, not part of this world. ChildPairWanted
    // therefore finds the module through the collider's binding instead of relying on the one that
    // was constructed last.
    gCompoundChildShapePairCallback = &ChildPairWanted;
    gCompoundCompoundChildShapePairCallback = &ChildPairWanted;
}

// Takes each object out of the world before resetting the binding that owns it, since the world
// holds plain pointers. No pairs are ended and nothing is flushed, so no handler runs during
// teardown.
PhysicsModule::~PhysicsModule() {
    // Whatever is still registered leaves quietly: the engine is going away.
    for (Collider* c : std::vector<Collider*>(impl_->colliders)) {
        ColliderBinding* b = c->binding_.get();
        if (b->object) impl_->world.removeCollisionObject(b->object.get());
        c->binding_.reset();
        c->transform()->Unwatch();
    }
    for (Rigidbody* r : std::vector<Rigidbody*>(impl_->bodies)) {
        BodyBinding* b = r->binding_.get();
        if (b->inWorld) impl_->world.removeRigidBody(b->body.get());
        r->binding_.reset();
        r->transform()->Unwatch();
    }
    impl_->colliders.clear();
    impl_->bodies.clear();
}

// Gives null when no engine is current, so callers have to check the result.
PhysicsModule* PhysicsModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsModule>() : nullptr;
}

// A non-finite vector is refused and the old gravity stays, because one NaN would spread into the
// velocity of each body it reaches.
void PhysicsModule::setGravity(const Vec3& g) {
    if (!Finite(g)) {
        GM_WARN("physics: gravity must be finite; kept ", gravity_.x, ",", gravity_.y, ",", gravity_.z);
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(ToBt(g));
    // Bodies carry BT_DISABLE_WORLD_GRAVITY, so the world's own gravity does not reach them.
    // Marking everything changed makes the next full sync compare each body's gravity with
    // gravity_, set it and wake the body if it differs.
    impl_->allChanged = true;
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

// Returns the lowest index when two layers share a name. The empty name is turned away first,
// because it would otherwise match the first unnamed layer.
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
    // The matrix is kept symmetric, so LayersCollide can read either row. For layers 3 and 5, bitA
    // is 8 and bitB is 32: ignoring clears 32 in row 3 and 8 in row 5.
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
    // Neither -1 nor -2 is a layer in 0..31, so the next full sync sees a layer change in each
    // part. Standalone objects are then taken out and added again and bodies are rebuilt, which
    // makes Bullet filter their pairs with the new matrix.
    for (Rigidbody* r : impl_->bodies) r->binding_->builtLayer = -2;
    impl_->allChanged = true;
}

// Layers outside 0..31 collide with everything; the check also keeps the shift below 32 and the
// row index in range.
bool PhysicsModule::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return true;
    return (collisionMatrix_[a] & (1u << static_cast<unsigned>(b))) != 0;
}

// ---------------------------------------------------------------- shapes

namespace {

// The collider's own shape fields, unscaled: kind (0 box, 1 sphere, 2 capsule) and dimensions.
Vec4 RawShape(const Collider* c) {
    // The result is compared as a whole with the binding's stored copy to notice edits. Each kind
    // therefore fills the fields it does not use with zeros, and the capsule's direction is stored
    // as a float next to its sizes.
    switch (c->shape()) {
        case ColliderShape::Box: {
            const Vec3& s = static_cast<const BoxCollider*>(c)->size();
            return {0.f, s.x, s.y, s.z};
        }
        case ColliderShape::Sphere: return {1.f, static_cast<const SphereCollider*>(c)->radius(), 0.f, 0.f};
        case ColliderShape::Capsule: {
            auto* cap = static_cast<const CapsuleCollider*>(c);
            return {2.f, cap->radius(), cap->height(), static_cast<float>(cap->direction())};
        }
    }
    return {-1.f, 0.f, 0.f, 0.f};
}

// Kind and world dimensions of a collider at the given scale.
Vec4 ShapeKey(const Vec4& raw, const Vec3& lossy) {
    // Mirrored objects have negative scale, but a shape needs positive sizes, so only magnitudes
    // count. The kMin floor keeps a flattened or zero-sized collider from becoming a degenerate
    // shape.
    const Vec3 s = glm::abs(lossy);
    constexpr float kMin = 1e-3f;
    switch (static_cast<int>(raw.x)) {
        case 0: {
            // Bullet's box takes half extents: size (2, 1, 4) at scale (1, -3, 0.5) gives (1, 1.5,
            // 1).
            const Vec3 h = glm::max(glm::abs(Vec3(raw.y, raw.z, raw.w)) * s * 0.5f, Vec3(kMin));
            return {0.f, h.x, h.y, h.z};
        }
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        case 1: return {1.f, std::max(std::abs(raw.y) * std::max({s.x, s.y, s.z}), kMin), 0.f, 0.f};
        case 2: {
            const int axis = std::clamp(static_cast<int>(raw.w), 0, 2);
            const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            const float r = std::max(std::abs(raw.y) * across, kMin);
            const float h = std::abs(raw.z) * s[axis];
            // Bullet's capsule height is the straight part between the two caps, while the
            // collider's height includes them. Radius 0.5, height 2 along y at scale (2, 3, 1)
            // gives a radius of 1 and a full height of 6, so 4 is stored. A capsule shorter than
            // its own diameter gets 0 and acts as a sphere.
            return {2.f, r, std::max(0.f, h - 2.f * r), static_cast<float>(axis)};
        }
        default: return {-1.f, 0.f, 0.f, 0.f};
    }
}

// Builds from the key alone, so equal keys mean equal shapes and callers can keep the old shape
// while the key is unchanged. Gives null for an unknown kind.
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
    p.center = c->center();
    // The center is in the collider's local space, so it is scaled per axis, then rotated, then
    // added. Center (1, 0, 0) at scale 2, turned 90 degrees about y, lands at (0, 0, -2) from the
    // object.
    p.pos = t->position() + p.rot * (c->center() * p.scale);
    return p;
}

// Walks from the collider's own object up through its parents and returns the first body
// registered with this module, so the nearest body wins over one further up. Bodies without a
// binding, such as one just removed, are passed over.
Rigidbody* BodyFor(const Collider* c, const PhysicsModule* m) {
    for (const GameObject* g = c->gameObject(); g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        for (Rigidbody* r : g->GetComponents<Rigidbody>())
            if (r->physicsBinding() && r->physicsBinding()->module == m) return r;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- joining and leaving

namespace {
// Queues a collider for the attachment pass in Sync. The flag keeps it in the list once however
// often it is listed, and Sync clears the flag as it empties the list.
void ListForAttachment(PhysicsModule::Impl& im, Collider* c) {
    ColliderBinding* b = c->physicsBinding();
    if (b->listedStructure) return;
    b->listedStructure = true;
    im.structureColliders.push_back(c);
}

// The colliders at or under a transform that this module holds.
void ListSubtree(PhysicsModule::Impl& im, const PhysicsModule* m, Transform* t) {
    for (Collider* c : t->gameObject()->GetComponents<Collider>())
        if (c->physicsBinding() && c->physicsBinding()->module == m) ListForAttachment(im, c);
    for (Transform* child : t->children()) ListSubtree(im, m, child);
}
}  // namespace

// Only registers the collider: no shape or world object exists until the next Sync attaches it.
// The serial fixes the order of joining, which Sync sorts by and which CollectContacts uses to
// order the two sides of a pair. Adding it twice does nothing.
void PhysicsModule::Add(Collider* c) {
    if (c->binding_) return;
    c->binding_ = std::make_unique<ColliderBinding>();
    c->binding_->module = this;
    c->binding_->serial = impl_->nextSerial++;
    impl_->colliders.push_back(c);
    ListForAttachment(*impl_, c);
    c->transform()->Watch(&impl_->moved);
    impl_->watchers[c->transform()].colliders.push_back(c);
}

void PhysicsModule::Add(Rigidbody* r) {
    if (r->binding_) return;
    auto b = std::make_unique<BodyBinding>();
    b->module = this;
    b->serial = impl_->nextSerial++;
    b->compound = std::make_unique<btCompoundShape>();
    const btTransform pose = ToBt(r->transform()->position(), r->transform()->rotation());
    b->motion = std::make_unique<btDefaultMotionState>(pose);
    // Mass 1 and the shared empty shape only serve to construct the body. RebuildBody puts in the
    // real mass and compound and adds it to the world.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, b->motion.get(), &impl_->emptyShape);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyObject);
    b->body->setUserPointer(r);
    // Remove(Rigidbody*) saves the velocities into these same fields, so a body that leaves and
    // joins again keeps its motion.
    b->body->setLinearVelocity(ToBt(r->velocity_));
    b->body->setAngularVelocity(ToBt(r->angularVelocity_));
    b->stepPose = pose;
    r->binding_ = std::move(b);
    impl_->bodies.push_back(r);
    // The colliders under it move with it from now on.
    ListSubtree(*impl_, this, r->transform());
    r->transform()->Watch(&impl_->moved);
    impl_->watchers[r->transform()].bodies.push_back(r);
}

namespace {
// Removes every equal entry and keeps the order of the rest, which matters because members must
// line up with the compound's children.
template <class T>
void EraseValue(std::vector<T>& v, const T& x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// Puts a collider on the list that a full Sync reads, once per sync thanks to the changed flag. A
// collider that is not registered here is ignored; it is read afresh when it joins.
void PhysicsModule::NoteChanged(Collider* c) {
    ColliderBinding* b = c->binding_.get();
    if (!b || b->module != this || b->changed) return;
    b->changed = true;
    impl_->changedColliders.push_back(c);
}

void PhysicsModule::NoteChanged(Rigidbody* r) {
    BodyBinding* b = r->binding_.get();
    if (!b || b->module != this || b->changed) return;
    b->changed = true;
    impl_->changedBodies.push_back(r);
}

// Targets stay on their own list because even a sync that ignores field changes has to look at
// them. Sync drops an entry once neither a position nor a rotation is pending.
void PhysicsModule::NoteTarget(Rigidbody* r) {
    BodyBinding* b = r->binding_.get();
    if (!b || b->module != this || b->listedTarget) return;
    b->listedTarget = true;
    impl_->targets.push_back(r);
}

// Forgets a transform's part that leaves the world.
template <class T>
static void Unlist(std::unordered_map<const Transform*, PhysicsModule::Impl::Watchers>& watchers, const Transform* t,
                   T* part) {
    auto it = watchers.find(t);
    if (it == watchers.end()) return;
    // The entry goes once both lists are empty, so the map does not keep a pointer to a transform
    // after its last physics part has left.
    if constexpr (std::is_same_v<T, Collider>)
        EraseValue(it->second.colliders, part);
    else
        EraseValue(it->second.bodies, part);
    if (it->second.colliders.empty() && it->second.bodies.empty()) watchers.erase(it);
}

// Takes a collider's shape out of the world; the binding stays registered.
static void Unbind(btDiscreteDynamicsWorld& world, Collider* c) {
    ColliderBinding* b = c->physicsBinding();
    // The object leaves the world before it is freed, and it is freed before the shape it points
    // to, which is reset further down.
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
    // No real key equals this one, so the next comparison with ShapeKey sees a change and builds a
    // shape again.
    b->key = Vec4(-1.f);
}

// The order matters. The pairs end while the collider is still bound, and its body is noted before
// Unbind clears the member link. The collider then leaves each list before Flush runs handlers, so
// a sync they cause no longer sees it. The binding goes last.
void PhysicsModule::Remove(Collider* c) {
    if (!c->binding_ || c->binding_->module != this) return;
    // Pairs it was in end now, on both sides.
    impl_->EndPairsOf(c);
    // Its body is built again without it.
    if (Rigidbody* body = c->binding_->member) NoteChanged(body);
    Unbind(impl_->world, c);
    EraseValue(impl_->colliders, c);
    if (c->binding_->changed) EraseValue(impl_->changedColliders, c);
    if (c->binding_->listedStructure) EraseValue(impl_->structureColliders, c);
    Unlist(impl_->watchers, c->transform(), c);
    // Exits name the collider, so it keeps a binding (outside the world) until they are raised.
    Flush();
    c->binding_.reset();
    c->transform()->Unwatch();
}

// The colliders are unbound and listed while the body still exists. The next Sync asks BodyFor for
// each of them, by which time this body has no binding and is skipped. The velocities are read
// before the binding that owns the Bullet body is reset.
void PhysicsModule::Remove(Rigidbody* r) {
    if (!r->binding_ || r->binding_->module != this) return;
    BodyBinding* bb = r->binding_.get();
    // Its colliders go back to the world standalone, or to a body above it.
    for (Collider* c : impl_->colliders) {
        ColliderBinding* b = c->binding_.get();
        // Member covers the solid parts in the compound; attached also covers triggers, which only
        // follow the body with an object of their own.
        if (b->member == r || b->attached == r) {
            Unbind(impl_->world, c);
            ListForAttachment(*impl_, c);
        }
    }
    if (bb->inWorld) impl_->world.removeRigidBody(bb->body.get());
    r->velocity_ = FromBt(bb->body->getLinearVelocity());
    r->angularVelocity_ = FromBt(bb->body->getAngularVelocity());
    EraseValue(impl_->bodies, r);
    // A resting pair may have depended on this body, so CollectContacts has to look at those pairs
    // again.
    impl_->restingChanged = true;
    if (bb->changed) EraseValue(impl_->changedBodies, r);
    if (bb->listedTarget) EraseValue(impl_->targets, r);
    Unlist(impl_->watchers, r->transform(), r);
    r->binding_.reset();
    r->transform()->Unwatch();
}

void PhysicsModule::OnObjectDestroyed(GameObject& go) {
    // Most objects have no physics: they cost no walk over the registered parts.
    const bool physical = std::any_of(go.components().begin(), go.components().end(), [](const auto& c) {
        return dynamic_cast<const Collider*>(c.get()) || dynamic_cast<const Rigidbody*>(c.get());
    });
    if (!physical) return;
    // Walks a copy, because Remove erases from the registered list and can run handlers.
    for (Collider* c : std::vector<Collider*>(impl_->colliders))
        if (c->gameObject() == &go) Remove(c);
    for (Rigidbody* r : std::vector<Rigidbody*>(impl_->bodies))
        if (r->gameObject() == &go) Remove(r);
}

// ---------------------------------------------------------------- syncing transforms

namespace {

// The dynamics world's defaults would put the object in the static group with static ones masked
// out. The explicit group and mask avoid this, so two standalone colliders, such as a trigger and
// a wall, are not kept apart by those bits.
void AddStandalone(btDiscreteDynamicsWorld& world, ColliderBinding* b) {
    world.addCollisionObject(b->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Builds a body's compound, mass, flags and pose from its current members and settings, and puts
// it back into the world. Taking it out first drops its cached pairs and contacts, so they are
// filtered and found anew. Velocities are not touched and carry over.
void RebuildBody(btDiscreteDynamicsWorld& world, btSphereShape& emptyShape, Rigidbody* r,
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
        b->raw = RawShape(c);
        const Vec4 key = ShapeKey(b->raw, p.scale);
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
        // Children are placed relative to the body. They are added in the order of members, so
        // child i is members[i]; Sync relies on this when it moves a single part.
        compound->addChildShape(ToBt(invRot * (p.pos - bodyPos), invRot * p.rot), b->shape.get());
    }
    const bool empty = compound->getNumChildShapes() == 0;
    // The body is pointed at the new compound before the old one is freed in the next statement,
    // so it does not hold a dead shape.
    body->setCollisionShape(empty ? static_cast<btCollisionShape*>(&emptyShape) : compound.get());
    bb->compound = std::move(compound);

    const bool kinematic = r->isKinematic();
    const float mass = std::max(r->mass(), 0.001f);
    // The flags are read before setMassProps, which marks a body of zero mass as static by itself.
    // Writing this value back afterwards leaves a kinematic body with the kinematic bit alone.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_STATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        body->setMassProps(0.f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        if (!empty) bb->compound->calculateLocalInertia(mass, inertia);
        // Bullet takes zero inertia as an infinite one, and the body could not rotate. Without a
        // usable shape each axis gets a tenth of the mass, so mass 2 gives 0.2.
        if (inertia.isZero()) inertia = btVector3(1, 1, 1) * (0.1f * mass);
        body->setMassProps(mass, inertia);
    }
    if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->updateInertiaTensor();
    body->setSleepingThresholds(0.1f, 0.1f);
    if (kinematic) {
        // The forced call is needed in both branches: setActivationState does not leave
        // DISABLE_DEACTIVATION, so a body switched from kinematic to dynamic would never sleep
        // again.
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
            // Sweeping starts once a step's movement exceeds half the smallest half extent. For a
            // half extent of 0.1 the threshold is 0.05 and the swept sphere has radius 0.04, small
            // enough to stay inside the body.
            body->setCcdMotionThreshold(smallest * 0.5f);
            body->setCcdSweptSphereRadius(smallest * 0.4f);
        }
    }
    const btTransform pose = ToBt(bodyPos, bodyRot);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    bb->motion->setWorldTransform(pose);
    // The step pose restarts here too, so a kinematic body gets no velocity from the distance
    // between its old pose and this one.
    bb->stepPose = pose;
    bb->writtenPos = bodyPos;
    bb->writtenRot = bodyRot;
    // Keeps the mass as set, not the clamped one. Otherwise a mass of 0 would differ from the
    // stored 0.001 at each sync and rebuild the body every time.
    bb->builtMass = r->mass();
    bb->builtKinematic = kinematic;
    bb->builtLayer = r->gameObject()->layer();
    world.addRigidBody(body);
    // Comes after setMassProps because Bullet turns the acceleration into a force using the mass
    // it has at that moment.
    body->setGravity(r->useGravity() && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    bb->inWorld = true;
    bb->dirty = false;
}

// A frozen axis gets factor 0, so Bullet's impulses and forces have no effect along it; a free
// axis gets 1.
btVector3 AxisFactor(std::uint32_t constraints, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {(constraints & x) ? 0.f : 1.f, (constraints & y) ? 0.f : 1.f, (constraints & z) ? 0.f : 1.f};
}

}  // namespace

void PhysicsModule::SyncTransforms() { Sync(true); }

void PhysicsModule::SyncMoved() {
    // Nothing the world follows moved and nothing joined or left: the world is as the last sync
    // left it.
    const bool attach = impl_->structureDirty || !impl_->structureColliders.empty();
    // Passing attach on as fields means that a part that has just joined or left gets a full sync,
    // while plain movement takes the shorter path.
    if (!attach && Transform::WatchedClock() <= impl_->syncedClock) return;
    Sync(attach);
}

// Works in a fixed order: gather the affected parts, settle attachment, update bodies, then
// standalone colliders. Attachment comes first because it can change a body's members and add
// bodies to the set. A sync without fields leaves the change lists and allChanged as they are for
// the next full one.
void PhysicsModule::Sync(bool fields) {
    Impl& im = *impl_;
    // Only what moved since the last sync is posed again: a transform's change stamp says so.
    // Without `fields` (queries between steps) only what moved is looked at at all.
    const std::uint64_t since = im.syncedClock;
    auto moved = [since](const Transform* t) { return t->changeStamp() > since; };

    // The parts this sync looks at: those whose transforms were stamped, those whose settings
    // changed (with `fields`), bodies with a move target, and, after a world-wide change,
    // every part. Each is taken once, and they are looked at in the order they joined, as
    // Bullet's own lists keep them.
    const std::uint64_t pass = ++im.syncs;
    std::vector<Collider*>& cols = im.syncColliders;
    std::vector<Rigidbody*>& bods = im.syncBodies;
    cols.clear();
    bods.clear();
    auto takeCollider = [&](Collider* c) {
        ColliderBinding* b = c->binding_.get();
        // The pass number grows with each sync, so an old mark never matches and no flags need
        // clearing. A part reached by several routes, such as moved and changed, is still taken
        // once.
        if (b->lookedAt == pass) return;
        b->lookedAt = pass;
        cols.push_back(c);
    };
    auto takeBody = [&](Rigidbody* r) {
        BodyBinding* b = r->binding_.get();
        if (b->lookedAt == pass) return;
        b->lookedAt = pass;
        bods.push_back(r);
    };
    if (fields && im.allChanged) {
        im.allChanged = false;
        for (Collider* c : im.colliders) takeCollider(c);
        for (Rigidbody* r : im.bodies) takeBody(r);
    }
    for (Transform* t : im.moved.list) {
        t->TakenFromMoved();
        auto it = im.watchers.find(t);
        if (it == im.watchers.end()) continue;
        for (Collider* c : it->second.colliders) takeCollider(c);
        for (Rigidbody* r : it->second.bodies) takeBody(r);
    }
    im.moved.list.clear();
    if (fields) {
        for (Collider* c : im.changedColliders) {
            c->binding_->changed = false;
            takeCollider(c);
        }
        im.changedColliders.clear();
        for (Rigidbody* r : im.changedBodies) {
            r->binding_->changed = false;
            takeBody(r);
        }
        im.changedBodies.clear();
    }
    // A target does not stamp the transform, so these bodies would not turn up in the moved list.
    for (Rigidbody* r : im.targets) takeBody(r);
    auto bySerial = [](const auto* x, const auto* y) { return x->physicsBinding()->serial < y->physicsBinding()->serial; };
    std::sort(cols.begin(), cols.end(), bySerial);

    // Attachment: which body each collider moves with, and whether it is that body's part.
    for (Collider* c : cols) {
        ColliderBinding* b = c->binding_.get();
        // A new parent or a switched trigger flag can change which body a collider belongs to, so
        // attachment is resolved for all colliders in this same sync.
        if (b->bound && b->parent != c->transform()->parent()) im.structureDirty = true;
        if (b->bound && b->trigger != c->isTrigger()) im.structureDirty = true;
        // A part that moved or changed: its body looks at it again.
        if (b->member && b->member->binding_) takeBody(b->member);
    }
    // Attachment: the body each collider is a part of or follows, resolved again for every
    // collider after a change that may move any of them, else for those listed as they or a
    // body joined or left.
    auto attach = [&](Collider* c) {
        ColliderBinding* b = c->binding_.get();
        Rigidbody* att = BodyFor(c, this);
        // Solid colliders join the compound. A trigger under a body keeps its own object, because
        // the no-response flag belongs to a whole collision object and cannot be set for one
        // child.
        const bool asMember = att && !c->isTrigger();
        const bool same = b->bound && b->attached == att && (b->member != nullptr) == asMember &&
                          b->trigger == c->isTrigger();
        b->parent = c->transform()->parent();
        if (same) return;
        if (b->bound) {
            // Parts changed bodies: resting pairs are looked at again.
            im.restingChanged = true;
            // A collider that turns solid or trigger ends its pairs as it was.
            if (b->trigger != c->isTrigger()) im.EndPairsOf(c);
        }
        if (b->member && b->member->binding_) takeBody(b->member);
        Unbind(im.world, c);
        const WorldPose p = PoseOf(c);
        b->raw = RawShape(c);
        const Vec4 key = ShapeKey(b->raw, p.scale);
        if (key.x < 0) {
            GM_WARN("physics: collider on '", c->name(), "' has no shape kind; ignored");
            return;
        }
        b->trigger = c->isTrigger();
        b->attached = att;
        b->bound = true;
        if (asMember) {
            b->member = att;
            // The member gets no shape here: Unbind left its key at -1, so RebuildBody builds the
            // shape and records the pose and layer. The body was marked dirty, so that happens
            // later in this sync.
            att->binding_->members.push_back(c);
            att->binding_->dirty = true;
            takeBody(att);
            return;
        }
        b->shape = BuildShape(key);
        b->shape->setUserPointer(c);
        b->key = key;
        b->object = std::make_unique<btCollisionObject>();
        b->object->setCollisionShape(b->shape.get());
        b->object->setUserIndex(kStandaloneObject);
        b->object->setUserPointer(c);
        int flags = att ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b->object->setCollisionFlags(flags);
        // A static collider counts as asleep, so a sleeping body lying on it has no active side
        // and CollectContacts skips their manifold. A trigger that follows a body stays active, so
        // its overlaps are looked at even when the other side sleeps.
        b->object->forceActivationState(att ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        b->object->setWorldTransform(ToBt(p.pos, p.rot));
        b->pos = p.pos;
        b->rot = p.rot;
        b->scale = p.scale;
        b->center = p.center;
        b->layer = LayerOf(c);
        AddStandalone(im.world, b);
    };
    if (im.structureDirty) {
        im.structureDirty = false;
        im.restingChanged = true;
        // Parts moved between bodies: every body looks at its parts again.
        for (Rigidbody* r : im.bodies) takeBody(r);
        for (Collider* c : im.colliders) attach(c);
    } else {
        // In the order they joined, as a full pass takes them.
        std::sort(im.structureColliders.begin(), im.structureColliders.end(), bySerial);
        for (Collider* c : im.structureColliders) attach(c);
    }
    for (Collider* c : im.structureColliders) c->binding_->listedStructure = false;
    im.structureColliders.clear();
    // Sorted only now, since the attachment pass above may have taken more bodies.
    std::sort(bods.begin(), bods.end(), bySerial);

    // Bodies: field changes, parts moved or resized, poses set through the transform.
    for (Rigidbody* r : bods) {
        BodyBinding* bb = r->binding_.get();
        // A query's sync skips a body unless it has a target, its transform moved, or a part on
        // another object moved. Parts on the body's own object share its transform, so they need
        // no check of their own.
        if (!fields && !bb->pendingPos && !bb->pendingRot && !moved(r->transform()) &&
            std::none_of(bb->members.begin(), bb->members.end(),
                         [&](const Collider* c) { return c->gameObject() != r->gameObject() && moved(c->transform()); }))
            continue;
        if (bb->builtMass != r->mass() || bb->builtKinematic != r->isKinematic() ||
            bb->builtLayer != r->gameObject()->layer())
            bb->dirty = true;
        for (Collider* c : bb->members) {
            ColliderBinding* b = c->binding_.get();
            // The raw fields are compared first, so when ShapeKey runs here b->raw is known to be
            // current. Scale changes only show through the key and are worth computing only for a
            // transform that moved.
            if (b->layer != LayerOf(c) || b->raw != RawShape(c) ||
                (moved(c->transform()) && ShapeKey(b->raw, c->transform()->lossyScale()) != b->key))
                bb->dirty = true;
        }
        if (bb->dirty) {
            RebuildBody(im.world, im.emptyShape, r, gravity_);
        } else {
            // Parts that moved relative to the body.
            const Vec3 bodyPos = r->transform()->position();
            const Quat invRot = glm::inverse(r->transform()->rotation());
            for (std::size_t i = 0; i < bb->members.size(); ++i) {
                Collider* c = bb->members[i];
                if (c->center() == c->binding_->center && (c->gameObject() == r->gameObject() || !moved(c->transform())))
                    continue;
                const WorldPose p = PoseOf(c);
                const Vec3 lp = invRot * (p.pos - bodyPos);
                const Quat lr = invRot * p.rot;
                const btTransform& cur = bb->compound->getChildTransform(static_cast<int>(i));
                // Small rounding differences are ignored, otherwise a moving body would keep
                // updating and waking for parts that have not shifted. The absolute value is
                // needed because q and -q are the same rotation.
                if (glm::length(FromBt(cur.getOrigin()) - lp) > 1e-5f ||
                    std::abs(glm::dot(FromBt(cur.getRotation()), lr)) < 1.f - 1e-6f) {
                    bb->compound->updateChildTransform(static_cast<int>(i), ToBt(lp, lr), true);
                    bb->body->activate(true);
                }
                c->binding_->center = p.center;
            }
        }
        btRigidBody* body = bb->body.get();
        if (bb->builtDrag != r->drag() || bb->builtAngularDrag != r->angularDrag()) {
            bb->builtDrag = r->drag();
            bb->builtAngularDrag = r->angularDrag();
            // Bullet multiplies velocity by (1 - damping) to the power dt, so this makes the decay
            // exp(-drag * dt). Drag 1 gives a damping of about 0.632, and a step of 0.02 keeps
            // about 98 percent of the speed. Negative drag counts as 0, and the result stays
            // within Bullet's 0..1 range.
            const float linDamp = 1.f - std::exp(-std::max(0.f, r->drag()));
            const float angDamp = 1.f - std::exp(-std::max(0.f, r->angularDrag()));
            if (body->getLinearDamping() != linDamp || body->getAngularDamping() != angDamp)
                body->setDamping(linDamp, angDamp);
        }
        if (bb->builtConstraints != r->constraints()) {
            bb->builtConstraints = r->constraints();
            body->setLinearFactor(AxisFactor(r->constraints(), kFreezePositionX, kFreezePositionY, kFreezePositionZ));
            body->setAngularFactor(AxisFactor(r->constraints(), kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
        }
        const btVector3 g = (r->useGravity() && !r->isKinematic()) ? ToBt(gravity_) : btVector3(0, 0, 0);
        if (body->getGravity() != g) {
            body->setGravity(g);
            // A sleeping body would otherwise hang in place after its gravity was switched on or
            // turned.
            body->activate(true);
        }

        if (!moved(r->transform()) && !bb->pendingPos && !bb->pendingRot) continue;
        const Vec3 tp = r->transform()->position();
        const Quat tr = r->transform()->rotation();
        // FixedStep stamps the transform as well when it writes a pose back. Comparing with the
        // pose last written tells that apart from a pose set by other code, so a simulated body is
        // not teleported onto its own result.
        const bool posed = tp != bb->writtenPos || tr != bb->writtenRot;
        if (r->isKinematic()) {
            if (!posed && !bb->pendingPos && !bb->pendingRot) continue;
            Vec3 p = bb->pendingPos ? bb->targetPos : tp;
            Quat q = bb->pendingRot ? bb->targetRot : tr;
            const btTransform pose = ToBt(p, q);
            // The step moves it from its last step pose to this one (and so gives it a velocity);
            // a query sees it there already.
            bb->motion->setWorldTransform(pose);
            body->setWorldTransform(pose);
            im.world.updateSingleAabb(body);
            // With a target pending the transform has not moved yet. FixedStep moves it after the
            // step, clears the pending flags and records the written pose.
            if (!bb->pendingPos && !bb->pendingRot) {
                bb->writtenPos = tp;
                bb->writtenRot = tr;
            }
        } else if (posed || bb->pendingPos || bb->pendingRot) {
            const Vec3 p = bb->pendingPos ? bb->targetPos : tp;
            const Quat q = bb->pendingRot ? bb->targetRot : tr;
            const btTransform pose = ToBt(p, q);
            // A dynamic body is teleported: world, interpolation and motion-state poses are all
            // set together, and its velocity is left alone. Waking it lets it fall or collide from
            // the new place.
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
                // Read back from the transform instead of copied from the target, so the next
                // comparison is exact even if the way through a parent rounds the value.
                bb->writtenPos = r->transform()->position();
                bb->writtenRot = r->transform()->rotation();
                bb->pendingPos = bb->pendingRot = false;
            }
        }
    }

    // Standalone colliders: static ones moved through their transform, triggers that follow a body.
    for (Collider* c : cols) {
        ColliderBinding* b = c->binding_.get();
        if (!b->object || (!fields && !moved(c->transform()))) continue;
        const int layer = LayerOf(c);
        const Vec4 raw = RawShape(c);
        if (!moved(c->transform()) && raw == b->raw && layer == b->layer && c->center() == b->center) continue;
        const WorldPose p = PoseOf(c);
        b->raw = raw;
        const Vec4 key = ShapeKey(raw, p.scale);
        // A new shape or layer calls for fresh pairs, so the object is taken out and added again.
        // Movement alone only needs the new transform and bounds below.
        if (key != b->key || layer != b->layer) {
            im.world.removeCollisionObject(b->object.get());
            if (key != b->key) {
                auto shape = BuildShape(key);
                shape->setUserPointer(c);
                // The object takes the new shape before the assignment below frees the old one.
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
    // Read after the setPosition and setRotation calls above, so the stamps they leave do not
    // count as new movement at the next sync.
    im.syncedClock = Transform::ChangeClock();
    // A kinematic target is still pending here and keeps its place until FixedStep has used it; a
    // dynamic body's target was applied above and is dropped.
    std::erase_if(im.targets, [](Rigidbody* r) {
        BodyBinding* b = r->binding_.get();
        b->listedTarget = b->pendingPos || b->pendingRot;
        return !b->listedTarget;
    });
}


// ---------------------------------------------------------------- stepping

void PhysicsModule::FixedStep(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    Impl& im = *impl_;
    SyncTransforms();
    for (Rigidbody* r : im.bodies) {
        BodyBinding* bb = r->binding_.get();
        // Saved before the step because the solver changes velocities on impact, while contact
        // messages report the speed at which the two sides met.
        bb->preStepVelocity = FromBt(bb->body->getLinearVelocity());
        if (r->isKinematic()) {
            // Bullet derives the kinematic velocity from the step pose to the motion-state pose.
            btTransform next;
            bb->motion->getWorldTransform(next);
            bb->body->setInterpolationWorldTransform(bb->stepPose);
            // A kinematic body's speed comes from its travel: moving 0.1 units in a step of 0.02
            // gives 5 units per second. The step pose then advances, so a body that stays put has
            // speed 0 in the next step.
            bb->preStepVelocity = FromBt((next.getOrigin() - bb->stepPose.getOrigin()) / dt);
            bb->stepPose = next;
        }
    }
    // With zero substeps Bullet takes one step of exactly dt instead of collecting time for a
    // fixed step of its own.
    im.world.stepSimulation(dt, 0, dt);

    // Poses back to the transforms: bodies that moved in the step, and kinematic targets.
    for (Rigidbody* r : im.bodies) {
        BodyBinding* bb = r->binding_.get();
        btRigidBody* body = bb->body.get();
        const bool active = body->isActive();
        // A body that has just woken may have left what it rested on, so the resting pairs are
        // checked again in CollectContacts.
        if (active && !bb->wasActive) im.restingChanged = true;
        bb->wasActive = active;
        // The transform drives a kinematic body, so only a pending target is written to it; the
        // simulated pose is copied back for active dynamic bodies alone.
        if (r->isKinematic()) {
            if (!bb->pendingPos && !bb->pendingRot) continue;
            if (bb->pendingPos) r->transform()->setPosition(bb->targetPos);
            if (bb->pendingRot) r->transform()->setRotation(bb->targetRot);
            bb->pendingPos = bb->pendingRot = false;
        } else if (active) {
            const btTransform& t = body->getWorldTransform();
            r->transform()->setPosition(FromBt(t.getOrigin()));
            r->transform()->setRotation(FromBt(t.getRotation()));
        } else {
            continue;
        }
        bb->writtenPos = r->transform()->position();
        bb->writtenRot = r->transform()->rotation();
    }
    // Contacts are handled after the poses are written, so handlers find the transforms where the
    // step left them.
    CollectContacts();
    Flush();
}

namespace {

// The world object a collider's shape is part of (its own, or its body's), or null.
const btCollisionObject* WorldObjectOf(const Collider* c) {
    const ColliderBinding* b = c ? c->physicsBinding() : nullptr;
    if (!b) return nullptr;
    if (b->object) return b->object.get();
    if (b->member && b->member->physicsBinding()) return b->member->physicsBinding()->body.get();
    return nullptr;
}

// Calls f for the collider's own object, then for the object of the body it is attached to. When
// both are the same object it is called once, so no message arrives twice. Objects that are
// inactive or being destroyed get none.
template <class F>
void ForEachRecipient(Collider* c, F&& f) {
    GameObject* own = c->gameObject();
    auto ok = [](GameObject* g) { return g && !g->destroyPending() && g->activeInHierarchy(); };
    if (ok(own)) f(own);
    const ColliderBinding* b = c->physicsBinding();
    GameObject* body = (b && b->attached) ? b->attached->gameObject() : nullptr;
    if (body != own && ok(body)) f(body);
}

// Whether a component on either side may handle the message.
bool AnyHandler(Collider* a, Collider* b, Component::ContactMessage m) {
    bool any = false;
    auto check = [&](GameObject* g) {
        for (const auto& comp : g->components())
            if (comp->awoken() && comp->MayHandle(m)) any = true;
    };
    ForEachRecipient(a, check);
    if (!any) ForEachRecipient(b, check);
    return any;
}

// Phase is 0 for enter, 1 for stay and anything else for exit, which this code passes as 2.
Component::ContactMessage MessageOf(bool trigger, int phase) {
    if (trigger)
        return phase == 0 ? Component::kTriggerEnterMessage
               : phase == 1 ? Component::kTriggerStayMessage
                            : Component::kTriggerExitMessage;
    return phase == 0 ? Component::kCollisionEnterMessage
           : phase == 1 ? Component::kCollisionStayMessage
                        : Component::kCollisionExitMessage;
}

}  // namespace

// Compares this step's touching pairs with the last step's and queues enter, stay and exit for
// the pairs a handler is listening to. Manifolds between two sleeping (or static) objects are not
// looked at: their pairs stay as they were, without stay messages. Nothing is allocated here
// once the pairs and the queue have grown to the scene's size.
void PhysicsModule::CollectContacts() {
    Impl& im = *impl_;
    const std::size_t firstEvent = im.queued;
    const std::uint64_t step = ++im.step;
    const int manifolds = im.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = im.dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Skipping a manifold leaves the pair's seenStep behind; the scan below then finds both
        // sides inactive and keeps the pair as resting instead of ending it.
        if (!o0->isActive() && !o1->isActive()) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps points in a manifold while the surfaces are still slightly apart, so a
            // point being there does not yet mean the shapes touch.
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = ColliderAt(o0, pt.m_index0);
            Collider* c1 = ColliderAt(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->binding_ || !c1->binding_) continue;
            if (!LayersCollide(LayerOf(c0), LayerOf(c1))) continue;
            // Bullet may report the two objects either way round. Putting the lower serial first
            // gives each pair one key: serials 7 and 3 become {3, 7} whichever body comes first.
            const bool swap = c0->binding_->serial > c1->binding_->serial;
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const Impl::PairKey key{a->binding_->serial, b->binding_->serial};
            auto [it, fresh] = im.pairs.try_emplace(key);
            Impl::PairRec& rec = it->second;
            if (fresh) {
                rec.a = a;
                rec.b = b;
                rec.trigger = a->isTrigger() || b->isTrigger();
            }
            rec.resting = false;
            if (rec.seenStep != step) {
                // First contact of the pair in this step.
                const int phase = fresh || rec.seenStep == 0 ? 0 : 1;
                rec.seenStep = step;
                // The index holds only within this step, because the queue is sorted at the end of
                // it. Later points of the same pair use it to add to the same event; -1 means that
                // no handler wants the pair.
                rec.event = -1;
                if (AnyHandler(a, b, MessageOf(rec.trigger, phase))) {
                    rec.event = static_cast<int>(im.queued);
                    Impl::Pending& ev = im.Enqueue(phase, key, rec);
                    auto vel = [](Collider* c) {
                        Rigidbody* r = c->binding_->attached;
                        return (r && r->binding_) ? r->binding_->preStepVelocity : Vec3(0.f);
                    };
                    // Each side sees the other reversed: with a at 5 and b at 2 along x, a is
                    // given 3 and b is given -3. A collider without a body counts as standing
                    // still.
                    ev.contact.forA.relativeVelocity = vel(a) - vel(b);
                    ev.contact.forB.relativeVelocity = vel(b) - vel(a);
                }
            }
            if (rec.trigger || rec.event < 0) continue;
            Impl::Contact& ct = im.queue[static_cast<std::size_t>(rec.event)].contact;
            // normalWorldOnB points from body 1 towards body 0.
            const Vec3 n0 = FromBt(pt.m_normalWorldOnB);
            // Each side is given the point on the other collider's surface and a normal that
            // points towards itself, whichever way round Bullet had the two objects.
            const Vec3 onA = FromBt(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
            const Vec3 onB = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
            const Vec3 nA = swap ? -n0 : n0;
            ct.forA.contacts.push_back({onA, nA, pt.getDistance(), a, b});
            ct.forB.contacts.push_back({onB, -nA, pt.getDistance(), b, a});
            // Normal impulses add up over the pair's points. With nA pointing up, points of 3 and
            // 4 give a 7 upwards and b 7 downwards.
            ct.forA.impulse += nA * pt.getAppliedImpulse();
            ct.forB.impulse -= nA * pt.getAppliedImpulse();
        }
    }
    // Pairs not touching in this step end, unless both sides sleep (then they still touch).
    // A pair found resting stays so until a body wakes or parts change bodies: only then are
    // the resting pairs looked at again.
    const bool rescan = im.restingChanged;
    im.restingChanged = false;
    for (auto it = im.pairs.begin(); it != im.pairs.end();) {
        Impl::PairRec& rec = it->second;
        if (rec.seenStep == step || (rec.resting && !rescan)) {
            ++it;
            continue;
        }
        // A collider that is gone or out of the world has no object here, so its pair cannot count
        // as resting and ends.
        const btCollisionObject* oa = WorldObjectOf(rec.a.Get());
        const btCollisionObject* ob = WorldObjectOf(rec.b.Get());
        if (oa && ob && !oa->isActive() && !ob->isActive()) {
            rec.resting = true;
            ++it;
            continue;
        }
        // No exit is queued if either collider no longer exists, as the message could not name it.
        // The pair is erased either way.
        if (rec.a && rec.b && AnyHandler(rec.a.Get(), rec.b.Get(), MessageOf(rec.trigger, 2)))
            im.Enqueue(2, it->first, rec);
        it = im.pairs.erase(it);
    }
    // Exits first, then the rest, each in the order of the pairs' colliders.
    std::sort(im.queue.begin() + static_cast<std::ptrdiff_t>(firstEvent),
              im.queue.begin() + static_cast<std::ptrdiff_t>(im.queued),
              [](const Impl::Pending& x, const Impl::Pending& y) {
                  if ((x.phase == 2) != (y.phase == 2)) return x.phase == 2;
                  return x.key < y.key;
              });
}

void PhysicsModule::Flush() {
    Impl& im = *impl_;
    // A handler can remove a collider and so call Flush again. The inner call returns at once, and
    // the outer loop, which reads im.queued anew each round, reaches whatever was added.
    if (im.flushing) return;
    im.flushing = true;
    for (std::size_t i = 0; i < im.queued; ++i) {
        const Impl::Pending& ev = im.queue[i];  // stays in place while handlers queue more
        const Component::ContactMessage message = MessageOf(ev.contact.trigger, ev.phase);
        // Both colliders hear of the event, each with the other as the partner and its own view of
        // normals, impulse and velocity.
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? ev.contact.a.Get() : ev.contact.b.Get();
            Collider* other = side == 0 ? ev.contact.b.Get() : ev.contact.a.Get();
            if (!self || !other) continue;
            const Collision& col = side == 0 ? ev.contact.forA : ev.contact.forB;
            ForEachRecipient(self, [&](GameObject* g) {
                // By index: a handler may add components.
                for (std::size_t k = 0; k < g->components().size(); ++k) {
                    Component* comp = g->components()[k].get();
                    // The handles are checked again for each component, because the handler before
                    // it may have destroyed either collider.
                    if (!comp->awoken() || !comp->MayHandle(message) || !ev.contact.a || !ev.contact.b) continue;
                    switch (message) {
                        case Component::kTriggerEnterMessage:
                            Guarded("OnTriggerEnter", comp, [&] { comp->OnTriggerEnter(*other); });
                            break;
                        case Component::kTriggerStayMessage:
                            Guarded("OnTriggerStay", comp, [&] { comp->OnTriggerStay(*other); });
                            break;
                        case Component::kTriggerExitMessage:
                            Guarded("OnTriggerExit", comp, [&] { comp->OnTriggerExit(*other); });
                            break;
                        case Component::kCollisionEnterMessage:
                            Guarded("OnCollisionEnter", comp, [&] { comp->OnCollisionEnter(col); });
                            break;
                        case Component::kCollisionStayMessage:
                            Guarded("OnCollisionStay", comp, [&] { comp->OnCollisionStay(col); });
                            break;
                        case Component::kCollisionExitMessage:
                            Guarded("OnCollisionExit", comp, [&] { comp->OnCollisionExit(col); });
                            break;
                    }
                }
            });
        }
    }
    // Only the count goes back to zero, so the queue's entries remain for later steps to use
    // again.
    im.queued = 0;
    im.flushing = false;
}

}  // namespace eng
