/*
 * The camera is looked up on each enable, and its position is read anew each frame.
 */
#include "store_operation/lookat/SimpleLookAt.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

void SimpleLookAt::OnEnable() {
    // If a link in this chain is missing, the target stays as it was, so one set beforehand
    // remains in use.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->PlayerController && refs->PlayerController->playerCam)
        target = refs->PlayerController->playerCam->gameObject();
}

void SimpleLookAt::Update() {
    if (eng::GameObject* t = target.Get()) transform()->LookAt(t->transform()->position());
}

}  // namespace garmora
