#pragma once
// Moves the player's camera root to a cut-away view and back. The move waits initialWait seconds
// of game time, then runs over timeToLerp seconds of real time (so it also runs while game time
// is stopped). Leaving the player's view stores the camera root's pose in
// playerCamRootDefaultPos (the return pose); going back passes reset with that pose as target.
// A second cut-away while one is away keeps the stored return pose, and a timeToLerp of 0 or
// less lands at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

namespace garmora {

class PlayerCamLerp : public eng::Component {
public:
    eng::Transform* playerCamRoot = nullptr;
    eng::Transform* playerCamRootDefaultPos = nullptr;  // the stored return pose
    float initialWait = 0.1f;
    float timeToLerp = 1.f;
    eng::Transform* target = nullptr;
    bool allowLerp = false;
    bool adoptRotation = false;
    float t = 0;

    void LerpToPos(eng::Transform* target, bool adoptRot, bool reset);
    // The camera root takes the return pose at once.
    void ResetCamInstantly();

    // The camera root is at (or moving to) a cut-away view, not the player's own.
    bool isAway() const { return away_; }

protected:
    void Update() override;

private:
    void TriggerLerp() { allowLerp = true; }
    void Land();

    eng::Vec3 startPos_{0.f};
    eng::Quat startRot_{1.f, 0.f, 0.f, 0.f};
    bool away_ = false;
};

}  // namespace garmora
