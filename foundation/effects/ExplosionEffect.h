#pragma once
// A blast each time its object is activated: every rigid body of affectedRigidbodies that still
// exists gets an explosion impulse of explosionForce centred on this object, with
// explosionRadius and upwardsModifier.
//   enable: the blast.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

namespace garmora {

struct ExplosionSettings {
    std::vector<eng::Ref<eng::Rigidbody>> affectedRigidbodies;
    float explosionForce = 10.f;
    float explosionRadius = 5.f;
    float upwardsModifier = 1.75f;
};

class ExplosionEffect : public eng::Component, public ExplosionSettings {
public:
    explicit ExplosionEffect(ExplosionSettings s = {}) : ExplosionSettings(std::move(s)) {}

    // affectedRigidbodies = the rigid bodies of this object and all its children.
    void GetRBsInChildren() { affectedRigidbodies = RigidbodiesIn(*gameObject()); }
    static std::vector<eng::Ref<eng::Rigidbody>> RigidbodiesIn(eng::GameObject& go);

protected:
    void OnEnable() override;
};

}  // namespace garmora
