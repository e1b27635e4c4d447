/*
 * A coroutine moves currentLookAtWeight over the frames, and the IK pass hands it to the animator
 * with the target's position. The public methods stop a running coroutine before going on, so two
 * never write the weight at once.
 */
#include "store_operation/lookat/LookAtIk.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace garmora {

void LookAtIk::Awake() {
    if (!animator) animator = GetComponent<eng::anim::Animator>();
}

void LookAtIk::OnEnable() {
    ikActive = false;
    currentLookAtWeight = 0;
}

void LookAtIk::IncreaseLookAtWeight() {
    ikActive = true;
    if (lerp_) StopCoroutine(lerp_);
    lerp_ = StartCoroutine(Lerp(0, 1));
}

void LookAtIk::DecreaseLookAtWeight() {
    if (lerp_) StopCoroutine(lerp_);
    lerp_ = StartCoroutine(Lerp(1, 0));
}

void LookAtIk::DropLookAtWeight() {
    if (lerp_) StopCoroutine(lerp_);
    lerp_ = {};
    currentLookAtWeight = 0;
    if (animator) animator->SetLookAtWeight(0);
}

eng::Routine LookAtIk::Lerp(float from, float to) {
    timeElapsed = 0;
    while (timeElapsed < lerpDuration) {
        timeElapsed += engine().time().deltaTime;
        // With 2 seconds, 0.5 s gives k = 0.25: a rise stands at 0.25, a fall at 0.75. The clamp
        // keeps a long last frame from overshooting.
        const float k = lerpDuration > 0 ? std::clamp(timeElapsed / lerpDuration, 0.f, 1.f) : 1.f;
        currentLookAtWeight = from + (to - from) * k;
        co_await eng::NextFrame{};
    }
    currentLookAtWeight = to;
    // The loop has already set 0 and waited a frame, so the IK pass can apply it before the
    // look-at goes off.
    if (to < from) ikActive = false;
    lerp_ = {};
}

void LookAtIk::OnAnimatorIK() {
    eng::GameObject* target = HEAD_IK.Get();
    if (!ikActive || !animator || !target) return;
    animator->SetLookAtWeight(currentLookAtWeight);
    animator->SetLookAtPosition(target->transform()->position());
}

}  // namespace garmora
