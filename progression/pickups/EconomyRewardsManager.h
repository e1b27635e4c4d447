#pragma once
// Shows or hides the free cash and energy pickups: shown once the tutorial is completed and the
// remote switch "is3DCashEnergy" is 1, or always with isDebug. Decided at scene start and again
// when the tutorial completes; a change of the switch takes effect at the next scene start.
//
//   Start  Activate3DEconomyRewards.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class EconomyRewardsManager : public eng::Component {
public:
    bool isDebug = false;
    eng::GameObject* EconomyRewards = nullptr;  // the group of pickups

    void Activate3DEconomyRewards();
    bool Shown() const;

protected:
    void Start() override;
};

}  // namespace garmora
