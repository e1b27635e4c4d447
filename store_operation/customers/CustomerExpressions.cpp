/*
 * Runs short timed sequences of picture bubbles over a customer and builds the objects they use.
 * AddCustomerExpressions creates the hidden bubbles and fills the two lists; a Show call picks one
 * of them and StartExpressionSequence replaces a running routine with a new one. Sequence takes
 * its list and bubble count from members, so these must be set before it starts. The state
 * snapshot finds the shown bubble by looking at which object is active, not by asking the routine.
 */
#include "store_operation/customers/CustomerExpressions.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/lookat/SimpleLookAt.h"

namespace garmora {

void CustomerExpressions::Show_ExpressionSeq_Happy() {
    selectedPool = &happyExpressions;
    StartExpressionSequence(ExpressionType::Happy);
}

void CustomerExpressions::Show_ExpressionSeq_Angry() {
    selectedPool = &angryExpressions;
    StartExpressionSequence(ExpressionType::Angry);
}

void CustomerExpressions::StartExpressionSequence(ExpressionType type) {
    if (!GameConstants::isBlackFridayActive) return;
    // Looked up on first use and then kept. While none is found, the lookup is repeated at each
    // start and the defaults below, 3 to 5, apply.
    if (!expressionsManager)
        if (ReferenceManager* refs = ReferenceManager::Instance()) expressionsManager = refs->ExpressionsManager;
    // Two routines at once would hide each other's bubbles, so the old one ends first.
    if (currentSequence) StopCoroutine(currentSequence);
    currentSequence = {};
    if (!gameObject()->activeInHierarchy()) return;
    const int fewest = expressionsManager ? expressionsManager->minExpressionsPerSequence : 3;
    const int most = expressionsManager ? expressionsManager->maxExpressionsPerSequence : 5;
    // Both ends can be drawn: with 3 and 5 a sequence has 3, 4 or 5 bubbles.
    expressionCount = engine().random().RangeInclusive(fewest, most);
    currentType = type;
    currentSequence = StartCoroutine(Sequence());
}

eng::Routine CustomerExpressions::Sequence() {
    const float shortest = expressionsManager ? expressionsManager->minDelayBetweenExpressions : 3.f;
    const float longest = expressionsManager ? expressionsManager->maxDelayBetweenExpressions : 5.f;
    for (int i = 0; i < expressionCount; ++i) {
        HideAll();
        // With an empty list or a lost bubble the waits still run, with nothing shown.
        if (selectedPool && !selectedPool->empty()) {
            // The upper end must stay exclusive, since the result is used as an index. The same
            // bubble can be drawn twice in a row.
            randomIndex = engine().random().Range(0, static_cast<int>(selectedPool->size()));
            currentExpression = (*selectedPool)[static_cast<std::size_t>(randomIndex)];
            if (eng::GameObject* bubble = currentExpression.Get()) bubble->SetActive(true);
        }
        // Drawn anew for each bubble: a sequence of 4 with delays of 3 to 5 s lasts between 12 and
        // 20 s.
        waitTime = engine().random().Range(shortest, longest);
        co_await eng::WaitSeconds{waitTime};
    }
    HideAll();
    // A finished routine gives up its handle, so a later start or reset does not try to stop it.
    currentSequence = {};
}

void CustomerExpressions::HideAll() {
    // Both lists are cleared, because the bubble still showing may come from a sequence of the
    // other type.
    for (const auto* pool : {&happyExpressions, &angryExpressions})
        for (const auto& bubble : *pool)
            if (eng::GameObject* go = bubble.Get()) go->SetActive(false);
}

void CustomerExpressions::ResetExpressions() {
    if (currentSequence) StopCoroutine(currentSequence);
    currentSequence = {};
    HideAll();
}

eng::GameObject* CustomerExpressions::ShownBubble() const {
    for (const auto* pool : {&happyExpressions, &angryExpressions})
        for (const auto& bubble : *pool)
            if (eng::GameObject* go = bubble.Get(); go && go->activeSelf()) return go;
    return nullptr;
}

void CustomerExpressions::OnDisable() {
    // This ends the routine but leaves the bubble objects as they are; ResetExpressions or the
    // next sequence hides them.
    StopAllCoroutines();
    currentSequence = {};
}

void AddCustomerAnimationState(const CustomerController& c, nlohmann::json& out) {
    const CustomerStep step = c.step();
    const bool atPlace = step == CustomerStep::Queued || step == CustomerStep::Waiting || step == CustomerStep::AtTill;
    // Rounded through thousandths: 0.12345 becomes 123.45, then 123, then 0.123.
    out["waitPose"] = atPlace && c.AnimatorController
                          ? nlohmann::json(std::round(static_cast<double>(c.AnimatorController->currentWaitStateValue) * 1000.0) / 1000.0)
                          : nlohmann::json();
    const eng::GameObject* phone = c.MobilePhone.Get();
    out["phone"] = phone && phone->activeSelf();
    const eng::GameObject* bubble = c.customerExpressions ? c.customerExpressions->ShownBubble() : nullptr;
    out["expression"] = bubble ? nlohmann::json{{"type", c.customerExpressions->currentType == ExpressionType::Angry ? "Angry" : "Happy"},
                                                {"bubble", bubble->name()}}
                               : nlohmann::json();
    out["restored"] = c.isSavedCustomer;
}

CustomerExpressions* AddCustomerExpressions(CustomerController& customer, const CharacterTemplate& tpl, float height) {
    eng::Engine& e = customer.engine();
    eng::GameObject* holder = e.CreateObject("Expressions", customer.transform());
    // The gap is added to the given height: 1.7 puts the bubbles at 2.05 above the customer's
    // origin.
    holder->transform()->setLocalPosition(eng::Vec3{0.f, height + 0.35f, 0.f});
    holder->AddComponent<SimpleLookAt>();
    auto* expressions = customer.gameObject()->AddComponent<CustomerExpressions>();
    auto build = [&](const std::vector<std::string>& textures, std::vector<eng::Ref<eng::GameObject>>& into) {
        for (const std::string& texture : textures) {
            eng::GameObject* bubble = e.CreateObject(texture, holder->transform());
            // The holder's forward points at the camera; the picture faces back along it.
            bubble->transform()->setLocalRotation(eng::Euler(0.f, 180.f, 0.f));
            bubble->transform()->setLocalScale(eng::Vec3{0.4f, 0.4f, 0.4f});
            auto* renderer = bubble->AddComponent<eng::MeshRenderer>(eng::Mesh::Quad(), eng::Vec4{1.f, 1.f, 1.f, 1.f});
            // Each bubble gets its own copy of the material; setting the texture on the shared one
            // would change everything else that uses it.
            auto material = std::make_shared<eng::Material>(*renderer->sharedMaterial());
            material->texture = texture;
            renderer->setSharedMaterial(material);
            bubble->SetActive(false);
            into.emplace_back(bubble);
        }
    };
    build(tpl.happyExpressions, expressions->happyExpressions);
    build(tpl.angryExpressions, expressions->angryExpressions);
    return expressions;
}

}  // namespace garmora
