#pragma once
// Making tweens. Each returns a running tween (it starts moving at the next step of the tween
// runner) whose settings can be chained:
//
//   eng::tween::Move(box, slot->position(), 0.2f).SetEase(Ease::OutQuad).OnComplete(...);
//   eng::tween::Kill(panel);  // every tween of panel, without completing them
//
// A null target or a bad duration is refused with a warning; the handle then does nothing.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {
class Transform;
}

namespace eng::tween {

enum class RotateMode {
    Fast,      // to the end angles the shortest way
    FullTurn,  // the end angles as given, so 0 to 360 is one full turn
};

// ---- Transform targets (the transform is the target for Kill)
Tween Move(Transform* t, const Vec3& worldEnd, float duration);
Tween MoveLocal(Transform* t, const Vec3& localEnd, float duration);
// Along the way to worldEnd the object leaves the straight line upwards (+Y) in numJumps arcs of
// height jumpPower.
Tween Jump(Transform* t, const Vec3& worldEnd, float jumpPower, int numJumps, float duration);
// To world or local rotation angles, in degrees.
Tween Rotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween RotateLocal(Transform* t, const Vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
// To a rotation, the shortest way.
Tween RotateQuaternion(Transform* t, const Quat& worldEnd, float duration);
Tween RotateLocalQuaternion(Transform* t, const Quat& localEnd, float duration);
// Local scale.
Tween Scale(Transform* t, const Vec3& end, float duration);
Tween Scale(Transform* t, float uniformEnd, float duration);

// ---- Float properties: image fill, a camera's field of view, a scroll position, an animator
// parameter... The UI and render modules expose theirs as a FloatProperty.
struct FloatProperty {
    const void* target = nullptr;  // what Kill(target) matches; may be null
    AliveToken alive;              // when given, the tween stops once it reads false
    std::function<float()> get;
    std::function<void(float)> set;
};
// A property of an object with an alive flag (a Component or GameObject): the object is the
// target and its destruction stops the tween.
template <class Owner>
FloatProperty PropertyOf(Owner* owner, std::function<float()> get, std::function<void(float)> set) {
    FloatProperty p{owner, owner ? owner->AliveFlag() : AliveToken{}, std::move(get), std::move(set)};
    return p;
}
Tween Float(FloatProperty property, float end, float duration);
// A value from start to end, handed to onStep at every step (the last one gives exactly end).
Tween Value(float start, float end, float duration, std::function<void(float)> onStep,
            const void* target = nullptr);

// ---- Sequences
Sequence NewSequence(const void* target = nullptr);

// ---- By target
int Kill(const void* target, bool complete = false);
bool IsTweening(const void* target);

}  // namespace eng::tween
