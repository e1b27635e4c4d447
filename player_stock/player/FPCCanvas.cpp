/*
 * Tells whether the mouse or finger may turn the view, and resets the stick and the player after a
 * pause.
 */
#include "player_stock/player/FPCCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "player_stock/player/MoveJoystick.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

bool FPCCanvas::LookIsFree() const {
    if (!isActiveAndEnabled() || !gameObject()->activeInHierarchy()) return false;
    // A missing canvas component does not block the look; only a disabled one does.
    if (auto* canvas = gameObject()->GetComponent<eng::ui::Canvas>(); canvas && !canvas->enabled()) return false;
    return player && player->isActiveAndEnabled() && !player->isStopCamRotation;
}

void FPCCanvas::OnApplicationPause(bool paused) {
    if (paused) return;
    if (joystick) {
        eng::GameObject* stick = joystick->gameObject();
        // Remembered so that a stick hidden before the pause stays hidden.
        const bool wasActive = stick->activeSelf();
        stick->SetActive(false);
        stick->SetActive(wasActive);
    }
    if (player && player->enabled()) {
        player->setEnabled(false);
        player->setEnabled(true);
    }
}

}  // namespace garmora
