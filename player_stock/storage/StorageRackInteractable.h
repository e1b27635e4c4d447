#pragma once
// The interactable of every storage rack. With a product box in the hands and a free slot, the
// action button racks it ("Interact to place box on rack."); a furniture box gets no prompt.
// With empty hands (outside the tutorial) holding the action button, or a finger resting on the
// unit while standing still, fills the ring; full, the unit is picked up to be moved.
//
//   Start   the player, targeting and HUD from the registry.
//   Update  the hold-to-move ring.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "player_stock/interaction/Interactable.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

namespace garmora {

class GameplayCanvas;
class InteractionManager;
class PlayerController;
class RacksHolder;
class StorageRack;

class StorageRackInteractable : public Interactable {
public:
    RacksHolder* racksHolder = nullptr;
    StorageRack* storageRackComponent = nullptr;
    eng::GameObject* highlightBox = nullptr;  // may be absent
    static inline eng::StaticEvent<> onPlaceBoxInRackClicked;
    static inline eng::StaticEvent<> onPickBoxFromRackClicked;
    PlayerController* playerController = nullptr;
    InteractionManager* interactionManager = nullptr;
    GameplayCanvas* gameplayCanvas = nullptr;
    eng::ui::Image* crosshairImage = nullptr;

    void OnPlaceBoxInRackClicked();
    void OnPickedForPlacement() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    bool IsJoystickInputZero() const;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsTarget() const;
};

}  // namespace garmora
