#pragma once
// Decides at start (1 s after it), at each new day and at the tutorial's end whether box stacking
// is already granted ("BoxesStackType" 1: claimed today, 2: claimed for good) or its offer stands
// in the store with the daily or the lifetime look. Nothing before the tutorial is completed; no
// offer and no stacking for any other type.
//
//   start  hides the offer and asks again after initialActivationDelay (game time).
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class BoxesStackManager;

class BoxesStackRewardedManager : public eng::Component {
public:
    bool isDebug = false;
    float initialActivationDelay = 1.f;
    eng::GameObject* boxesStackInteractable = nullptr;  // the offer
    eng::GameObject* boxesStackMesh_Daily = nullptr;
    eng::GameObject* boxesStackMesh_LifeTime = nullptr;
    int type = 0;  // the last "BoxesStackType" read
    BoxesStackManager* boxesStackManager = nullptr;

    void Activate3DInteractable();
    void HandleDailyStacking();
    void HandleLifetimeStacking();
    void DeActivate3DInteractable();
    void ResetDailyAdStatus();

    // Which look the offer shows now: 0 none, 1 daily, 2 lifetime.
    int OfferShown() const;

protected:
    void Start() override;
};

}  // namespace garmora
