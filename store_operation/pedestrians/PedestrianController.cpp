/*
 * Enabling the object starts the walk, so the pool, spawn point and path have to be set before
 * that. The walker's end event then leads to OnReachEnd, which ends the walk style and returns the
 * pedestrian to the pool.
 */
#include "store_operation/pedestrians/PedestrianController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/pedestrians/PedestrianAnimatorController.h"
#include "store_operation/pedestrians/PedestriansPoolManager.h"

namespace garmora {

void PedestrianController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
    if (!AnimatorController) AnimatorController = GetComponent<PedestrianAnimatorController>();
}

void PedestrianController::OnEnable() {
    if (!PedestriansPoolManager) return;
    if (AnimatorController) AnimatorController->SetAnimatorGender();
    SetSpawnPosition(spawnPosition.Get());
    if (AnimatorController) AnimatorController->SetAnimator_WalkStyle_Normal();
    if (!Walk_OnEnable || !moveOnPath) return;
    // Removed first, so a pedestrian disabled in mid-walk does not end up with two handlers and go
    // back to the pool twice. The address of endKey_ identifies the handler; its value plays no
    // part.
    moveOnPath->OnReachEnd.Unsubscribe(&endKey_);
    moveOnPath->OnReachEnd.Subscribe(&endKey_, [this] { OnReachEnd(); });
    if (AnimatorController) {
        AnimatorController->ShuffleWalkStyleAnimations();
        AnimatorController->SetAnimatorTo_Walk();
    }
    // Not looped, because a looping walk raises no end event and the pedestrian would not return
    // to the pool.
    moveOnPath->MoveOnThisPath(path_PedsWalk.Get(), false);
}

void PedestrianController::OnReachEnd() {
    if (moveOnPath) moveOnPath->OnReachEnd.Unsubscribe(&endKey_);
    if (AnimatorController) AnimatorController->StopRoutines();
    // Comes last: should the pool enable the pedestrian again at once, the cleanup above cannot
    // undo the new walk.
    if (PedestriansPoolManager) PedestriansPoolManager->ResetPedestrian(this);
}

void PedestrianController::SetSpawnPosition(SpawnPosition* spawn) {
    spawnPosition = spawn;
    if (!spawn) return;
    transform()->setPosition(spawn->InitialPosition());
    transform()->setRotation(spawn->InitialRotation());
}

void PedestrianController::SetWalkPath(eng::GameObject* path) { path_PedsWalk = path; }

}  // namespace garmora
