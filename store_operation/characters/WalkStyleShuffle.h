#pragma once
// The walk-style routine customers and pedestrians share: wait `delay` game seconds, tween the
// animator's "WalkStyle" to 1 over `changeTime` (written at once and at every step), wait, tween
// back to 0, and so on until the owner's routines and tweens are stopped. `value` is the owner's
// current walk style; the references must live as long as the owner (its own fields).
#include "engine/core/Routine.h"

namespace eng {
class Component;
}
namespace eng::anim {
class Animator;
}

namespace garmora {

eng::Routine WalkStyleShuffle(eng::Component* owner, eng::anim::Animator* animator, const float& delay,
                              const float& changeTime, float& value);

}  // namespace garmora
