/*
 * Registers with the animation module while enabled, and on each Apply turns the object from its
 * current rotation towards the weighted mean position of its live sources.
 */
#include "engine/anim/LookAtConstraint.h"

#include <algorithm>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng::anim {

void LookAtConstraint::Apply() {
    if (!constraintActive || weight <= 0) return;
    Vec3 sum{0.f};
    float total = 0;
    for (const Source& s : sources)
        if (GameObject* go = s.source.Get(); go && s.weight > 0) {
            sum += go->transform()->position() * s.weight;
            total += s.weight;
        }
    // Without a live source of positive weight the rotation is left alone. Otherwise weights are
    // relative: positions 0 and 4 with weights 1 and 3 average to 3.
    if (total <= 0) return;
    Transform* t = transform();
    const Vec3 to = sum / total - t->position();
    if (glm::length(to) < 1e-4f) return;
    const Quat look = LookRotation(glm::normalize(to));
    t->setRotation(glm::slerp(t->rotation(), look, std::clamp(weight, 0.f, 1.f)));
}

void LookAtConstraint::OnEnable() {
    if (AnimationModule* m = Animation(engine())) m->Register(this);
}

void LookAtConstraint::OnDisable() {
    if (AnimationModule* m = engine().GetModule<AnimationModule>()) m->Unregister(this);
}

}  // namespace eng::anim
