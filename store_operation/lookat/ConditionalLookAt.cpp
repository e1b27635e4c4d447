/*
 * Start looks up the player once; after that each physics step compares the cashier's facing with
 * the direction to the player and switches the constraint by the result.
 */
#include "store_operation/lookat/ConditionalLookAt.h"

#include "engine/anim/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

void ConditionalLookAt::Start() {
    if (player) return;
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->PlayerController)
        player = refs->PlayerController->gameObject();
}

void ConditionalLookAt::FixedUpdate() {
    eng::anim::LookAtConstraint* constraint = lookAtConstraint.Get();
    eng::GameObject* p = player.Get();
    eng::GameObject* self = cashier.Get() ? cashier.Get() : gameObject();
    if (!constraint || !p) return;
    toPlayer = p->transform()->position() - self->transform()->position();
    // Compares the squared length, so 0.01 stands for 0.1 m. This close the direction means
    // little, and the constraint keeps its last state.
    if (glm::dot(toPlayer, toPlayer) < 0.01f) return;
    const float len = glm::length(toPlayer);
    const eng::Vec3 dir = len > 1e-5f ? toPlayer / len : eng::Vec3{0.f};
    dot = glm::dot(self->transform()->forward(), dir);
    // With the default 0.5 a player 45 degrees off the facing (0.71) switches it on, one at 90
    // degrees (0) switches it off.
    shouldBeActive = dot >= minDotThreshold;
    if (constraint->constraintActive != shouldBeActive) constraint->constraintActive = shouldBeActive;
}

}  // namespace garmora
