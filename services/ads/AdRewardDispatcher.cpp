/*
 * Carries a rewarded request from the asker to the payout through static fields. AskFor writes the
 * kind and asks for the show, RememberRequest copies the fields into shownRequest,
 * RewardedAdWatched raises a flag, and Update spends that flag in GiveRewardNow. A grant calls the
 * subsystem concerned, sends its analytics events and leaves a name in eventStr for one closing
 * design event. The static fields outlive a scene while the component that pays from them belongs
 * to one.
 */
#include "services/ads/AdRewardDispatcher.h"

#include "player_stock/interior/StoreInteriorManager.h"

#include "progression/events/BlackFridayManager.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/BoxesStackManager.h"
#include "progression/gifts/GiftBoxSpawnManager.h"
#include "player_stock/delivery/DeliveryController.h"
#include "progression/level/LevelUpCanvas.h"
#include "progression/storename/StoreName.h"
#include "progression/storename/StoreNamePopupCanvas.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"
#include "services/analytics/JsonEventsAnalytics.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

namespace {

void Design(const std::string& name) {
    if (AnalyticsManager* hub = AnalyticsManager::Instance()) hub->Send_DesignEvent(name);
}
// The placement argument carries the name of the reward event here, not a spot in the interface.
void RewardEvent(const std::string& placement) {
    AnalyticsManager::Send_AdEvent(AdEventAction::RewardReceived, AdEventType::RewardedVideo, "Mediation", placement);
}
void GameData(std::vector<std::string> texts) {
    JsonEventsAnalytics::ReportCustomEvent(AnalyticsType::GameData, texts);
}
// Read at each call, so events built after a payout carry the level as it stands then.
std::string Level() { return std::to_string(PrefsManager::shopLevel()); }

}  // namespace

void AdRewardDispatcher::RememberRequest() {
    // Filled by position, so the order must match the fields of RewardedAdRequest; a field added
    // in the middle there shifts the values here.
    shownRequest = Request{RewardAdType, cash3D, energy3D, blackFriday3D, askerIndex};
    // Used up by the show, so a later asker that sets no index does not inherit this one. The kind
    // and the 3D flags stay as they were.
    askerIndex = -1;
}

// A flag and not a counter: two reports before the next Update lead to one grant.
void AdRewardDispatcher::RewardedAdWatched() { GiveReward = true; }

// Reads the live fields, not shownRequest, so after a newer ask it names that newer request.
std::string AdRewardDispatcher::GetRewardedAdTypePlacement() {
    return RewardedAdTypePlacement(RewardAdType, cash3D, energy3D);
}

// ShowRewardedAd takes no arguments, so all that describes the request has to be in the static
// fields before it is called. Callers set the 3D flags and askerIndex first.
void AdRewardDispatcher::AskFor(RewardedAdType kind) {
    RewardAdType = kind;
    // Cleared for every kind, so that a delivery asked for earlier does not stay marked while
    // another reward is requested.
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    if (kind == RewardedAdType::Delivery) GameConstants::instantDeliveryRewarded = true;
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd();
}

// The flag is static, so one left raised from before this component started would otherwise be
// paid on its first frame.
void AdRewardDispatcher::Start() { GiveReward = false; }

void AdRewardDispatcher::Update() {
    if (!GiveReward) return;
    // Lowered before the grant, so a report that arrives while the grant runs is kept for the next
    // frame.
    GiveReward = false;
    GiveRewardNow();
}

void AdRewardDispatcher::GiveRewardNow() {
    ++grants;
    // Works on a copy, so a subsystem that starts another request during its call cannot change
    // the kind or flags halfway.
    const Request r = shownRequest;
    ReferenceManager* refs = ReferenceManager::Instance();
    // Cash and energy are paid through PrefsManager alone and need no gameplay registry; the other
    // kinds reach their subsystem through it.
    const bool needsRegistry = r.kind != RewardedAdType::Cash && r.kind != RewardedAdType::Energy;
    // Cash and energy report alike, each with its own name and amount.
    auto currency = [](const std::string& kind, int amount, bool from3D, const char* offerType) {
        // 50 cash at shop level 4 gives "Rewarded_Cash_Amount_50_ShopLevel_4".
        const std::string amountEvent = "Rewarded_" + kind + "_Amount_" + std::to_string(amount) + "_ShopLevel_" + Level();
        RewardEvent(amountEvent);
        GameData({"Rewarded", kind, std::to_string(amount)});
        // Holds the source name just long enough to send it. The amount event replaces it below
        // and goes out as the closing design event, so a currency grant sends three design events
        // in all.
        eventStr = "Rewarded_" + kind + (from3D ? "_3D" : "_Shop");
        Design(eventStr);
        Design("Rewarded_" + kind);
        eventStr = amountEvent;
        GameEventsAnalytics::Report_CurrencySource("RewardedVideo", kind, kind, offerType);
    };
    // A skipped reward still reaches the end of the method, where the delivery flags are cleared
    // and the ad break is re-armed.
    if (needsRegistry && !refs) {
        GM_DEBUG("AdRewardDispatcher: no gameplay registry; the ", RewardedAdTypeName(r.kind), " reward is skipped");
    } else {
        switch (r.kind) {
            case RewardedAdType::Cash: {
                // The balance changes before the events are sent, here and for energy.
                PrefsManager::AddPlayerCash(static_cast<float>(CashRewardAmount));
                currency("Cash", CashRewardAmount, r.cash3D, "FreeCash");
                break;
            }
            case RewardedAdType::Energy:
                PrefsManager::setEnergy(PrefsManager::energy() + EnergyRewardAmount);
                currency("Energy", EnergyRewardAmount, r.energy3D, "FreeEnergy");
                break;
            case RewardedAdType::Delivery:
                // The subsystem is called before the events are built, which holds for the cases
                // below too. Its pointer may be null, and then only the call is left out.
                if (refs->DeliveryController) refs->DeliveryController->OnDeliverInstantlyRewardClaimed();
                RewardEvent("Rewarded_Delivery_ShopLevel_" + Level());
                GameData({"Rewarded", "Delivery", std::to_string(EnergyRewardAmount)});
                eventStr = "Rewarded_Delivery_ShopLevel_" + Level();
                Design("Rewarded_Delivery");
                break;
            case RewardedAdType::BoxesStack:
                if (refs->boxesStackManager) refs->boxesStackManager->AwardBoxesStackingReward(true);
                RewardEvent("Rewarded_BoxesStack");
                GameData({"Rewarded", "BoxesStack"});
                // Type 1 is reported as daily and other values as lifetime. It is read after the
                // award, so it is the type as that call left it.
                Design(PrefsManager::boxesStackType() == 1 ? "Rewarded_BoxesStack_Daily"
                                                           : "Rewarded_BoxesStack_LifeTime");
                eventStr = "Rewarded_BoxesStack";
                break;
            case RewardedAdType::LevelUpDoubleReward:
                // The canvas group and the canvas in it are tested separately, as either may be
                // absent.
                if (refs->UICanvases && refs->UICanvases->levelUpCanvas)
                    refs->UICanvases->levelUpCanvas->OnDoubleRewardClaimed();
                RewardEvent("Rewarded_DoubleReward_LevelUp");
                GameData({"Rewarded", "LevelUpDoubleReward"});
                eventStr = "Rewarded_DoubleReward_LevelUp";
                break;
            case RewardedAdType::HireCashier:
                if (refs->UICanvases && refs->UICanvases->rewardedCashierHireCanvas)
                    refs->UICanvases->rewardedCashierHireCanvas->OnHireCashierRewardClaimed();
                RewardEvent("Rewarded_HireCashier");
                GameData({"Rewarded", "HireCashier"});
                Design("Rewarded_HireCashier_3D");
                eventStr = "Rewarded_HireCashier";
                break;
            case RewardedAdType::HireCashierPopUp:
                if (refs->UICanvases && refs->UICanvases->cashierHirePopUpCanvas)
                    refs->UICanvases->cashierHirePopUpCanvas->OnHireCashierRewardClaimed();
                RewardEvent("Rewarded_HireCashier");
                GameData({"Rewarded", "HireCashierPopUp"});
                // Both cashier offers share the ad event and the closing event; this name and the
                // game data tell them apart.
                Design("Rewarded_HireCashier_PopUp");
                eventStr = "Rewarded_HireCashier";
                break;
            case RewardedAdType::BlackFriday:
                if (refs->BlackFridayManager) refs->BlackFridayManager->OnBlackFridayRewardClaimed();
                RewardEvent("Rewarded_BlackFriday");
                GameData({"Rewarded", "BlackFriday"});
                Design(blackFriday3D ? "Rewarded_BlackFriday_3D" : "Rewarded_BlackFriday_PopUp");
                eventStr = "Rewarded_BlackFriday";
                break;
            case RewardedAdType::Box:
                if (refs->giftBoxSpawnManager) refs->giftBoxSpawnManager->OnBoxClaimed();
                RewardEvent("Rewarded_BoxClaimed");
                GameData({"Rewarded", "Box"});
                eventStr = "Rewarded_BoxClaimed";
                break;
            case RewardedAdType::floorTexture:
                if (refs->storeInteriorManager) refs->storeInteriorManager->OnFloorTextureRewardClaimed();
                RewardEvent("Rewarded_FloorTexture");
                GameData({"Rewarded", "floorTexture"});
                Design("Rewarded_FloorTexture");
                eventStr = "Rewarded_FloorTexture" + std::to_string(PrefsManager::currentFloorTexture());
                break;
            case RewardedAdType::wallTexture:
                if (refs->storeInteriorManager) refs->storeInteriorManager->OnWallTextureRewardClaimed();
                RewardEvent("Rewarded_WallTexture");
                GameData({"Rewarded", "wallTexture"});
                Design("Rewarded_WallTexture");
                // The number is read after the claim call, so it is the texture current at that
                // point; texture 3 gives "Rewarded_WallTexture_3".
                eventStr = "Rewarded_WallTexture_" + std::to_string(PrefsManager::currentWallTexture());
                break;
            case RewardedAdType::storeName:
                // Picked before the claim call, so it reflects how the popup was opened whatever
                // that call changes.
                eventStr = StoreNamePopupCanvas::isClaimedFromUserOpenedPopup ? "Rewarded_StoreName_UserOpened"
                                                                              : "Rewarded_StoreName_DayStart";
                if (refs->StoreName) refs->StoreName->OnChangeStoreNameClaimed();
                RewardEvent("Rewarded_StoreName");
                Design("Rewarded_StoreName");
                GameData({"Rewarded", "storeName"});
                break;
            case RewardedAdType::tipClaim:
                if (refs->tipController) refs->tipController->OnTipClaimed();
                RewardEvent("Rewarded_TipClaim");
                GameData({"Rewarded", "tipClaim"});
                eventStr = "Rewarded_TipClaim";
                break;
        }
    }
    // Comes after the switch, so the mark AskFor set for a delivery is not cleared ahead of the
    // delivery call.
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    // The one design event common to the cases; each sets eventStr for it.
    Design(eventStr);
    if (AdsManager* ads = AdsManager::Instance()) ads->TriggerAdBreakAds(true);
}

}  // namespace garmora
