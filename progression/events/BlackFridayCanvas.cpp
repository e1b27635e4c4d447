/*
 * Passes the pop-up's two buttons on to the ad service and to BlackFridayManager, keeping no sale
 * state of its own. The sale button only requests the ad; the sale itself starts in the manager's
 * OnBlackFridayRewardClaimed. Closing also goes through the manager, which restores the time scale
 * and then calls SetPanels here.
 */
#include "progression/events/BlackFridayCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/PopPanel.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/CardLook.h"
#include "progression/events/BlackFridayManager.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace garmora {

void BlackFridayCanvas::OnEnable() {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Rewarded_BlackFriday_Panel_Opened");
}

bool BlackFridayCanvas::IsOpen() const { return gameObject()->activeSelf(); }

// Old listeners are removed first, so calling this again doesn't make one tap count twice.
void BlackFridayCanvas::AddListeners() {
    if (SaleRewardedBtn) SaleRewardedBtn->onClick.RemoveAllListeners();
    if (CloseBtn) CloseBtn->onClick.RemoveAllListeners();
    OnClick(SaleRewardedBtn, this, &BlackFridayCanvas::OnSALEClicked);
    OnClick(CloseBtn, this, &BlackFridayCanvas::OnCloseClicked);
}

void BlackFridayCanvas::OnSALEClicked() {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(true);
    ShowRewardedAd();
}

void BlackFridayCanvas::ShowRewardedAd() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    // The reward kind is set before the ad is requested, so it is in place whenever the ad
    // finishes.
    AdRewardDispatcher::RewardAdType = RewardedAdType::BlackFriday;
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    ads->ShowRewardedAd();
}

void BlackFridayCanvas::OnCloseClicked() {
    if (blackFridayManager) blackFridayManager->OnPopUpClosed();
}

void BlackFridayCanvas::SetPanels() {
    if (uiCanvas) PopPanelRealTime(false, uiCanvas->scalingPanel, gameObject());
}

}  // namespace garmora
