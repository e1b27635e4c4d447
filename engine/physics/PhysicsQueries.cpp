/*
 * Answers ray, sweep and overlap questions against the Bullet world and reports engine colliders
 * instead of Bullet objects. Each query checks its arguments, calls SyncMoved so the world is up
 * to date, then runs a Bullet test with a callback struct. The callback filters twice: coarsely
 * per collision object before the narrow test, then per collider once a hit names the exact part.
 * The static Physics and LayerMask functions at the end forward to the current module and fall
 * back to a neutral answer when there is none.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsInternal.h"

namespace eng {

using namespace detail;

// ---------------------------------------------------------------- queries

namespace {

// The per-call choice wins; the module's queriesHitTriggers counts only for UseGlobal, and any
// remaining value means triggers are skipped.
bool HitTriggers(const PhysicsModule& m, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && m.queriesHitTriggers);
}

// Standalone objects are judged whole; a body's parts one by one as they are hit.
bool ObjectMayPass(const btCollisionObject* o, LayerMask mask, bool hitTriggers) {
    // The user pointer is read as a Collider only under this index, so whatever tags an object
    // kStandaloneObject must also store its Collider there.
    if (o->getUserIndex() == kStandaloneObject)
        return Accepts(static_cast<const Collider*>(o->getUserPointer()), mask, hitTriggers);
    // A body passes here even if none of its colliders match the mask, because they may differ in
    // layer or trigger state. Each callback must therefore call Accepts again on the collider it
    // resolves. Objects with any other user index are left out of queries.
    return o->getUserIndex() == kBodyObject;
}

// Gathers every accepted hit along a ray, unsorted. The caller must set from and to to the same
// ends it gives rayTest, because hit points and distances are computed from them.
struct RayCollector : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool hitTriggers;
    btVector3 from, to;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; a simple shape
        // comes without shape info, and -1 then stands for no particular child.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_collisionObject, child);
        if (!Accepts(c, mask, hitTriggers)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        // A normal given in the object's space is turned by its basis alone: a direction must not
        // pick up the object's translation.
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.normal = glm::normalize(FromBt(n));
        // The fraction runs from 0 to 1 over the whole ray, so a hit at 0.25 on a ray 20 long lies
        // at distance 5.
        h.distance = (to - from).length() * r.m_hitFraction;
        h.collider = c;
        hits.push_back(h);
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
};

// Direction needs a usable length because callers normalize it. An infinite maxDistance passes and
// is cut to kFarDistance later; NaN needs its own test, since NaN < 0 is false.
bool ValidRay(const Vec3& origin, const Vec3& direction, float maxDistance) {
    return Finite(origin) && Finite(direction) && glm::length(direction) > 1e-8f && !(maxDistance < 0) &&
           !std::isnan(maxDistance);
}

// The nearest accepted hit only: Bullet shortens the ray to each closer hit it reports.
struct ClosestRay : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    bool hitTriggers;
    btVector3 from, to;
    // Says whether best holds a hit; until then best has no meaning.
    bool any = false;
    RaycastHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // On a tie the hit found first stays. The any test matters at the far end:
        // m_closestHitFraction starts at 1, so without it a first hit at exactly maxDistance would
        // be dropped.
        if (any && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderAt(r.m_collisionObject, child);
        // Returning the unchanged fraction keeps the ray at its present length, so a rejected
        // collider does not hide accepted ones behind it.
        if (!Accepts(c, mask, hitTriggers)) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        any = true;
        best.point = FromBt(from.lerp(to, r.m_hitFraction));
        best.normal = glm::normalize(FromBt(n));
        best.distance = (to - from).length() * r.m_hitFraction;
        best.collider = c;
        return r.m_hitFraction;
    }
};

// Nearest first; hits at equal distance keep the order in which Bullet reported them.
void SortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

// Collects each accepted collider touching the probe once, however many contact points it has. The
// probe pointer must be set before the test, as it tells the two sides of a contact apart.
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
        // Bullet can report points where the shapes are merely close. A positive distance is a
        // gap; zero (just touching) and negative (penetrating) count as overlap.
        if (cp.getDistance() > 0.f) return 0;
        // The probe may come as either side of the pair, so the other side's wrapper and its
        // matching index have to be picked together.
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
        // The shape in the wrapper can be the very child that was touched, which names its
        // collider directly; the object and child index are the fallback when that shape maps to
        // none.
        Collider* c = ColliderOfShape(other->getCollisionShape());
        if (!c) c = ColliderAt(other->getCollisionObject(), firstIsProbe ? index1 : index0);
        if (Accepts(c, mask, hitTriggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// Keeps the nearest accepted hit of a moving convex shape. Things it already overlaps at the start
// are passed over, so a box starting inside one wall can still report the next.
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
        // A hit at an equal fraction replaces the earlier one here, so on a tie the last reported
        // collider wins, unlike in ClosestRay.
        if (!Accepts(c, mask, hitTriggers) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        const btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        any = true;
        // Despite its name, Bullet gives this point in world space for convex sweeps, so no
        // transform is applied.
        best.point = FromBt(r.m_hitPointLocal);
        best.normal = glm::normalize(FromBt(n));
        // This is how far the shape travelled, not how far away the point is: a sphere of radius 1
        // swept straight at a wall 10 away stops at distance 9, with the point at 10.
        best.distance = (to - from).length() * r.m_hitFraction;
        best.collider = c;
        return r.m_hitFraction;
    }
};

}  // namespace

std::vector<RaycastHit> PhysicsModule::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggerInteraction q) {
    if (!ValidRay(origin, direction, maxDistance)) return {};
    // Comes after the argument check, so a rejected query does no work on the world, and before
    // the test, so objects moved since the last step are found where they are now.
    SyncMoved();
    RayCollector cb;
    cb.mask = mask;
    cb.hitTriggers = HitTriggers(*this, q);
    cb.from = ToBt(origin);
    // Normalizing makes maxDistance the true length whatever the direction's size: (0, 0, 4) with
    // maxDistance 20 ends 20 along z, not 80. The cap keeps the end point finite when maxDistance
    // is infinite.
    cb.to = ToBt(origin + glm::normalize(direction) * std::min(maxDistance, kFarDistance));
    impl_->world.rayTest(cb.from, cb.to, cb);
    SortHits(cb.hits);
    return cb.hits;
}

bool PhysicsModule::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                            LayerMask mask, QueryTriggerInteraction q) {
    if (!ValidRay(origin, direction, maxDistance)) return false;
    SyncMoved();
    ClosestRay cb;
    cb.mask = mask;
    cb.hitTriggers = HitTriggers(*this, q);
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + glm::normalize(direction) * std::min(maxDistance, kFarDistance));
    impl_->world.rayTest(cb.from, cb.to, cb);
    if (!cb.any) return false;
    // The output is written only on a hit and may be null when the caller wants just yes or no; on
    // a miss it keeps its old contents.
    if (hit) *hit = cb.best;
    return true;
}

namespace {
// The nearest hit of a shape swept along a direction.
bool Sweep(btDiscreteDynamicsWorld& world, const btConvexShape& shape, const Vec3& from, const Quat& orientation,
           const Vec3& direction, float maxDistance, LayerMask mask, bool hitTriggers, RaycastHit* hit) {
    // Callers must have passed ValidRay and synced the world first; neither is repeated here. The
    // orientation stays the same along the whole sweep.
    SweepCollector cb;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.from = ToBt(from);
    cb.to = ToBt(from + glm::normalize(direction) * std::min(maxDistance, kFarDistance));
    const btQuaternion rot = ToBt(glm::normalize(orientation));
    world.convexSweepTest(&shape, btTransform(rot, cb.from), btTransform(rot, cb.to), cb);
    if (!cb.any) return false;
    if (hit) *hit = cb.best;
    return true;
}
}  // namespace

bool PhysicsModule::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit* hit,
                            const Quat& orientation, float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    if (!ValidRay(center, direction, maxDistance) || !Finite(halfExtents)) return false;
    SyncMoved();
    // Half extents lose their sign and get a small minimum, so a flat box still has volume: (-2,
    // 0, 1) becomes (2, 0.001, 1).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-3f))));
    return Sweep(impl_->world, box, center, orientation, direction, maxDistance, mask, HitTriggers(*this, q), hit);
}

bool PhysicsModule::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                               float maxDistance, LayerMask mask, QueryTriggerInteraction q) {
    if (!ValidRay(origin, direction, maxDistance) || !std::isfinite(radius) || radius < 0) return false;
    SyncMoved();
    // A zero radius is allowed and widened to 0.001, while a negative one has already been refused
    // above.
    btSphereShape sphere(std::max(radius, 1e-3f));
    return Sweep(impl_->world, sphere, origin, kIdentityQuat, direction, maxDistance, mask, HitTriggers(*this, q), hit);
}

namespace {
// Tests a shape at rest using a temporary collision object that is never added to the world, so
// the probe and shape need to live only for this call.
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
    // Contacts arrive in whatever order Bullet visits pairs; sorting by serial gives callers a
    // stable order. Every collider found must have a physics binding, since it is dereferenced
    // unchecked.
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
    SyncMoved();
    // Same treatment of negative and flat extents as in BoxCast.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-3f))));
    return Overlap(impl_->world, box, center, orientation, mask, HitTriggers(*this, q));
}

std::vector<Collider*> PhysicsModule::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                    QueryTriggerInteraction q) {
    if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
    SyncMoved();
    btSphereShape sphere(std::max(radius, 1e-3f));
    return Overlap(impl_->world, sphere, center, kIdentityQuat, mask, HitTriggers(*this, q));
}

// ---------------------------------------------------------------- the static forms


bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    // Without a current module this is a plain miss and hit is left untouched.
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
bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction q) {
    PhysicsModule* m = CurrentModule();
    return m && m->SphereCast(origin, radius, direction, hit, maxDistance, mask, q);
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
    // The module stores the opposite sense, hence the negation. With no module the answer is
    // false: nothing is ignored.
    return m && !m->LayersCollide(a, b);
}
void Physics::SyncTransforms() {
    if (PhysicsModule* m = CurrentModule()) m->SyncTransforms();
}

int LayerMask::NameToLayer(const std::string& name) {
    PhysicsModule* m = CurrentModule();
    if (m) return m->NameToLayer(name);
    // Without a module just the one built-in name is known, matching LayerToName's fallback; -1
    // means no such layer.
    return name == "Default" ? 0 : -1;
}
std::string LayerMask::LayerToName(int layer) {
    PhysicsModule* m = CurrentModule();
    if (m) return m->LayerToName(layer);
    return layer == 0 ? "Default" : "";
}
// Builds a mask with one bit per named layer: layers 0 and 3 give 1 | 8 = 9. Repeated names change
// nothing, an unknown name is warned about and skipped, and an empty list gives an empty mask.
LayerMask LayerMask::GetMask(std::initializer_list<std::string> names) {
    std::uint32_t bits = 0;
    for (const std::string& n : names) {
        const int l = NameToLayer(n);
        // Negative layers must be caught before the shift, which is defined only for 0 to 31.
        if (l < 0)
            GM_WARN("physics: no layer named '", n, "'");
        else
            bits |= 1u << static_cast<unsigned>(l);
    }
    return LayerMask(bits);
}

}  // namespace eng
