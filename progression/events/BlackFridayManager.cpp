#include "progression/events/BlackFridayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/PopPanel.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "progression/events/BlackFridayCanvas.h"
#include "progression/events/BlackFridayTimer.h"
#include "progression/objectives/ObjectiveController.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
void Design(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}
}  // namespace

bool BlackFridayManager::GatesPass() {
    return PrefsManager::tutorialCompleted() != 0 && !GameConstants::isDayEnded && PrefsManager::isBlackFridayON() != 0 &&
           PrefsManager::shopLevel() >= PrefsManager::shopLvlForBlackFriday();
}

void BlackFridayManager::Update() {
    if (PrefsManager::blackFridayPopUpShown() != 0) return;
    ReferenceManager* refs = Refs();
    const DayController* day = refs ? refs->DayController : nullptr;
    if (!day || day->timeOfDay < settings.busArrivalTriggerDayTime) return;
    PrefsManager::setBlackFridayPopUpShown(1);
    triggerUsedThisRun = true;
    TriggerBusArrival();
}

void BlackFridayManager::ResetPopUpTrigger() { PrefsManager::setBlackFridayPopUpShown(0); }

// The tourist bus is not in the game yet: its arrival ends at once, with the pop-up.
void BlackFridayManager::TriggerBusArrival() {
    if (!GatesPass()) return;
    ActivateBlackFridayPopUp();
}

void BlackFridayManager::ActivateBlackFridayPopUp() {
    if (!GatesPass() || !blackFridayCanvas || blackFridayCanvas->IsOpen() || GameConstants::isBlackFridayActive) return;
    timeScaleAtOpening_ = eng::Time::timeScale();
    eng::Time::setTimeScale(0.f);
    UICanvases* canvases = UICanvases::Current();
    if (canvases) canvases->SetCanvases(false, popUpCanvases);
    if (blackFridayCanvas->uiCanvas)
        PopPanelRealTime(true, blackFridayCanvas->uiCanvas->scalingPanel, blackFridayCanvas->gameObject());
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanel)
        refs->ObjectiveController->ObjectivePanel->SetActive(false);
    if (canvases) canvases->VibrateAndSoundBttn(false);
}

// The scale the pop-up found, not 1: a pause or another panel that had stopped time keeps it.
void BlackFridayManager::GiveTimeBack() { eng::Time::setTimeScale(timeScaleAtOpening_); }

void BlackFridayManager::OnPopUpClosed() {
    if (!blackFridayCanvas || !blackFridayCanvas->IsOpen()) return;
    GiveTimeBack();
    if (UICanvases* canvases = UICanvases::Current()) canvases->SetCanvases(true, popUpCanvases);
    blackFridayCanvas->SetPanels();
    ReferenceManager* refs = Refs();
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetPlacingFurnitureState(true);
    Design("Rewarded_BlackFriday_Panel_Closed");
}

void BlackFridayManager::OnBlackFridayRewardClaimed() {
    if (GameConstants::isBlackFridayActive) return;  // one sale per reward
    GiveTimeBack();
    if (blackFridayCanvas) blackFridayCanvas->SetPanels();
    GameConstants::isBlackFridayActive = true;
    ReferenceManager* refs = Refs();
    if (CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr) {
        pool->SetPoolTo_BlackFriday(settings.maxCustomers, settings.minCustomerDelay, settings.maxCustomerDelay);
        pool->ActivateBlackFridayCustomers(settings.maxCustomers, false);
    }
    // The banners' camera shots are not in the game yet: the play screen comes back at once.
    if (UICanvases* canvases = UICanvases::Current()) canvases->SetCanvases(true, popUpCanvases);
    if (blackFridayTimer) blackFridayTimer->StartTimerFor(settings.blackFridayDuration);
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetPlacingFurnitureState(true);
    Design("BlackFriday_Reward_Claimed");
}

void BlackFridayManager::OnBlackFridayOver() {
    GameConstants::isBlackFridayActive = false;
    ++salesEnded;
    ReferenceManager* refs = Refs();
    if (CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr) pool->SetPoolTo_Regular();
}

}  // namespace garmora
