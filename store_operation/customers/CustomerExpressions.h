#pragma once
// Expression bubbles over a customer's head while the sale event runs: short sequences of happy
// or angry bubbles, one shown at a time, each for a random 3 to 5 s (the ExpressionsManager's
// timing). Outside the sale event nothing shows.
//   disable: stops the running sequence.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

namespace garmora {

struct CharacterTemplate;
class CustomerController;

enum class ExpressionType { Happy = 0, Angry = 1 };

// The shared timing of every customer's bubbles.
class ExpressionsManager : public eng::Component {
public:
    float minDelayBetweenExpressions = 3;  // shortest time one bubble stays, seconds
    float maxDelayBetweenExpressions = 5;
    int minExpressionsPerSequence = 3;  // fewest bubbles in a sequence
    int maxExpressionsPerSequence = 5;
};

class CustomerExpressions : public eng::Component {
public:
    // Template: the bubbles (hidden objects over the head).
    std::vector<eng::Ref<eng::GameObject>> happyExpressions;
    std::vector<eng::Ref<eng::GameObject>> angryExpressions;
    const std::vector<eng::Ref<eng::GameObject>>* selectedPool = nullptr;  // the running sequence's
    int randomIndex = -1;
    eng::Ref<eng::GameObject> currentExpression;  // the bubble shown last
    ExpressionsManager* expressionsManager = nullptr;
    int expressionCount = 0;
    eng::RoutineHandle currentSequence{};
    float waitTime = 0;
    ExpressionType currentType = ExpressionType::Happy;

    void Show_ExpressionSeq_Happy();
    void Show_ExpressionSeq_Angry();
    // Stops the running sequence and hides every bubble.
    void ResetExpressions();
    // The bubble showing now, if any.
    eng::GameObject* ShownBubble() const;

protected:
    void OnDisable() override;

private:
    void StartExpressionSequence(ExpressionType type);
    void HideAll();
    eng::Routine Sequence();
};

// The harness's view of a customer's waiting and face: "waitPose" (to 0.001; null away from a
// queue slot or waiting spot), "phone", "expression" (null, or its type and bubble) and "restored".
void AddCustomerAnimationState(const CustomerController& customer, nlohmann::json& out);

// Builds the template's bubbles above the customer's head (a holder turned to the player's camera,
// one picture per bubble) and its expressions component.
CustomerExpressions* AddCustomerExpressions(CustomerController& customer, const CharacterTemplate& tpl, float height);

}  // namespace garmora
