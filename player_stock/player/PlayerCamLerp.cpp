#include "player_stock/player/PlayerCamLerp.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace garmora {

void PlayerCamLerp::LerpToPos(eng::Transform* newTarget, bool adoptRot, bool reset) {
    if (!playerCamRoot || !newTarget) {
        GM_WARN("camera lerp: ", playerCamRoot ? "no target to move to" : "no camera root to move");
        return;
    }
    target = newTarget;
    startPos_ = playerCamRoot->position();
    startRot_ = playerCamRoot->rotation();
    if (!reset) {
        // Only the player's own view is a return pose: a cut-away reached from another keeps the
        // pose stored when the first one left the player.
        if (!away_ && playerCamRootDefaultPos) playerCamRootDefaultPos->SetPositionAndRotation(startPos_, startRot_);
        away_ = true;
    } else {
        away_ = false;
    }
    t = 0;
    allowLerp = false;
    adoptRotation = adoptRot;
    CancelInvoke("TriggerLerp");
    Invoke("TriggerLerp", initialWait, [this] { TriggerLerp(); });
}

void PlayerCamLerp::ResetCamInstantly() {
    CancelInvoke("TriggerLerp");
    allowLerp = false;
    t = 0;
    away_ = false;
    if (!playerCamRoot || !playerCamRootDefaultPos) return;
    playerCamRoot->SetPositionAndRotation(playerCamRootDefaultPos->position(), playerCamRootDefaultPos->rotation());
}

void PlayerCamLerp::Update() {
    if (!allowLerp) return;
    if (!playerCamRoot || !target) {
        allowLerp = false;
        t = 0;
        return;
    }
    // A move of no length lands at once.
    t = timeToLerp > 0 ? t + eng::Time::unscaledDeltaTime() / timeToLerp : 1.f;
    const float k = glm::clamp(t, 0.f, 1.f);
    playerCamRoot->setPosition(startPos_ + (target->position() - startPos_) * k);
    if (adoptRotation) playerCamRoot->setRotation(glm::slerp(startRot_, target->rotation(), k));
    if (t >= 1.f) Land();
}

void PlayerCamLerp::Land() {
    allowLerp = false;
    t = 0;
}

}  // namespace garmora
