#pragma once
// The interactable on the body of every placed decor piece. With empty hands and no tutorial
// running, looking at the piece lights it up, arms the action button in hold mode and shows
// "Tap and hold to move furniture."; holding the button on it (or resting a finger on the piece
// while the joystick is idle and the view does not turn) fills the crosshair ring at 0.75 a
// second, and at 0.99 the piece is picked up to be moved. Let go, the ring drains at 1.25 a second.
//
//   Start   the player, targeting, HUD and placement from the registry.
//   Update  the hold check (OnPickForPlacementPointerDown).
#include "player_stock/interaction/Interactable.h"

namespace eng::ui {
class Image;
}

namespace garmora {

class Decor;
class FurnitureMesh;
class FurniturePlacementManager;
class GameplayCanvas;
class InteractionManager;
class PlayerController;

class DecorInteractable : public Interactable {
public:
    DecorInteractable() {
        canInteract = true;
        raycastDetectionLength = 7.f;
        maxMovementForMouseInput = 5.f;
    }

    eng::ui::Image* crosshairImage = nullptr;  // the ring while it fills or drains
    Decor* decor = nullptr;
    FurnitureMesh* furnitureMesh = nullptr;  // the body a resting finger holds
    PlayerController* playerController = nullptr;
    InteractionManager* interactionManager = nullptr;
    GameplayCanvas* gameplayCanvas = nullptr;
    FurniturePlacementManager* furniturePlacementManager = nullptr;

    void OnPickedForPlacement() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    void OnPickForPlacementPointerDown();
    bool IsJoystickInputZero() const;

protected:
    void Start() override;
    void Update() override { OnPickForPlacementPointerDown(); }
};

}  // namespace garmora
