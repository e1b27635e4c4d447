#include "foundation/state/GameConstants.h"

#include "foundation/state/PrefsManager.h"

namespace garmora {

void GameConstants::ResetAll() {
    ResetDeliveryRewardedInProgressStatus();
    isQueueAdvancing = false;
    // Ads stay held back until the tutorial is over; the ad orchestrator set the flag for that.
    if (PrefsManager::tutorialCompleted() == 1) tutAdLimit = false;
    tutCloseOpenBtnLimit = false;
    isTutorial = false;
    isLicenseTutorial = false;
    productsAvailable = false;
    isDayActive = false;
    isDayEnded = false;
    playerAtCounter = false;
    isCheckOutEmpty = false;
    isCashierAtCounter = false;
    processingSavedDeliveries = false;
    isTipJarFullPanelShownOnce = false;
    noOfCustomersAtCheckout = 0;
    PrefsManager::setSavedCashierInstantiated(0);
    isBlackFridayActive = false;
    allProductsSpawned = false;
    // isComingFromSplash is left for GameManager's start, which reads it after every wake-up
    // and clears it; clearing it here would make the skip after the splash never happen.
}

void GameConstants::ResetDeliveryRewardedInProgressStatus() {
    instantDeliveryRewarded = false;
    deliveryRewardedInProgress = false;
}

void GameConstants::SetDeliveryRewardedInProgressStatus() {
    if (instantDeliveryRewarded) deliveryRewardedInProgress = true;
}

}  // namespace garmora
