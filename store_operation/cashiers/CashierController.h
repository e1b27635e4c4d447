#pragma once
// One cashier character. This first part holds the cashier's identity, its props, its two
// looks (regular and rewarded) and its head's look-at towards the player.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/Gender.h"

namespace eng::anim {
class LookAtConstraint;
}

namespace garmora {

class ConditionalLookAt;
class MoveOnPath;

class CashierController : public eng::Component {
public:
    // Template values.
    int cashierIndex = 0;  // the template's place in the cashier templates; stored as the hired id
    Gender gender = Gender::Female;
    std::map<std::string, eng::Vec4> matRegularCashier, matRewardedCashier;  // body colours by slot
    eng::Ref<eng::GameObject> CV, KeyBoard, Glasses, Cap;  // props
    eng::Ref<eng::anim::LookAtConstraint> headLookAtConstraint;
    ConditionalLookAt* conditionalLookAt = nullptr;
    MoveOnPath* moveOnPath = nullptr;
    bool rewardedCashier = false;

    // Paints the body in the regular or the rewarded cashier's colours.
    void ApplyLook();

protected:
    void Awake() override;
};

}  // namespace garmora
