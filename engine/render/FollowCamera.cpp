/*
 * Moves a virtual camera towards its target after the frame's updates, closing a share of the
 * remaining gap set by the damping. Snap uses the same goal without damping. Without a target,
 * both leave the pose alone.
 */
#include "engine/render/FollowCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {
float DampFraction(float damping, float dt) {
    // The negated test also catches NaN. It comes before the dt check, so an undamped camera
    // reaches its goal even when no time passes.
    if (!(damping > 0) || !std::isfinite(damping)) return 1.f;
    if (dt <= 0) return 0.f;
    // Exponential decay: 0.5 seconds of damping over a 0.5 second step closes about 0.63 of the
    // gap, and two steps of 0.25 close the same.
    return 1.f - std::exp(-dt / damping);
}
}  // namespace

Transform* FollowCamera::follow() const {
    GameObject* g = follow_.Get();
    return g ? g->transform() : nullptr;
}

void FollowCamera::setFollow(Transform* t) { follow_ = Ref<GameObject>(t ? t->gameObject() : nullptr); }

void FollowCamera::Snap() {
    Transform* target = follow();
    if (!target) return;
    transform()->setPosition(target->TransformPoint(followOffset));
    if (matchRotation) transform()->setRotation(target->rotation());
}

void FollowCamera::LateUpdate() {
    Transform* target = follow();
    if (!target) return;
    const float dt = engine().time().deltaTime;
    const Vec3 goal = target->TransformPoint(followOffset);
    const Vec3 pos = transform()->position();
    transform()->setPosition(glm::mix(pos, goal, DampFraction(positionDamping, dt)));
    if (matchRotation)
        transform()->setRotation(glm::slerp(transform()->rotation(), target->rotation(), DampFraction(rotationDamping, dt)));
}

void FollowCamera::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void FollowCamera::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng
