#pragma once
// Lets a cashier's head look at the player only while the player stands in front of the cashier
// (within acos(minDotThreshold) of its facing), by switching a look-at constraint.
//   start: takes the player from the registry when none is set.
//   physics step: tests and switches (nothing within 0.1 m, or without player or constraint).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng::anim {
class LookAtConstraint;
}

namespace garmora {

class ConditionalLookAt : public eng::Component {
public:
    eng::Ref<eng::anim::LookAtConstraint> lookAtConstraint;
    eng::Ref<eng::GameObject> cashier;
    eng::Ref<eng::GameObject> player;
    float minDotThreshold = 0.5f;
    eng::Vec3 toPlayer{0.f};
    float dot = 0;
    bool shouldBeActive = false;

protected:
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace garmora
