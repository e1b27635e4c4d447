#pragma once
// A tourist standing by the bus: on every enable it hides its phone, shuffles its three acts
// (idle cycle, selfie, talk) and plays them in that order, each to its end, over and over, until
// it is disabled. The idle cycle fires "Idle" and aims the "IdleType" blend at 1, 2, 3 and 4,
// holding each for its idleWaitTimes entry (8 s in all by default); the selfie fires
// "TakeSelfie" with the phone shown for waitAfterSelfie; the talk fires "Talk" and waits
// waitAfterTalk. All waits are game seconds.
//
//   OnEnable     shuffles and starts the acts.
//   FixedUpdate  the blend: currentIdleType moves toward targetIdleType by step / idleTransitionDuration.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace anim {
class Animator;
}
}  // namespace eng

namespace garmora {

class TouristAnimatorController : public eng::Component {
public:
    enum class Act { IdleCycle, Selfie, Talk };
    static const char* ActName(Act a);  // "idle", "selfie", "talk"

    eng::anim::Animator* animator = nullptr;
    float idleTransitionDuration = 1.f;
    float waitAfterSelfie = 2.f, waitAfterTalk = 2.f;
    std::vector<float> idleWaitTimes{2.f, 2.f, 2.f, 2.f};
    eng::GameObject* mobilePhone = nullptr;
    float targetIdleType = 1.f, currentIdleType = 1.f;
    std::vector<Act> actionSequence;
    int currentAct = -1;  // index into actionSequence of the act playing

    // The idle blend's step over dt seconds.
    void BlendIdle(float dt);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    eng::Routine RunActs();
    eng::Routine IdleCycle();
    eng::Routine Selfie();
    eng::Routine Talk();
    void Trigger(const char* name);
};

}  // namespace garmora
