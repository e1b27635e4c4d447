/*
 * Holds the game at the privacy policy until the player accepts: StartPolicy stops the time scale
 * and shows the panel, and Accept undoes both and stores the answer.
 */
#include "services/consent/ConsentManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/state/PrefsManager.h"

namespace garmora {

void ConsentManager::StartPolicy() {
    // The stored key covers players who accepted earlier; singlecall stops a repeated call from
    // opening the panel again before they have answered.
    if (eng::Prefs().GetInt(kPolicyCheckKey) != 0 || singlecall) return;
    singlecall = true;
    engine().time().timeScale = 0;
    IsPolicyCheck = true;
    // The local ad-mediation service reports no GDPR geography: the policy panel asks.
    ShowCustomConsentDialog();
}

void ConsentManager::ShowCustomConsentDialog() {
    GM_DEBUG("Showing custom consent dialog for non-GDPR regions.");
    if (PrivacyPolicyPannel) PrivacyPolicyPannel->SetActive(true);
}

void ConsentManager::VisitPolicy() {
    if (eng::UrlOpener* opener = engine().GetModule<eng::UrlOpener>()) opener->Open(privacyPolicyLink);
}

void ConsentManager::Accept() {
    // Sets the scale to 1 and does not restore whatever value StartPolicy replaced.
    engine().time().timeScale = 1;
    eng::Prefs().SetInt(kPolicyCheckKey, 1);
    if (PrivacyPolicyPannel) PrivacyPolicyPannel->SetActive(false);
    IsPolicyCheck = false;
    PrefsManager::setHasUserConsent(1);  // what the ad-mediation service reads at its start
}

}  // namespace garmora
