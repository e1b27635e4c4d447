/*
 * Holds the game at time scale 0 until the privacy policy is answered, then sets it to 1. With a
 * splash present, both the Accept button and the consent form go through OnPolicyAcceptPressedBtn,
 * so key, panel, time and consent change together.
 */
#include "foundation/startup/SplashController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void SplashController::OnEnable() {
    // Only the key's presence counts, so a stored 0 would skip the panel too.
    if (eng::Prefs().HasKey(GameConstants::PolicyShown)) return;
    engine().time().timeScale = 0;
    if (PrivacyPolicyPanel) PrivacyPolicyPanel->SetActive(true);
    SendDebug(">>ConsentPrivacy NOT in GDPR Countries");
}

void SplashController::OnPolicyAcceptPressedBtn() {
    eng::Prefs().SetInt(GameConstants::PolicyShown, 1);
    OnPolicyAcceptPressed(false);
}

void SplashController::OnPolicyAcceptPressed(bool /*fromUser*/) {
    engine().time().timeScale = 1;
    if (PrivacyPolicyPanel) PrivacyPolicyPanel->SetActive(false);
    PrefsManager::setHasUserConsent(1);  // saves the store, "PolicyShown" with it
    if (consentFormManager) consentFormManager->SetActive(true);
}

void SplashController::OnConsentFormAccepted(SplashController* splash, char consent) {
    if (splash) {
        splash->OnPolicyAcceptPressedBtn();
    } else {
        eng::Prefs().SetInt(GameConstants::PolicyShown, 1);
    }
    // Has to come last: the Accept path above has just stored consent 1, and an answer of '0' must
    // overwrite it with 0.
    PrefsManager::setHasUserConsent(consent == '1' ? 1 : 0);
}

void SplashController::OnPrivacyPolicyClicked() {
    if (eng::UrlOpener* opener = engine().GetModule<eng::UrlOpener>()) opener->Open(privacyPolicyLink);
}

void SplashController::SendDebug(const std::string& logStr) {
    if (isDebug) GM_ERROR("GDPR: ", logStr);
}

}  // namespace garmora
