#include "player_stock/player/FPCCanvas.h"

#include "engine/core/GameObject.h"
#include "player_stock/player/MoveJoystick.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

void FPCCanvas::OnApplicationPause(bool paused) {
    if (paused) return;
    if (joystick) {
        eng::GameObject* stick = joystick->gameObject();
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
