/*
 * Turns a target, an end value and a duration into two callbacks for the tween runner: a capture
 * that reads the starting value and an apply that writes the value for progress p. The makers end
 * in Start, which fills a Core and registers it with the TweenModule when there is one. Where the
 * start is read from the target, capture and apply share it through a shared_ptr, so the capture
 * has to run before the first apply.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenModule.h"

namespace eng::tween {
namespace {

// Exact at both ends, so the last step lands on the end value bit for bit.
template <class T>
T Lerp(const T& a, const T& b, float p) {
    if (p == 1.f) return b;
    if (p == 0.f) return a;
    // p is not clamped: from 10 to 20, a p of 1.1 gives about 21, past the end.
    return a + (b - a) * p;
}

float CheckDuration(float duration, const char* what) {
    // isfinite also catches NaN, which a plain duration < 0 test would let through.
    if (!std::isfinite(duration) || duration < 0) {
        GM_WARN("tween: ", what, " duration ", duration, " refused; 0 is used");
        return 0;
    }
    return duration;
}

// Registers a tween with the current engine's runner.
Tween Start(const void* target, AliveToken alive, float duration, const char* what, std::function<void()> capture,
            std::function<void(float)> apply) {
    auto core = std::make_shared<detail::Core>();
    core->target = target;
    core->alive = std::move(alive);
    core->duration = CheckDuration(duration, what);
    core->capture = std::move(capture);
    core->apply = std::move(apply);
    // Without a module the handle is still returned, but its core is registered nowhere and keeps
    // its own default ease.
    if (TweenModule* m = Tweens()) {
        core->ease.kind = m->defaultEase();
        // Has to come before the return, where the move empties the pointer.
        m->Register(core);
    }
    return Tween(std::move(core));
}

// A tween that does nothing, for refused input.
Tween Refused(const char* what) {
    GM_WARN("tween: ", what, " of a missing target refused");
    // The blank core gives chained settings something to write to. It is not registered, so the
    // runner has nothing to step.
    return Tween(std::make_shared<detail::Core>());
}

// Dereferences t, so callers refuse a null transform first. A transform without a game object gets
// an empty token.
AliveToken AliveOf(Transform* t) { return t->gameObject() ? t->gameObject()->AliveFlag() : AliveToken{}; }

template <class V, class Get, class Set>
Tween TransformTween(Transform* t, const V& end, float duration, const char* what, Get get, Set set) {
    if (!t) return Refused(what);
    // Holds a default value until the capture fills it, so the tween starts from where the
    // transform is then, not from where it was when the tween was made.
    auto from = std::make_shared<V>();
    return Start(
        t, AliveOf(t), duration, what, [t, from, get] { *from = get(t); },
        [t, from, end, set](float p) { set(t, Lerp(*from, end, p)); });
}

Tween RotateEuler(Transform* t, const Vec3& endEuler, float duration, RotateMode mode, bool local) {
    const char* what = local ? "local rotate" : "rotate";
    if (!t) return Refused(what);
    const Quat endQ = Euler(endEuler);
    struct State {
        Quat fromQ;
        Vec3 fromEuler;
    };
    auto s = std::make_shared<State>();
    auto get = [t, local] { return local ? t->localRotation() : t->rotation(); };
    auto set = [t, local](const Quat& q) {
        if (local) t->setLocalRotation(q);
        else t->setRotation(q);
    };
    return Start(
        t, AliveOf(t), duration, what,
        [s, get, local, t] {
            // Both forms of the start are stored whatever the mode: the quaternion for Fast, the
            // angles for the other path.
            s->fromQ = get();
            s->fromEuler = local ? t->localEulerAngles() : t->eulerAngles();
        },
        [s, set, endQ, endEuler, mode](float p) {
            // Both modes finish on the same precomputed rotation, free of blending error.
            if (p == 1.f) return set(endQ);
            if (mode == RotateMode::Fast) return set(glm::slerp(s->fromQ, endQ, p));
            set(Euler(s->fromEuler + (endEuler - s->fromEuler) * p));
        });
}

Tween RotateQuat(Transform* t, const Quat& end, float duration, bool local) {
    const char* what = local ? "local rotate" : "rotate";
    if (!t) return Refused(what);
    // slerp expects unit quaternions, and the caller's may have another length.
    const Quat endQ = glm::normalize(end);
    auto from = std::make_shared<Quat>();
    return Start(
        t, AliveOf(t), duration, what, [t, from, local] { *from = local ? t->localRotation() : t->rotation(); },
        [t, from, endQ, local](float p) {
            const Quat q = p == 1.f ? endQ : glm::slerp(*from, endQ, p);
            if (local) t->setLocalRotation(q);
            else t->setRotation(q);
        });
}

}  // namespace

Tween Move(Transform* t, const Vec3& worldEnd, float duration) {
    return TransformTween(
        t, worldEnd, duration, "move", [](Transform* x) { return x->position(); },
        [](Transform* x, const Vec3& v) { x->setPosition(v); });
}

Tween MoveLocal(Transform* t, const Vec3& localEnd, float duration) {
    return TransformTween(
        t, localEnd, duration, "local move", [](Transform* x) { return x->localPosition(); },
        [](Transform* x, const Vec3& v) { x->setLocalPosition(v); });
}

Tween Jump(Transform* t, const Vec3& worldEnd, float jumpPower, int numJumps, float duration) {
    if (!t) return Refused("jump");
    if (numJumps < 1) {
        GM_WARN("tween: jump count ", numJumps, " refused; 1 is used");
        numJumps = 1;
    }
    // Becomes a straight move, without a warning, instead of writing NaN or infinity into y.
    if (!std::isfinite(jumpPower)) jumpPower = 0;
    auto from = std::make_shared<Vec3>();
    const float n = static_cast<float>(numJumps);
    return Start(
        t, AliveOf(t), duration, "jump", [t, from] { *from = t->position(); },
        [t, from, worldEnd, jumpPower, n](float p) {
            Vec3 v = Lerp(*from, worldEnd, p);
            // The ends get no arc, so p 1 lands exactly on worldEnd.
            if (p > 0 && p < 1) {
                const float f = p * n - std::floor(p * n);  // progress within the current arc
                // A parabola that is 0 at f 0 and f 1 and peaks at f 0.5. With 2 jumps, p 0.25
                // gives f 0.5 and 4 * 0.5 * 0.5 = 1, the full jumpPower; p 0.5 gives f 0, back on
                // the straight line between the jumps.
                v.y += jumpPower * 4 * f * (1 - f);
            }
            t->setPosition(v);
        });
}

Tween Rotate(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    return RotateEuler(t, endEuler, duration, mode, false);
}
Tween RotateLocal(Transform* t, const Vec3& endEuler, float duration, RotateMode mode) {
    return RotateEuler(t, endEuler, duration, mode, true);
}
Tween RotateQuaternion(Transform* t, const Quat& worldEnd, float duration) {
    return RotateQuat(t, worldEnd, duration, false);
}
Tween RotateLocalQuaternion(Transform* t, const Quat& localEnd, float duration) {
    return RotateQuat(t, localEnd, duration, true);
}

Tween Scale(Transform* t, const Vec3& end, float duration) {
    return TransformTween(
        t, end, duration, "scale", [](Transform* x) { return x->localScale(); },
        [](Transform* x, const Vec3& v) { x->setLocalScale(v); });
}
Tween Scale(Transform* t, float uniformEnd, float duration) { return Scale(t, Vec3{uniformEnd}, duration); }

Tween Float(FloatProperty property, float end, float duration) {
    // Both functions are needed: get for the start, set for each step. A null target is accepted.
    if (!property.get || !property.set) return Refused("float property");
    auto from = std::make_shared<float>();
    auto get = std::move(property.get);
    auto set = std::move(property.set);
    return Start(
        property.target, std::move(property.alive), duration, "float property", [from, get] { *from = get(); },
        [from, end, set](float p) { set(Lerp(*from, end, p)); });
}

Tween Value(float start, float end, float duration, std::function<void(float)> onStep, const void* target) {
    if (!onStep) return Refused("value");
    // The start is given, so the capture has nothing to read. No alive token is passed either;
    // target serves for matching by Kill and IsTweening.
    return Start(
        target, {}, duration, "value", [] {}, [start, end, onStep](float p) { onStep(Lerp(start, end, p)); });
}

Sequence NewSequence(const void* target) {
    auto core = std::make_shared<detail::Core>();
    core->isSequence = true;
    core->target = target;
    // Linear instead of the module's default ease, which would otherwise bend the sequence's own
    // progress.
    core->ease.kind = Ease::Linear;
    if (TweenModule* m = Tweens()) m->Register(core);
    return Sequence(std::move(core));
}

int Kill(const void* target, bool complete) {
    TweenModule* m = Tweens();
    return m ? m->Kill(target, complete) : 0;
}

bool IsTweening(const void* target) {
    TweenModule* m = Tweens();
    return m && m->IsTweening(target);
}

}  // namespace eng::tween
