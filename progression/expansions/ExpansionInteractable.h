#pragma once
// The sign standing before the next expansion's wall, once the first-time tutorial is done: the
// level it waits for ("Reach Shop Level 4"), or its price and, looked at, the hint "Interact to
// unlock this expansion." with the title; the action button or a tap opens the expansion pop-up.
// Nothing is offered while a box is carried. Other signs are hidden.
#include <string>
#include <vector>

#include "player_stock/interaction/Interactable.h"

namespace eng {
class Collider;
class GameObject;
class TextMesh;
}  // namespace eng

namespace garmora {

class ExpansionCard;

class ExpansionInteractable : public Interactable {
public:
    ExpansionCard* expansionCard = nullptr;
    std::vector<eng::GameObject*> allExpWalls;  // the wall pieces that burst (each has an ExplodeMe)
    eng::GameObject* expInteractableGO = nullptr;  // the sign
    eng::Collider* interactableCollider = nullptr;
    std::string hintString = "Interact to unlock this expansion.";
    eng::TextMesh* titleText = nullptr;
    eng::GameObject* notAvailableGO = nullptr;
    eng::TextMesh* instText = nullptr;
    eng::GameObject* availableGO = nullptr;
    eng::TextMesh* priceText = nullptr;
    int expansionNo = 0;

    void UpdateStatus();
    void OnInteracted();
    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;

protected:
    // start: the card is bound; the title and hint take its localised title.
    void Start() override;
};

}  // namespace garmora
