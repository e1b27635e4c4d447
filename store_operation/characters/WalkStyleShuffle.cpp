/*
 * Swings a walk-style value between 0 and 1 for as long as its coroutine is resumed, starting one
 * tween after each delay and passing each step to the animator if there is one.
 */
#include "store_operation/characters/WalkStyleShuffle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"

namespace garmora {

eng::Routine WalkStyleShuffle(eng::Component* owner, eng::anim::Animator* animator, const float& delay,
                              const float& changeTime, float& value) {
    float target = 1;
    while (true) {
        co_await eng::WaitSeconds{delay};
        auto write = [animator, &value](float v) {
            value = v;
            if (animator) animator->SetFloat("WalkStyle", v);
        };
        write(value);
        // The tween is not awaited, so the next delay counts from its start: with delay 5 and
        // changeTime 2, the value rests for 3 seconds.
        eng::tween::Float(eng::tween::PropertyOf(owner, [&value] { return value; }, write), target, changeTime);
        target = 1 - target;
    }
}

}  // namespace garmora
