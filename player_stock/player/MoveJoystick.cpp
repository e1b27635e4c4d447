/*
 * Reports the first stick drag made during tutorial step 4 to the tutorial controller.
 */
#include "player_stock/player/MoveJoystick.h"

#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

void MoveJoystick::OnDragged() {
    if (!GameConstants::isTutorial || PrefsManager::tutorialStep() != 4 || once) return;
    // Set before the call, so further drags report nothing, even without a controller.
    once = true;
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->TutorialController)
        refs->TutorialController->OnMoveAroundDone();
}

}  // namespace garmora
