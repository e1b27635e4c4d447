/*
 * Shows the rating panel and reports it, returning true only when it was shown; once the shown key
 * exists, the caller's own object is switched off instead.
 */
#include "services/review/RateUsCaller.h"

#include "engine/core/GameObject.h"
#include "foundation/state/PrefsManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

bool RateUsCaller::ShowRateUsPanel() {
    if (PrefsManager::HasKey(kRateUsShownPref)) {
        gameObject()->SetActive(false);
        return false;
    }
    if (!RateUsPanel) return false;
    RateUsPanel->SetActive(true);
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("RateUs_Panel_Shown");
    return true;
}

}  // namespace garmora
