#pragma once
// The interactable of every product rack. With an open product box of the rack's category in the
// hands, the action button becomes a hold button that asks the rack for one item every 0.18 s of
// game time while held, and the take-back button asks for one back at the same shared pace. With
// empty hands, holding the action button (or a finger resting on the furniture while standing
// still) fills a ring around the crosshair; full, the furniture is picked up to be moved.
//
//   Start   delay 0.18; the player, targeting and HUD from the registry.
//   Update  the ring, then the place request, then the take-back request.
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

class Furniture;
class FurnitureMesh;
class GameplayCanvas;
class InteractionManager;
class PlayerController;
class Rack;
class RacksHolder;

class RackInteractable : public Interactable {
public:
    RackInteractable() { delay = 0.25f; }

    RacksHolder* racksHolder = nullptr;
    Rack* rackComponent = nullptr;
    eng::GameObject* highlightBox = nullptr;
    static inline eng::StaticEvent<> onPlaceProductInRackClicked;
    static inline eng::StaticEvent<> onPickProductFromRackClicked;
    PlayerController* playerController = nullptr;
    InteractionManager* interactionManager = nullptr;
    GameplayCanvas* gameplayCanvas = nullptr;
    eng::ui::Image* crosshairImage = nullptr;
    float lastClickTime = 0;
    float delay = 0.25f;

    static constexpr float kRequestDelay = 0.18f;
    static constexpr float kFillRate = 0.75f;
    static constexpr float kDrainRate = 1.25f;
    static constexpr float kFillToPick = 0.99f;

    void OnPickedForPlacement() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    bool IsJoystickInputZero() const;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsTarget() const;
    void HoldToMove();
};

// Picks the furniture up to move it: the placement buttons bound and shown, the place-box button
// hidden, targeting stopped (so nothing else arms the action button mid-placement), then the
// placement starts.
void PickFurnitureForPlacement(Furniture* furniture);
// Offers a targeted rack's furniture to move, with empty hands: the piece highlighted, its body
// able to take the hold, the action button in hold mode and the hold hint shown.
void OfferFurnitureToMove(GameplayCanvas* hud, RacksHolder* racksHolder, Furniture* furniture);
// The movement joystick is not pressed (or there is none).
bool MoveJoystickIdle();
// The hold-to-move ring of a furniture or decor piece, once a frame: it fills while the action
// button in hold mode is held on the target (or a finger rests on the piece's body mesh while the
// joystick is idle and the view does not turn) and mayHold allows it, and drains otherwise. True
// on the frame it is full: the piece is to be picked up.
bool FillHoldToMoveRing(GameplayCanvas* hud, FurnitureMesh* mesh, PlayerController* player, bool isTarget,
                        bool joystickIdle, bool mayHold, eng::ui::Image*& crosshairImage);

}  // namespace garmora
