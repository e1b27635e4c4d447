#pragma once
// The closed storage door and shutter, from the level the room becomes available: looked at,
// the action button (or a tap) leads to the services tab with the storage licence card
// highlighted ("Interact to unlock services.").
#include "player_stock/interaction/Interactable.h"

namespace garmora {

class StorageDoorInteractable : public Interactable {
public:
    static inline const char* kHint = "Interact to unlock services.";

    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    void OpenServicesPanel();
};

}  // namespace garmora
