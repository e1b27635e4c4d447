/*
 * Gathers the rigid bodies of an object tree and pushes them away from the object's position on
 * each enable. OnEnable uses the list as it stands, so bodies that join the tree later need
 * GetRBsInChildren first.
 */
#include "foundation/effects/ExplosionEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace garmora {

namespace {

// Goes depth first: the bodies of t come before those of its children.
void CollectBodies(eng::Transform* t, std::vector<eng::Ref<eng::Rigidbody>>& out) {
    for (eng::Rigidbody* rb : t->gameObject()->GetComponents<eng::Rigidbody>()) out.emplace_back(rb);
    for (eng::Transform* child : t->children()) CollectBodies(child, out);
}

}  // namespace

std::vector<eng::Ref<eng::Rigidbody>> ExplosionEffect::RigidbodiesIn(eng::GameObject& go) {
    std::vector<eng::Ref<eng::Rigidbody>> out;
    CollectBodies(go.transform(), out);
    return out;
}

void ExplosionEffect::OnEnable() {
    const eng::Vec3 centre = transform()->position();
    for (const eng::Ref<eng::Rigidbody>& ref : affectedRigidbodies)
        if (eng::Rigidbody* rb = ref.Get())
            rb->AddExplosionForce(explosionForce, centre, explosionRadius, upwardsModifier, eng::ForceMode::Impulse);
}

}  // namespace garmora
