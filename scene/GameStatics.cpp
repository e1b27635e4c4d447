/*
 * Puts the game's process-wide statics back to the values they were declared with, so that what an
 * earlier scene or engine left in them does not leak into the next. Two lists hold references to
 * the statics together with their starting values: one for what a single gameplay scene owns, one
 * for what must outlive a scene reload. ResetGameStatics picks between them by scope: a scene
 * reset restores the first list, an engine reset restores both and also resets the app-open ad
 * manager. A static takes part in the restore by being added to a list, and the list chosen
 * decides how long its value lives.
 */
#include "scene/GameStatics.h"

#include "foundation/behaviours/SceneBehaviours.h"

#include "progression/storename/StoreNamePopupCanvas.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/BoxPlacementManager.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/level/ShopLevelController.h"
#include "progression/expansions/ExpansionInteractable.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AppOpenAdManager.h"
#include "services/marketing/MarketingEventsIntegration.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/consent/ConsentManager.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

namespace {

using G = GameConstants;

// Captured during static initialisation, after the inline variables they name: their declared
// values.
const eng::DeclaredValues kSceneValues =
    eng::DeclaredValues()
        .Add(G::isTutorial)
        .Add(G::isLicenseTutorial)
        .Add(G::tutCloseOpenBtnLimit)
        .Add(G::isDayActive)
        .Add(G::isDayEnded)
        .Add(G::isCheckOutEmpty)
        .Add(G::noOfCustomersAtCheckout)
        .Add(G::isQueueAdvancing)
        .Add(G::isCashierAtCounter)
        .Add(G::allProductsSpawned)
        .Add(G::playerAtCounter)
        .Add(G::instantDeliveryRewarded)
        .Add(G::deliveryRewardedInProgress)
        .Add(G::processingSavedDeliveries)
        .Add(G::isBlackFridayActive)
        .Add(G::isTipJarFullPanelShownOnce)
        .Add(G::productsAvailable)
        .Add(ExpansionManager::expansionPopUpActive)
        .Add(ExpansionManager::currentExpInteractable)
        .Add(PrefsManager::cashBefore)
        .Add(PrefsManager::cashAfter)
        .Add(PrefsManager::cashChange)
        .Add(PrefsManager::energyBefore)
        .Add(PrefsManager::energyAfter)
        .Add(PrefsManager::energyChange)
        .Add(ShopLevelController::tutorialCustomersServed)
        .Add(TipController::productsBought)
        .Add(BoxesStackManager::isStackingActive)
        .Add(BoxPlacementRaycast::canPlaceBox)
        .Add(CashierManager::isDebugActive)
        .Add(CashierManager::currentHiredCashier)
        .Add(CashierManager::currentCashierTimer)
        .Add(CashierManager::CurrentSpawnPosCashier);

// Set before the gameplay scene (by the splash, the loading screen, the ad orchestrator, the
// remote configuration) or kept across its reload.
const eng::DeclaredValues kEngineValues = eng::DeclaredValues()
                                              .Add(G::coProductLayerIndex)
                                              .Add(G::boxLayerIndex)
                                              .Add(G::cashierPayRangeFactor)
                                              .Add(G::tutAdLimit)
                                              .Add(G::isComingFromSplash)
                                              .Add(G::rackWaitingIndexNegated)
                                              .Add(G::isObjectiveActive)
                                              .Add(G::permissionScheduled)
                                              .Add(G::maxQtyPerProductInCart)
                                              .Add(G::isGameUpdated)
                                              .Add(G::isConsentShown)
                                              .Add(ConsentManager::IsPolicyCheck)
                                              .Add(G::playerAtInteriorDesign)
                                              .Add(G::cashierNameIdPref)
                                              .Add(BackendCall::isSpawnGiftBox)
                                              .Add(BackendCall::giftBoxSpawnDelay)
                                              .Add(BackendCall::isShowLvlUpRewardPanel)
                                              .Add(GameEventsAnalytics::sessionStartTime)
                                              .Add(GameEventsAnalytics::sessionTime)
                                              .Add(GameEventsAnalytics::userPlayTime)
                                              .Add(GameEventsAnalytics::levelPlayTime)
                                              .Add(GameEventsAnalytics::dayPlayTime)
                                              .Add(GameEventsAnalytics::levelSessionStartTime_lastSave)
                                              .Add(GameEventsAnalytics::daySessionStartTime_lastSave)
                                              .Add(GameEventsAnalytics::smallStoreStatus)
                                              .Add(GameEventsAnalytics::newLicensesStatus)
                                              .Add(GameEventsAnalytics::newEconomyStatus)
                                              .Add(GameEventsAnalytics::inGameAdsStatus)
                                              .Add(AdRevenueBatchManager::applicationIsQuitting)
                                              .Add(AdsManager::adShowTimerThreshold)
                                              .Add(AdsManager::adShowTimerThresholdSL)
                                              .Add(AdsManager::ShopLvlForAdTimer)
                                              .Add(AdsManager::isInterstitialAdPresent)
                                              .Add(AdsManager::showTutAd)
                                              .Add(AdsManager::adPlacement)
                                              .Add(AdsManager::eventStr)
                                              .Add(AdsManager::isMediationInitialized)
                                              .Add(AdsManager::isBannerAdPresent)
                                              .Add(AdsManager::isBannerInitialized)
                                              .Add(AdsManager::lowRamCache)
                                              .Add(AdsManager::logicalWidthInInches)
                                              .Add(BackendCall::isResetAdTimerOnReward)
                                              .Add(AdRewardDispatcher::RewardAdType)
                                              .Add(AdRewardDispatcher::cash3D)
                                              .Add(AdRewardDispatcher::energy3D)
                                              .Add(AdRewardDispatcher::blackFriday3D)
                                              .Add(AdRewardDispatcher::GiveReward)
                                              .Add(AdRewardDispatcher::eventStr)
                                              .Add(AdRewardDispatcher::shownRequest)
                                              .Add(MarketingEventsIntegration::IsInitialized)
                                              .Add(StoreNamePopupCanvas::isClaimedFromUserOpenedPopup);

}  // namespace

// The choice of list matters when a static is added. G::isDayActive is in the scene list, so a day
// left running goes back to its declared value at each call. G::isComingFromSplash is in the
// engine list: the splash sets it before the gameplay scene is built, and a Scene call in between
// leaves it alone so that the scene can still read it. Moving it to the scene list would wipe it
// before it is used. A new static added to neither list keeps its last value through both scopes,
// unless other code resets it.
void ResetGameStatics(eng::StaticScope scope) {
    // Runs for both scopes and ahead of the restores, so the registration does not depend on which
    // kind of reset was asked for.
    RegisterSceneBehaviours();
    // Also done for both scopes, since a new engine needs fresh scene state as well. These statics
    // belong to the process and not to a scene object, so unloading a scene does not clear them:
    // without this, values such as the checkout customer count or the current hired cashier would
    // carry over from the previous scene.
    kSceneValues.Restore();
    // Any other scope stops after the scene list. That keeps ad, consent and analytics values,
    // such as G::isConsentShown or GameEventsAnalytics::sessionStartTime, across a reload of the
    // gameplay scene, where the same session goes on.
    if (scope == eng::StaticScope::Engine) {
        // No static appears in both lists, so this restore and the one above never write the same
        // variable, and together they cover everything listed. Keep it so when moving an entry:
        // one left in both lists would be restored on scene resets too, and its engine-long
        // lifetime would be lost.
        kEngineValues.Restore();
        // AppOpenAdManager has no entry in the lists; its state goes back through its own Reset.
        // It sits inside the Engine branch so that a scene reload does not disturb it.
        AppOpenAdManager::Reset();
    }
}

}  // namespace garmora
