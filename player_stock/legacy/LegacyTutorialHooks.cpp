/*
 * Passes the older controls' first move and look on to the tutorial controller. A use outside the
 * tutorial, at another step or without a controller leaves once false, so a later use can still
 * report.
 */
#include "player_stock/legacy/LegacyTutorialHooks.h"

#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

namespace {
TutorialController* TutorialAt(int step, bool once) {
    if (once || !GameConstants::isTutorial || PrefsManager::tutorialStep() != step) return nullptr;
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->TutorialController : nullptr;
}
}  // namespace

void ReportLegacyMoveAround(bool& once) {
    if (TutorialController* t = TutorialAt(4, once)) {
        // Set before the call, so a report made during it is dropped.
        once = true;
        t->OnMoveAroundDone();
    }
}

void ReportLegacyLookAround(bool& once) {
    if (TutorialController* t = TutorialAt(3, once)) {
        once = true;
        t->OnLookAroundDone();
    }
}

}  // namespace garmora
