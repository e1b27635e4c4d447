#pragma once
// A dustbin of the store. Looked at, it shows "Interact to throw trash."; with a box in the hands
// the action button (and the throw button) bins the box: it flies to the lid, shrinks into the
// bin and is gone with whatever it holds, its record off the box registry. The lid opens and
// closes with its clips; the bin sound plays as the box drops in.
//
//   Start  the player and the HUD from the registry.
#include <string>

#include "player_stock/interaction/Interactable.h"

namespace eng {
class Transform;
namespace anim {
class ClipPlayer;
}
}  // namespace eng

namespace garmora {

class GameplayCanvas;
class PlayerController;

class DustbinInteractable : public Interactable {
public:
    DustbinInteractable() {
        canInteract = true;
        raycastDetectionLength = 7.f;
        maxMovementForMouseInput = 5.f;
    }

    eng::Transform* boxPosUp = nullptr;
    eng::Transform* boxPosDown = nullptr;
    eng::anim::ClipPlayer* binAnimation = nullptr;
    std::string lidOpenAnimName;
    std::string lidCloseAnimName;
    PlayerController* playerController = nullptr;
    GameplayCanvas* gameplayCanvas = nullptr;

    static inline const char* kHint = "Interact to throw trash.";
    static constexpr float kStepSeconds = 0.2f;   // each of the two flights
    static constexpr int kLastStepBeforeDump = 9;  // the tutorial's dump step comes before it
    static constexpr int kSmallStoreRackStep = 15;

    void OnRaycastHit() override;
    void DoOnRaycastHit();
    void OnRaycastExit() override;
    void OnReceiveTrash();
    void PlayBoxThrowInDustbinSound();

protected:
    void Start() override;

private:
    void Swallowed(class BoxInteractable* carried);
};

}  // namespace garmora
