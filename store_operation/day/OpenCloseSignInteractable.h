#pragma once
// The open/closed sign at the store front. Targeted, it binds the action button to switching the
// store and shows its hint; tapped, it switches too. The preference "isStoreOpen" is the one
// truth of "open": the faces and the highlight colour follow it. Opening starts the day when none
// runs and, once the tutorial is completed, lets customers come; closing only stops new
// customers. The day end locks the sign until the next day.
//   Start  takes the scene's managers from the registry.
#include "engine/core/Math.h"
#include "player_stock/interaction/Interactable.h"

namespace eng {
class GameObject;
}

namespace garmora {

class ShoppingController;
class CustomersPoolManager;
class ObjectiveController;
class DayController;

class OpenCloseSignInteractable : public Interactable {
public:
    static inline const char* const kOpenHint = "Interact to open store.";
    static inline const char* const kCloseHint = "Interact to close store.";

    eng::GameObject* openMesh = nullptr;   // the face shown while the store is open
    eng::GameObject* closeMesh = nullptr;  // the face shown while it is closed
    eng::Vec4 redColor{0.9f, 0.2f, 0.2f, 1.f};    // highlight while open
    eng::Vec4 greenColor{0.2f, 0.8f, 0.3f, 1.f};  // highlight while closed
    bool Once = false;
    ShoppingController* shoppingController = nullptr;
    CustomersPoolManager* customersPoolManager = nullptr;
    ObjectiveController* objectiveController = nullptr;
    DayController* dayController = nullptr;

    OpenCloseSignInteractable() {
        canInteract = true;
        raycastDetectionLength = 7.f;
        maxMovementForMouseInput = 5.f;
    }

    void SetInteractable(bool state) override;
    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;

    // Opens a closed store, closes an open one (not during the tutorial).
    void SwitchStoreState();
    void OpenStore(bool hasPlayerOpened);
    void CloseStore(bool hasPlayerClosed);

protected:
    void Start() override;

private:
    void TakeReferences();
    void ShowFaces(bool open);
};

}  // namespace garmora
