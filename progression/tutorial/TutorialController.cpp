#include "progression/tutorial/TutorialController.h"

#include "engine/core/Log.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void TutorialController::TriggerLicensePurchaseTutorial() {
    auto stop = [this](const char* why) {
        if (isDebug) GM_ERROR("LicensePT : RETURN : ", why);
    };
    if (isDebug) GM_ERROR("LicensePT : Triggered : INIT");
    if (PrefsManager::licenseTut() == 1) return stop("License TUT COMPLETED");
    if (PrefsManager::GetLicenseAt(licenseCardLicenseNum) == 1) {
        PrefsManager::setLicenseTut(1);
        return stop("License Already Unlocked");
    }
    if (GameConstants::isLicenseTutorial) return stop("ALREADY RUNNING");
    if (PrefsManager::isStoreOpen() == 0) return stop("SHOP CLOSED");
    if (!GameConstants::isDayActive) return stop("DAY NOT ACTIVE");
    if (PrefsManager::tutorialCompleted() == 0) return stop("MAIN TUT ACTIVE");
    if (PrefsManager::shopLevel() == 1) return stop("LOW SHOP LEVEL");
    if (PrefsManager::playerCash() < static_cast<float>(firstLicensePrice)) return stop("LOW CASH");
    if (GameConstants::isDayEnded) return stop("DAY ENDED");
    Activate_UnlockLicenseTut();
}

void TutorialController::Activate_UnlockLicenseTut() {
    if (isDebug) GM_ERROR("LicensePT : INIT : STARTED");
    GameConstants::isLicenseTutorial = true;
}

}  // namespace garmora
