/*
 * Runs the first-time tutorial as a chain of steps, and later the shorter tutorial for buying a
 * licence. An Activate_ method shows a step's instruction, highlights and camera turn; the
 * player's action then reaches the matching On...Done method, which hides them, stores the next
 * step number through CompleteStep and usually schedules the next method by name through CallStep.
 * The stored number is what OnTutorialStart resumes from after a quit, rebuilding the scene that
 * step expects. GameConstants flags tell the rest of the game that a tutorial runs, and lastShown
 * lets handlers ignore taps that belong to another step. The licence tutorial has its own gate,
 * flags and hands, refreshed each frame while it runs.
 */
#include "progression/tutorial/TutorialController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/persist/Preferences.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesStackRewardedManager.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/SetPriceCanvas.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/level/ShopLevelController.h"
#include "progression/pickups/EconomyRewardsManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/licenses/LicenseCard.h"
#include "progression/licenses/LicenseData.h"
#include "progression/storename/StoreName.h"
#include "progression/tutorial/TutorialCanvas.h"
#include "progression/tutorial/TutorialMark.h"
#include "player_stock/store/LicensesStoreUI.h"
#include "store_operation/day/DayController.h"
#include "player_stock/products/Product.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/store/StorePages.h"
#include "store_operation/checkout/TutorialPointer.h"
#include "services/ads/AdBreaksController.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/customers/TutorialCustomers.h"
#include "store_operation/day/OpenCloseSignInteractable.h"

namespace garmora {

namespace {

// Has to match a key of the table in CallStep, which looks the operation up by this text.
constexpr const char* kShowDirectAdCall = "TriggerAds";
constexpr float kDirectAdDelay = 3.f;
// Longer than the 1 second after which PickOpenAndEmptyFirstBoxTut opens the box, so on a resume
// the dump step starts with the box already open.
constexpr float kDumpResumeDelay = 1.5f;
// Sent for the tutorial as a whole ("All") in place of the stored step number.
constexpr int kDefaultCompletionStep = 100;
constexpr int kCompletedAtOnceStep = 15;  // a resume there completes the tutorial at once

// These small helpers accept null, so a scene object that was not resolved is skipped and the step
// goes on without it.
void SetActive(eng::GameObject* go, bool state) {
    if (go) go->SetActive(state);
}

void SetInteractable(Interactable* i, bool state) {
    if (i) i->SetInteractable(state);
}

template <class T>
T* ComponentOf(eng::GameObject* go) {
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ start

void TutorialController::Awake() { tutorialStartTime = Now(); }

TutorialController::Clock::time_point TutorialController::Now() const { return engine().localClock().Now().utc; }

// A completed tutorial leaves early: its customers and first box are switched off and the licence
// tutorial is asked for, which fetches its own references if it starts. Otherwise the scene
// objects are resolved and the first step is scheduled, while isTutorial stays false until
// OnTutorialStart runs.
void TutorialController::Start() {
    GameConstants::isTutorial = false;
    if (PrefsManager::tutorialCompleted() != 0) {
        GameConstants::tutAdLimit = false;
        if (CustomerPoolManagerTut) CustomerPoolManagerTut->gameObject()->SetActive(false);
        SetActive(Tut_PickBox.interactableGO, false);
        TriggerLicensePurchaseTutorial();
        return;
    }
    GetRefs();
    ReferenceManager* refs = ReferenceManager::Instance();
    // The view stays locked until the look-around step or a camera turn that hands the controls
    // back.
    if (PlayerController* p = refs ? refs->PlayerController : nullptr) p->LockCamRotation();
    SetActive(settingsOffBtnObj, true);
    if (gameplayCanvas) {
        SetActive(gameplayCanvas->storeBtnObj, false);
        SetActive(gameplayCanvas->interiorDesignBtnOffObj, true);
    }
    // Each record names a plain object; the parts the steps switch are looked up once here. The
    // first box is looked up twice, as an Interactable for the pick step and as a BoxInteractable
    // for opening and emptying it.
    pickBox = ComponentOf<Interactable>(Tut_PickBox.interactableGO);
    firstBox = ComponentOf<BoxInteractable>(Tut_PickBox.interactableGO);
    firstFurniture = ComponentOf<Furniture>(Tut_PlaceClothes.interactableGO);
    setPrice = ComponentOf<Interactable>(Tut_SetPrice.interactableGO);
    dumpster = ComponentOf<Interactable>(Tut_Dumpster.interactableGO);
    openStore = ComponentOf<Interactable>(Tut_OpenStore.interactableGO);
    checkOutCounter = ComponentOf<Interactable>(Tut_CheckOutCounter.interactableGO);
    stockTable = ComponentOf<Interactable>(Tut_StockTable.interactableGO);
    CallStep("OnTutorialStart", initialDelay);
}

// The order events are static and their handlers capture this object, so they must not stay
// subscribed once it is disabled.
void TutorialController::OnDisable() { UnsubscribeOrderSteps(); }

// Fetched again at the tutorial's start and at the licence tutorial's start, as a manager may not
// have been registered when Start ran. Without a ReferenceManager the earlier values stay.
void TutorialController::GetRefs() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs) return;
    shoppingController = refs->ShoppingController;
    customersPoolManager = refs->CustomersPoolManager;
    objectiveController = refs->ObjectiveController;
    storeUIManager = refs->StoreUIManager;
    gameplayCanvas = refs->GameplayCanvas;
    uiCanvases = refs->UICanvases;
    deliveryController = refs->DeliveryController;
    dayController = refs->DayController;
}

// Everything is first put in the state a new game has, with interactables off and extra racks
// hidden; the resumed step then gives back what it needs. The order matters, as the cases below
// undo parts of this.
void TutorialController::OnTutorialStart() {
    GameConstants::isTutorial = true;
    GameConstants::tutAdLimit = true;
    GameConstants::tutCloseOpenBtnLimit = true;
    GetRefs();
    SetAllInteractables(false);
    HideExtraRacks();
    if (objectiveController) objectiveController->UpdateObjTitle(ObjectiveType::tutorial);
    tutorialStartTime = Now();
    StartAnalytics("All");  // step 100, not the stored one
    ReferenceManager* refs = ReferenceManager::Instance();

    // The stored number is the step still to be done: finishing the dump step stores 9, so a quit
    // after it resumes at the price step. Each case also restores what the earlier steps would
    // have left behind, such as the player's place, the racks or the customers.
    const int step = PrefsManager::tutorialStep();
    switch (step) {
        case 0:
        case 1: Activate_WelcomeInstTut(); break;
        case 2: Activate_FollowObjectivesTut(); break;
        case 3: Activate_LookAroundTut(); break;
        case 4: Activate_MoveAroundTut(); break;
        case 5: Activate_PickBoxTut(); break;
        case 6:  // the box opens by itself once picked: a quit in between resumes at the place step
        case 7:
            PositionPlayerAt_StoreFront();
            // The box must be active and filled before it is picked, as the number of items to
            // keep is worked out from its contents.
            ActivateFirstBox();
            PickAndOpenFirstBoxTut();
            CallStep("Activate_PlaceItemsTut", 0);
            PositionPlayerAt_StoreFront();
            break;
        case 8:
            PositionPlayerAt_StoreFront();
            ActivateFirstBox();
            // At step 8 the items are already on the rack, so the box comes back empty and just
            // has to be thrown away.
            PickOpenAndEmptyFirstBoxTut();
            CallStep("Activate_DumpBoxTut", kDumpResumeDelay);
            PositionPlayerAt_StoreFront();
            break;
        case 9:
            ShowExtraRacks(true);
            CallStep("Activate_SetPriceTut", 0);
            break;
        case 10:
            ShowExtraRacks(true);
            PositionPlayerAt_CheckOutTablePos();
            Point(setPriceIndHand, nullptr);
            CallStep("Activate_OpenStoreTut", 0);
            PositionPlayerAt_CheckOutTablePos();
            break;
        case 11:
        case 12: {
            ShowExtraRacks(true);
            PositionPlayerAt_CheckOutTablePos();
            SetInteractable(openStore, false);
            // At step 12 the player had already entered the counter and is put straight back
            // there. No step is scheduled in that case: the chain goes on when
            // ActivateLeaveCounterTut is called. At step 11 the counter instruction is still to
            // come.
            if (step == 12)
                if (CashCounterInteractable* counter = refs ? refs->CheckOutTable : nullptr) counter->GoToCashCounter();
            // The store is opened before the tutorial customers are activated, and just when the
            // saved state says it is closed.
            if (PrefsManager::isStoreOpen() == 0)
                if (OpenCloseSignInteractable* sign = refs ? refs->OpenCloseStore : nullptr) sign->OpenStore(false);
            ActivateTutorialCustomers();
            if (step == 11) CallStep("Activate_CheckOutCounterTut", 0);
            break;
        }
        case 13:
            ShowExtraRacks(true);
            PositionPlayerAt_StockTable();
            if (CashCounterInteractable* counter = refs ? refs->CheckOutTable : nullptr) counter->GoToCashCounter();
            // The served count is set to its goal, so the checkouts count as done in this session
            // too.
            ShopLevelController::tutorialCustomersServed = tutorialCheckOuts;
            SetInteractable(openStore, false);
            // The checkouts were all made before the quit: the regular customers they started
            // come again, as at the order steps.
            StartRegularCustomers();
            CallStep("Activate_LeaveCounterTut", 0);
            break;
        // The stored step stays 14 through opening the store, ordering and buying, as those steps
        // pass -1 to CompleteStep. A quit after paying therefore comes back here, where the order
        // is paid back and the order steps are played again.
        case 14:
            ShowExtraRacks(true);
            PositionPlayerAt_StockTable();
            RefundTutorialOrder();
            StartRegularCustomers();
            CallStep("Activate_OpenStockTableTut", 0);
            break;
        // The order's boxes had already arrived, so there is nothing to pay back. The tutorial
        // completes at once, without the direct ad that the normal end shows.
        case 15:
            ShowExtraRacks(true);
            PositionPlayerAt_StoreFront();
            OnTutorialComplete(false);
            break;
        default:  // 16 and above, negative
            ShowExtraRacks(true);
            PositionPlayerAt_StockTable();
            RefundTutorialOrder();
            CallStep("Activate_OpenStockTableTut", 0);
            break;
    }
}

// Queue places are reset before the customers are activated, so that they start with free queues.
// Without either the pool or the shopping controller no customers come.
void TutorialController::StartRegularCustomers() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (CheckOutQueueController* queue = refs ? refs->CheckOutQueueController : nullptr) queue->ResetAllQueuePositions();
    if (customersPoolManager && shoppingController)
        customersPoolManager->ActivateCustomers(shoppingController->maxInShopCustomers, true);
}

// The tutorial order is paid back at most once: the cash and the cleared order total are
// committed together, so a second start (or a crash between the two writes) cannot pay it again.
void TutorialController::RefundTutorialOrder() {
    const long long refund = eng::ToCents(PrefsManager::playerTutOrderCash());
    // Zero means no order is waiting to be paid back, so most starts leave here without opening a
    // transaction.
    if (refund <= 0) return;
    eng::Preferences::Transaction commit(eng::Prefs());
    // Added in whole cents, so float rounding does not build up: 20.10 in cash and an order of
    // 9.90 become 2010 + 990 = 3000 cents, stored as 30.00.
    const long long cents = eng::ToCents(PrefsManager::playerCash()) + refund;
    PrefsManager::setPlayerCash(static_cast<float>(static_cast<double>(cents) / 100.0));
    PrefsManager::setPlayerTutOrderCash(0);
}

// ------------------------------------------------------------------ completion

void TutorialController::OnTutorialComplete(bool showDirectAd) {
    // The full end of the tutorial, reached from the last step or from a resume at step 15. It
    // lifts the limits, stores completion and gives back the buttons and interactables held back
    // by the steps, then starts what waited for the tutorial, such as cashiers, gift boxes and
    // pickups.
    ReferenceManager* refs = ReferenceManager::Instance();
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(completeTutInstTxt), ObjectiveType::objective);
    GameConstants::isTutorial = false;
    GameConstants::tutAdLimit = false;
    GameConstants::tutCloseOpenBtnLimit = false;
    // From the next start on, this sends Start down its completed branch whatever the stored step
    // is.
    PrefsManager::setTutorialCompleted(1);
    SetActive(settingsOffBtnObj, false);
    if (gameplayCanvas) {
        SetActive(gameplayCanvas->storeBtnObj, true);
        SetActive(gameplayCanvas->interiorDesignBtnOffObj, false);
        // PickAndOpenFirstBox hides these two buttons on a resume, so they are shown again here.
        if (gameplayCanvas->throwBttn) gameplayCanvas->throwBttn->gameObject()->SetActive(true);
        if (gameplayCanvas->openBoxBttn) gameplayCanvas->openBoxBttn->gameObject()->SetActive(true);
    }
    SetStoreTabBtns(true);
    SetAllInteractables(true);
    if (CashierManager* cashiers = refs ? refs->CashierManager : nullptr) cashiers->InitializeCashiers();
    if (GameManager* game = refs ? refs->GameManager : nullptr) game->ActivateGiftBoxSpawnManager();
    if (showDirectAd) ShowAfterTutorialDirectAd();
    if (BoxesStackRewardedManager* stack = refs ? refs->boxesStackRewManager : nullptr) stack->Activate3DInteractable();
    if (EconomyRewardsManager* pickups = refs ? refs->economyRewardsManager : nullptr) pickups->Activate3DEconomyRewards();
    lastShown = "OnTutorialComplete";
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Complete("All", kDefaultCompletionStep);
    // Both ways of completing share completedOnce, so listeners are told once per controller even
    // if a completion method runs again.
    if (!completedOnce && onTutorialComplete.Count() > 0) onTutorialComplete.Invoke();
    completedOnce = true;
    SendAttribution_TutorialComplete(18, "AllComplete");
}

// The small store's completion differs from OnTutorialComplete in what it leaves out: the ad and
// open-button limits stay as they are, and no final objective, direct ad or attribution follows.
// OnPlaceOnNewRackTutDone lifts the limits and sets the objective once the rack hint is done.
void TutorialController::OnTutorialComplete_SmallStore() {
    ReferenceManager* refs = ReferenceManager::Instance();
    GameConstants::isTutorial = false;
    PrefsManager::setTutorialCompleted(1);
    SetActive(settingsOffBtnObj, false);
    if (gameplayCanvas) {
        SetActive(gameplayCanvas->storeBtnObj, true);
        SetActive(gameplayCanvas->interiorDesignBtnOffObj, false);
    }
    SetStoreTabBtns(true);
    SetAllInteractables(true);
    if (CashierManager* cashiers = refs ? refs->CashierManager : nullptr) cashiers->InitializeCashiers();
    if (GameManager* game = refs ? refs->GameManager : nullptr) game->ActivateGiftBoxSpawnManager();
    if (BoxesStackRewardedManager* stack = refs ? refs->boxesStackRewManager : nullptr) stack->Activate3DInteractable();
    if (EconomyRewardsManager* pickups = refs ? refs->economyRewardsManager : nullptr) pickups->Activate3DEconomyRewards();
    lastShown = "OnTutorialComplete_SmallStore";
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Complete("All", kDefaultCompletionStep);
    if (!completedOnce && onTutorialComplete.Count() > 0) onTutorialComplete.Invoke();
    completedOnce = true;
}

// Reached at the tutorial's end or from the price panel's OK. Removing the listener makes the OK
// schedule the ad once; later prices are set without it. An id of 0 stands for no listener.
void TutorialController::ShowAfterTutorialDirectAd() {
    CallStep(kShowDirectAdCall, kDirectAdDelay);
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPriceCanvas* price = refs && refs->UICanvases ? refs->UICanvases->setPriceCanvas : nullptr;
    if (price && price->okButton && directAdListener_) price->okButton->onClick.RemoveListener(directAdListener_);
    directAdListener_ = 0;
}

// Run by name through CallStep, so the ads service is looked up when the delay has passed, not
// when the call was scheduled.
void TutorialController::TriggerAds() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->ShowBanner();
    if (ads->adBreaksController) ads->adBreaksController->ShowDirectAd_ResetTimer();
}

// A second call while the listener is still waiting adds nothing, so one OK cannot schedule the ad
// twice.
void TutorialController::AddDirectAdShowOnPriceSetOk() {
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPriceCanvas* price = refs && refs->UICanvases ? refs->UICanvases->setPriceCanvas : nullptr;
    if (!price || !price->okButton || directAdListener_) return;
    directAdListener_ = static_cast<int>(price->okButton->onClick.AddListener([this] { ShowAfterTutorialDirectAd(); }));
}

// ------------------------------------------------------------------ attribution

double TutorialController::CalculateTutorialStepPlayTime(Clock::time_point startTime) const {
    // Clock time with fractions of a second, unlike the step delays, which run on game time.
    return std::chrono::duration<double>(Now() - startTime).count();
}

// The time reported runs from the previous report, or from the tutorial's start for the first one.
// It is rounded up to whole seconds: 12.2 s gives tutorialPlayTime 13 and the text "13".
void TutorialController::SendAttribution_TutorialComplete(int stepId, const std::string& stepName) {
    const double seconds = CalculateTutorialStepPlayTime(tutorialStartTime);
    tutPlayTime = static_cast<float>(seconds);
    tutorialPlayTime = std::ceil(static_cast<double>(static_cast<float>(seconds)));
    playTimeStr = std::to_string(static_cast<long long>(tutorialPlayTime));  // digits only: no culture
    lastAttributionId = stepId;
    lastAttributionName = stepName;
    // The attribution reporter's tutorial report sends nothing; the interval starts again.
    tutorialStartTime = Now();
}

// ------------------------------------------------------------------ camera and placement

void TutorialController::RotateTutCameraTowards(eng::Transform* target, bool enableControlsAfterWards) {
    // The HUD and the movement controls are hidden for the turn. With enableControlsAfterWards
    // they come back when it ends; without it they stay hidden and the camera stays locked, as the
    // welcome and objective steps want, until a later step brings them back.
    if (gameplayCanvas) {
        gameplayCanvas->ResetActionBttn();
        gameplayCanvas->gameObject()->SetActive(false);
    }
    ShowControls(false);
    auto controlsBack = [this, enableControlsAfterWards] {
        if (!enableControlsAfterWards) return;
        ReferenceManager* refs = ReferenceManager::Instance();
        if (PlayerController* pc = refs ? refs->PlayerController : nullptr) pc->UnlockCamRotation();
        if (gameplayCanvas) gameplayCanvas->gameObject()->SetActive(true);
        ShowControls(true);
    };
    // TurnCamera returns false when it has nothing to turn to or lacks a camera. The controls must
    // then come back at once, since no tween will end and call controlsBack.
    if (!TurnCamera(target, controlsBack)) controlsBack();
}

// This form leaves the HUD and the controls as they are and unlocks the view after the turn. If no
// turn starts, the view is not unlocked here.
void TutorialController::RotateTutCameraTowards(eng::Transform* target) {
    TurnCamera(target, [] {
        ReferenceManager* refs = ReferenceManager::Instance();
        if (PlayerController* pc = refs ? refs->PlayerController : nullptr) pc->UnlockCamRotation();
    });
}

// Swaps the player for the tutorial camera, turns that camera, then swaps back. Returns false,
// with nothing changed, when the target or either camera transform is null; afterwards is then not
// called.
bool TutorialController::TurnCamera(eng::Transform* target, std::function<void()> afterwards) {
    if (!target || !tutCamera || !playerCamRoot) return false;
    // No taps are taken during the turn. The event system comes back last, after the player and
    // the controls are in place.
    SetActive(eventSystem, false);
    turning_ = true;
    // The tutorial camera starts from the player's own view, so the swap does not show as a jump.
    tutCamera->setPosition(playerCamRoot->position());
    tutCamera->setRotation(playerCamRoot->rotation());
    SetActive(player, false);
    tutCamera->gameObject()->SetActive(true);
    // LookAt is used just to work out the end rotation: it is read into `to`, the start rotation
    // is put back, and the tween covers the way between.
    const eng::Quat from = tutCamera->rotation();
    tutCamera->LookAt(target->position());
    const eng::Quat to = tutCamera->rotation();
    tutCamera->setRotation(from);
    eng::tween::RotateQuaternion(tutCamera, to, rotateTime).OnComplete([this, afterwards] {
        ReferenceManager* refs = ReferenceManager::Instance();
        SetActive(player, true);
        // The player takes over the view the turn ended on before the tutorial camera goes off;
        // otherwise the picture would spring back to where it was before the turn.
        if (PlayerController* pc = refs ? refs->PlayerController : nullptr) pc->ResetCamRotation(tutCamera);
        tutCamera->gameObject()->SetActive(false);
        afterwards();
        SetActive(eventSystem, true);
        turning_ = false;
    });
    return true;
}

// A pointer directly under the tutorial canvas goes through PointAt, which also keeps that
// canvas's own visibility right. For others the mark and the active state are enough. A null
// target hides the pointer either way.
void TutorialController::Point(eng::GameObject* pointer, eng::GameObject* target) {
    if (!pointer) return;
    if (canvas && pointer->transform()->parent() == canvas->transform()) {
        canvas->PointAt(pointer, target);
        return;
    }
    // A pointer of another canvas stands where that canvas put it, over what it marks.
    auto* mark = pointer->GetComponent<TutorialPointer>();
    if (!mark) mark = pointer->AddComponent<TutorialPointer>();
    mark->marks = target;
    pointer->SetActive(target != nullptr);
}

// Switching on also switches on every ancestor, since an element under a hidden parent would not
// draw. Switching off touches the element alone, as its parents may hold other elements in use.
void TutorialController::ShowElement(eng::GameObject* element, bool on) {
    if (!element) return;
    element->SetActive(on);
    if (!on) return;
    for (eng::Transform* t = element->transform()->parent(); t; t = t->parent()) t->gameObject()->SetActive(true);
}

void TutorialController::ShowControls(bool state) {
    if (uiCanvases && uiCanvases->fpcCanvas) uiCanvases->fpcCanvas->gameObject()->SetActive(state);
}

// The transform is set first, then the player controller is told of the same place through
// TakePlayerTo. Each of the two needs the scene's position object; without it the player stays
// where he is.
void TutorialController::PositionPlayerAt_StoreFront() {
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPlayerPosition(player ? player->transform() : nullptr, storeFrontPlayerPos);
    if (refs && refs->PlayerController && storeFrontPlayerPos) refs->PlayerController->TakePlayerTo(storeFrontPlayerPos);
}

void TutorialController::PositionPlayerAt_CheckOutTablePos() {
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPlayerPosition(player ? player->transform() : nullptr, checkoutTablePlayerPos);
    if (refs && refs->PlayerController && checkoutTablePlayerPos)
        refs->PlayerController->TakePlayerTo(checkoutTablePlayerPos);
}

void TutorialController::PositionPlayerAt_StockTable() {
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPlayerPosition(player ? player->transform() : nullptr, stockTablePlayerPos);
    if (refs && refs->PlayerController && stockTablePlayerPos) refs->PlayerController->TakePlayerTo(stockTablePlayerPos);
}

// Copies the local pose, so the player and the target need parents that share the same space for
// the two to meet in the world. The object is inactive while its pose is written.
void TutorialController::SetPlayerPosition(eng::Transform* playerTransform, eng::Transform* targetTransform) {
    if (!playerTransform || !targetTransform) return;
    eng::GameObject* go = playerTransform->gameObject();
    go->SetActive(false);
    playerTransform->setLocalPosition(targetTransform->localPosition());
    playerTransform->setLocalRotation(targetTransform->localRotation());
    go->SetActive(true);
}

// ------------------------------------------------------------------ helpers

void TutorialController::SetTutorialHighlighters(const Tutorial& tutorial, bool state) {
    // A record rarely fills all four parts; those left null are skipped, so one call fits every
    // step.
    SetActive(tutorial.indicationArrow, state);
    SetActive(tutorial.highlightedMesh, state);
    SetActive(tutorial.uiArrow, state);
    SetActive(tutorial.uihighlighter, state);
}

void TutorialController::SetAllInteractables(bool state) {
    // The first box is gone once thrown in the dustbin: reached through its reference only.
    if (BoxInteractable* box = firstBox.Get()) box->SetInteractable(state);
    if (firstFurniture) firstFurniture->SetInteractable(state);
    SetInteractable(setPrice, state);
    SetInteractable(dumpster, state);
    SetInteractable(openStore, state);
    SetInteractable(checkOutCounter, state);
    SetInteractable(stockTable, state);
    // The store-name signs are held back and freed with the others.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->StoreName) refs->StoreName->SetInteractable(state);
}

// Includes the close button, so while these are off the player can't leave the store canvas with
// it. OnOrderProductDone gives that one back on its own.
void TutorialController::SetStoreTabBtns(bool state) {
    StoreUIManager* store = storeUIManager;
    if (!store) return;
    for (eng::ui::Button* b : {store->licenseBttn, store->manageBttn, store->storeTabBttn, store->furnitureBttn,
                               store->decorBttn, store->closeBttn})
        if (b) b->interactable = state;
}

void TutorialController::HideExtraRacks() {
    for (eng::GameObject* go : ExtraRacks) SetActive(go, false);
}

// The flag is for the first furniture, not for the extra racks: showing the racks and allowing use
// of the first one change together at these points.
void TutorialController::ShowExtraRacks(bool interactable) {
    for (eng::GameObject* go : ExtraRacks) SetActive(go, true);
    if (firstFurniture) firstFurniture->SetInteractable(interactable);
}

// ------------------------------------------------------------------ the shared step pattern

void TutorialController::CallStep(const std::string& name, float delay) {
    // Remembered for Snapshot alone; the call itself is made by Invoke. A negative delay counts as
    // zero here, so the time due does not lie before the moment of the call.
    pendingCall_ = name;
    pendingAt_ = engine().time().timeAsDouble + static_cast<double>(std::max(0.f, delay));
    // Every step operation is reached by its name, as the steps chain themselves.
    static const std::map<std::string, void (TutorialController::*)()> kSteps = {
        {"OnTutorialStart", &TutorialController::OnTutorialStart},
        {"Activate_WelcomeInstTut", &TutorialController::Activate_WelcomeInstTut},
        {"Activate_FollowObjectivesTut", &TutorialController::Activate_FollowObjectivesTut},
        {"Activate_LookAroundTut", &TutorialController::Activate_LookAroundTut},
        {"Activate_MoveAroundTut", &TutorialController::Activate_MoveAroundTut},
        {"Activate_PickBoxTut", &TutorialController::Activate_PickBoxTut},
        {"Activate_OpenBoxTut", &TutorialController::Activate_OpenBoxTut},
        {"OnOpenBoxDone", &TutorialController::OnOpenBoxDone},
        {"Activate_PlaceItemsTut", &TutorialController::Activate_PlaceItemsTut},
        {"Activate_DumpBoxTut", &TutorialController::Activate_DumpBoxTut},
        {"Activate_SetPriceTut", &TutorialController::Activate_SetPriceTut},
        {"Activate_OpenStoreTut", &TutorialController::Activate_OpenStoreTut},
        {"Activate_CheckOutCounterTut", &TutorialController::Activate_CheckOutCounterTut},
        {"Activate_LeaveCounterTut", &TutorialController::Activate_LeaveCounterTut},
        {"Activate_OpenStockTableTut", &TutorialController::Activate_OpenStockTableTut},
        {"Activate_OrderProductTut", &TutorialController::Activate_OrderProductTut},
        {"Activate_UseEnergyTut", &TutorialController::Activate_UseEnergyTut},
        {"Activate_CompleteTut", &TutorialController::Activate_CompleteTut},
        {"TriggerAds", &TutorialController::TriggerAds},
        {"Activate_PickDeliveredBoxTut", &TutorialController::Activate_PickDeliveredBoxTut},
    };
    auto it = kSteps.find(name);
    // A name missing from the table stops the chain at this point, so a new step method must be
    // added there before another step can schedule it.
    if (it == kSteps.end()) {
        GM_ERROR("tutorial: no step operation named ", name);
        return;
    }
    auto fn = it->second;
    Invoke(name, delay, [this, fn, name] {
        // Cleared just when it still names this call, as a later CallStep may have put its own
        // name here. It happens before the step runs, because the step may schedule the next one.
        if (pendingCall_ == name) pendingCall_.clear();
        (this->*fn)();
    });
}

// Step starts carry the stored number, which is still the number of the step being shown: the pick
// step starts with 5.
void TutorialController::StartAnalytics(const char* name) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Start(name, std::string(name) == "All" ? kDefaultCompletionStep
                                                                         : PrefsManager::tutorialStep());
}

// CompleteStep stores the next number before calling this, so a completion carries that one: the
// pick step starts with 5 and completes with 6.
void TutorialController::CompleteAnalytics(const char* name) {
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Complete(name, PrefsManager::tutorialStep());
}

void TutorialController::ShowStep(const char* operation, const Tutorial& record, const std::string& term,
                                  const char* analyticsName) {
    // The usual way a step appears. The objective line is completed and replaced, the record's
    // highlights go on, and the camera turns to the record's target and then hands the controls
    // back. A record without a target skips the turn and the controls stay usable.
    lastShown = operation;
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(term), ObjectiveType::tutorial);
    SetTutorialHighlighters(record, true);
    RotateTutCameraTowards(record.lookAtTarget, true);
    StartAnalytics(analyticsName);
}

void TutorialController::CompleteStep(const Tutorial* record, int nextStep, const char* analyticsName,
                                      int attributionId, const char* attributionName, const std::string& next,
                                      float delay) {
    // Each part can be left out: a null record hides nothing, a negative nextStep keeps the stored
    // step, a null analyticsName or an id of 0 reports nothing, and an empty next leaves the chain
    // waiting for a game event. The step is stored before anything is reported, as
    // CompleteAnalytics reads it back.
    if (record) SetTutorialHighlighters(*record, false);
    if (nextStep >= 0) PrefsManager::setTutorialStep(nextStep);
    if (analyticsName) CompleteAnalytics(analyticsName);
    if (attributionId > 0) SendAttribution_TutorialComplete(attributionId, attributionName);
    if (!next.empty()) CallStep(next, delay);
}

// ------------------------------------------------------------------ first steps

void TutorialController::Activate_WelcomeInstTut() {
    lastShown = "Activate_WelcomeInstTut";
    // No objective is shown yet; the next step opens the line.
    if (objectiveController) objectiveController->CloseObjectivePanel();
    RotateTutCameraTowards(welcomeLookatTarget, false);
    if (welcomePanel) {
        // The text is replaced just when the term is found; otherwise the panel keeps the text it
        // already has.
        std::string text;
        eng::ui::Text* welcome = welcomePanel->transform()->Find("WelcomeText")
                                     ? welcomePanel->transform()->Find("WelcomeText")->gameObject()->GetComponent<eng::ui::Text>()
                                     : nullptr;
        if (welcome && eng::loc::Loc()->TryGet(welcomePanelInstAND, &text)) welcome->setText(text);
    }
    ShowElement(welcomePanel, true);
    if (uiCanvases) SetActive(uiCanvases->topBarCanvas, true);
    StartAnalytics("WelcomeInst");
    SendAttribution_TutorialComplete(1, "AllStart");
}

void TutorialController::OnWelcomeInstTapped() {
    // Taps count while the welcome is on screen and its step is not yet stored as done. A second
    // tap finds step 2 and does nothing, so the next step is not scheduled twice.
    if (PrefsManager::tutorialStep() > 1 || lastShown != "Activate_WelcomeInstTut") return;
    ShowElement(welcomePanel, false);
    CompleteStep(nullptr, 2, "WelcomeInst", 2, "WelcomeInstruction", "Activate_FollowObjectivesTut",
                 Tut_FollowObjective.startDelay);
}

void TutorialController::Activate_FollowObjectivesTut() {
    lastShown = "Activate_FollowObjectivesTut";
    if (objectiveController)
        objectiveController->UpdateObjective(eng::loc::Text(Tut_FollowObjective.tutInstLocalizedStr),
                                             ObjectiveType::tutorial, false);
    // The view goes to the store-name record's target, though the highlights come from this step's
    // own record. Passing false keeps the HUD and the controls hidden, as this step needs just a
    // tap on the objective line.
    RotateTutCameraTowards(Tut_StoreName.lookAtTarget, false);
    SetTutorialHighlighters(Tut_FollowObjective, true);
    SetObjectiveLineTappable(true);
    if (canvas && objectiveLineTap) Point(canvas->uiArrow, objectiveLineTap->gameObject());
    StartAnalytics("FollowObjectives");
}

// The objective line stays on screen in other steps too, so a tap counts only with the tutorial
// running at step 2 and this instruction showing.
void TutorialController::OnObjectiveLineTapped() {
    if (GameConstants::isTutorial && PrefsManager::tutorialStep() == 2 && lastShown == "Activate_FollowObjectivesTut")
        OnFollowObjectivesInstTapped();
}

// The graphic's raycast target is switched with the button: left on, the line would still catch
// touches meant for what lies behind it.
void TutorialController::SetObjectiveLineTappable(bool state) {
    if (!objectiveLineTap) return;
    objectiveLineTap->interactable = state;
    if (auto* image = objectiveLineTap->gameObject()->GetComponent<eng::ui::Graphic>()) image->raycastTarget = state;
}

void TutorialController::OnFollowObjectivesInstTapped() {
    if (canvas) Point(canvas->uiArrow, nullptr);
    SetObjectiveLineTappable(false);
    CompleteStep(&Tut_FollowObjective, 3, "FollowObjectives", 3, "FollowObjectives", "Activate_LookAroundTut",
                 lookAroundStartDelay);
}

void TutorialController::Activate_LookAroundTut() {
    lastShown = "Activate_LookAroundTut";
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* pc = refs ? refs->PlayerController : nullptr;
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(lookAroundInstLocalizedStr), ObjectiveType::tutorial);
    // One control at a time: looking is taught with the walking control hidden, and the next step
    // swaps the two.
    SetActive(moveAroundControls, false);
    SetActive(lookAroundControls, true);
    ShowElement(lookAroundPanel, true);
    // The turns before this step left the view locked. The player camera first takes the tutorial
    // camera's direction and is then unlocked, so the first drag starts from what the player sees.
    if (pc && tutCamera) pc->ResetCamRotation(tutCamera);
    if (pc) pc->UnlockCamRotation();
    ShowControls(true);
    StartAnalytics("LookAround");
}

// Stores step 4 and schedules the walking step. The look panel stays up through the delay, until
// Activate_MoveAroundTut hides it.
void TutorialController::OnLookAroundDone() {
    CompleteStep(nullptr, 4, "LookAround", 4, "LookAround", "Activate_MoveAroundTut", moveAroundStartDelay);
}

void TutorialController::Activate_MoveAroundTut() {
    lastShown = "Activate_MoveAroundTut";
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(moveAroundInstLocalizedStr), ObjectiveType::tutorial);
    ShowElement(lookAroundPanel, false);
    SetActive(lookAroundControls, false);
    // The joystick alone: the look drag stays off until the box step turns the camera.
    if (ReferenceManager* refs = ReferenceManager::Instance(); refs && refs->PlayerController)
        refs->PlayerController->LockCamRotation();
    ShowElement(moveAroundPanel, true);
    SetActive(moveAroundControls, true);
    StartAnalytics("MoveAround");
}

// The look drag is still locked here; it comes back after the camera turn that the box step
// starts.
void TutorialController::OnMoveAroundDone() {
    CompleteStep(nullptr, 5, "MoveAround", 5, "MoveAround", "Activate_PickBoxTut", Tut_PickBox.startDelay);
}

// ------------------------------------------------------------------ box and price steps

void TutorialController::ActivateFirstBox() {
    // Called both by the pick step and by resumes. The box is filled just when it has no product
    // yet, so a second call does not fill it again.
    SetActive(Tut_PickBox.interactableGO, true);
    Box* box = ComponentOf<Box>(Tut_PickBox.interactableGO);
    if (box && box->wearableBox && !box->wearableBox->product && firstBoxProduct) box->wearableBox->Fill(firstBoxProduct);
}

void TutorialController::Activate_PickBoxTut() {
    // The walking and looking lessons are over: both panels go and both controls return together.
    ShowElement(moveAroundPanel, false);
    ShowElement(lookAroundPanel, false);
    SetActive(lookAroundControls, true);
    SetActive(moveAroundControls, true);
    ActivateFirstBox();
    SetInteractable(pickBox, true);
    ShowStep("Activate_PickBoxTut", Tut_PickBox, Tut_PickBox.tutInstLocalizedStr, "PickBox");
}

void TutorialController::OnPickBoxDone() {
    // Step 6 is stored first and step 7 straight after, so the pick's completion and the opening's
    // start are both reported with 6. A quit after either number resumes in the same place.
    CompleteStep(&Tut_PickBox, 6, "PickBox", 6, "PickBox", "", 0);
    StartAnalytics("OpenBox");
    PrefsManager::setTutorialStep(7);
    // The box opens by itself: 0.5 s, open, 0.1 s.
    Invoke("OpenFirstBoxAdvanceTut", 0.5f, [this] {
        // The first box is held by a reference that may have gone empty during the wait. The chain
        // goes on either way, so a missing box does not stop the tutorial here.
        if (BoxInteractable* box = firstBox.Get()) {
            // Marks the box closed first, so that the click handler treats this as an opening.
            box->isBoxOpen = false;
            box->OnOpenBoxClicked();
        }
        CallStep("OnOpenBoxDone", 0.1f);
    });
}

// Shows the record's plain text instead of a localized term and turns no camera. The analytics
// start for opening the box is sent by OnPickBoxDone, so none is sent here.
void TutorialController::Activate_OpenBoxTut() {
    lastShown = "Activate_OpenBoxTut";
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(Tut_OpenBox.tutInstructionTxt, ObjectiveType::tutorial);
    SetTutorialHighlighters(Tut_OpenBox, true);
}

// Stores 7 again, the number OnPickBoxDone already wrote, so that the completion is reported with
// it.
void TutorialController::OnOpenBoxDone() {
    CompleteStep(&Tut_OpenBox, 7, "OpenBox", 7, "OpenBox", "Activate_PlaceItemsTut", Tut_PlaceClothes.startDelay);
}

void TutorialController::Activate_PlaceItemsTut() {
    if (firstFurniture) firstFurniture->SetInteractable(true);
    ShowStep("Activate_PlaceItemsTut", Tut_PlaceClothes, Tut_PlaceClothes.tutInstLocalizedStr, "PlaceItemsOnRack");
}

// From here a resume brings the box back empty, as step 8 means that its items are on the rack.
void TutorialController::OnPlaceClothesDone() {
    CompleteStep(&Tut_PlaceClothes, 8, "PlaceItemsOnRack", 8, "PlaceItemsOnRack", "Activate_DumpBoxTut",
                 Tut_Dumpster.startDelay);
}

void TutorialController::Activate_DumpBoxTut() {
    if (gameplayCanvas) {
        // The box has to stay open and in hand for the dustbin, so the action button is reset and
        // the button to close the box is hidden.
        gameplayCanvas->ResetActionBttn();
        if (gameplayCanvas->closeBoxBttn) gameplayCanvas->closeBoxBttn->gameObject()->SetActive(false);
    }
    SetInteractable(dumpster, true);
    ShowStep("Activate_DumpBoxTut", Tut_Dumpster, Tut_Dumpster.tutInstLocalizedStr, "DumpBox");
}

void TutorialController::OnDumpBoxDone() {
    // The extra racks appear, while the first furniture is held back so that the player turns to
    // the price board.
    ShowExtraRacks(false);
    CompleteStep(&Tut_Dumpster, 9, "DumpBox", 9, "DumpBox", "Activate_SetPriceTut", Tut_SetPrice.startDelay);
}

void TutorialController::Activate_SetPriceTut() {
    PositionPlayerAt_StoreFront();
    SetInteractable(setPrice, true);
    // The hand marks the price board first; OnSetPricePanelOpen moves it to the panel's OK button.
    Point(setPriceIndHand, setPrice ? setPrice->gameObject() : nullptr);
    // The set-price panel's OK completes the step, once.
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPriceCanvas* price = refs && refs->UICanvases ? refs->UICanvases->setPriceCanvas : nullptr;
    // The stored id keeps the handler from being added twice if this step is entered again.
    if (price && price->okButton && !priceOkListener_)
        priceOkListener_ = static_cast<int>(price->okButton->onClick.AddListener([this] { OnPriceSetDone(); }));
    ShowStep("Activate_SetPriceTut", Tut_SetPrice, Tut_SetPrice.tutInstLocalizedStr, "SetPrice");
}

void TutorialController::OnSetPricePanelOpen() {
    SetTutorialHighlighters(Tut_SetPrice, false);
    // The board is switched off as soon as its panel opens, so the step can't be started a second
    // time from it.
    SetInteractable(setPrice, false);
    // The panel's own canvas state hides the HUD and the controls while it shows; the action
    // button keeps its listeners, as the board's handler that opens the panel runs after this one.
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPriceCanvas* price = refs && refs->UICanvases ? refs->UICanvases->setPriceCanvas : nullptr;
    Point(setPriceIndHand, price && price->okButton ? price->okButton->gameObject() : nullptr);
}

void TutorialController::OnPriceSetDone() {
    ReferenceManager* refs = ReferenceManager::Instance();
    SetPriceCanvas* price = refs && refs->UICanvases ? refs->UICanvases->setPriceCanvas : nullptr;
    // The listener goes before the step is checked, so it is removed even when the OK comes at
    // another step. In that case nothing else happens.
    if (price && price->okButton && priceOkListener_) price->okButton->onClick.RemoveListener(priceOkListener_);
    priceOkListener_ = 0;
    if (PrefsManager::tutorialStep() != 9) return;
    Point(setPriceIndHand, nullptr);
    CompleteStep(&Tut_SetPrice, 10, "SetPrice", 10, "SetPrice", "Activate_OpenStoreTut", Tut_OpenStore.startDelay);
}

// ------------------------------------------------------------------ opening and checkouts

void TutorialController::Activate_OpenStoreTut() {
    SetInteractable(openStore, true);
    ShowStep("Activate_OpenStoreTut", Tut_OpenStore, Tut_OpenStore.tutInstLocalizedStr, "OpenStore");
}

void TutorialController::OnOpenStoreDone() {
    // The sign is held back at once, so the player can't close the store again during the
    // checkouts.
    SetInteractable(openStore, false);
    CompleteStep(&Tut_OpenStore, 11, "OpenStore", 11, "OpenStore", "Activate_CheckOutCounterTut",
                 Tut_CheckOutCounter.startDelay);
    // The customers set off now rather than with the counter step, so they are already on their
    // way while that step's delay runs.
    ActivateTutorialCustomers();
}

void TutorialController::Activate_CheckOutCounterTut() {
    SetInteractable(checkOutCounter, true);
    ShowStep("Activate_CheckOutCounterTut", Tut_CheckOutCounter, Tut_CheckOutCounter.tutInstLocalizedStr,
             "CheckOutCounter");
}

// No next step is named: the chain waits for the checkouts, and ActivateLeaveCounterTut takes it
// up again. Meanwhile the objective shows the progress count.
void TutorialController::OnEnteringCheckOutTableDone() {
    CompleteStep(&Tut_CheckOutCounter, 12, "CheckOutCounter", 12, "CheckOutCounter", "", 0);
    if (objectiveController) objectiveController->UpdateObjTitle(ObjectiveType::tutorial);
    StartAnalytics("PerformCheckouts");
    lastShown = "UpdatePerformedCOsObjText";
    UpdatePerformedCOsObjText();
}

void TutorialController::UpdatePerformedCOsObjText() {
    // The count is held at the goal: with a goal of 3 and 4 customers served the text reads "3/3".
    currentPerformedCOsStr = std::to_string(std::min(ShopLevelController::tutorialCustomersServed, tutorialCheckOuts)) +
                             "/" + std::to_string(tutorialCheckOuts);
    if (tutorialCustomers) tutorialCustomers->UpdatePerformedCOsObjText();
}

void TutorialController::ActivateTutorialCustomers() {
    if (tutorialCustomers) tutorialCustomers->ActivateTutorialCustomers();
}

// The way back into the chain after the checkouts. Storing 13 here makes a later quit resume at
// leaving the counter, with the checkouts counted as made.
void TutorialController::ActivateLeaveCounterTut() {
    // The shop level reports the checkouts' completion itself, with the step written here.
    CompleteStep(nullptr, 13, nullptr, 13, "PerformCheckouts", "Activate_LeaveCounterTut",
                 Tut_LeaveCheckOutCounter.startDelay);
}

void TutorialController::Activate_LeaveCounterTut() {
    ShowStep("Activate_LeaveCounterTut", Tut_LeaveCheckOutCounter, Tut_LeaveCheckOutCounter.tutInstLocalizedStr,
             "LeaveCheckOutCounter");
}

// Stores 14, the last number written until the energy step is done.
void TutorialController::OnLeaveCheckOutCounterDone() {
    CompleteStep(&Tut_LeaveCheckOutCounter, 14, "LeaveCheckOutCounter", 14, "LeaveCheckOutCounter",
                 "Activate_OpenStockTableTut", Tut_StockTable.startDelay);
}

// ------------------------------------------------------------------ ordering and completion

void TutorialController::Activate_OpenStockTableTut() {
    SetInteractable(stockTable, true);
    // The tabs and the close button are disabled before the store canvas is opened, so the player
    // stays on the page with the product to order.
    SetStoreTabBtns(false);
    ShowStep("Activate_OpenStockTableTut", Tut_StockTable, Tut_StockTable.tutInstLocalizedStr, "OpenStockStore");
}

void TutorialController::OnOpenStockStore() {
    if (CustomerPoolManagerTut) CustomerPoolManagerTut->gameObject()->SetActive(false);
    // The -1 leaves the stored step at 14. A quit anywhere from here to the end of the energy step
    // then resumes with the refund and a new order.
    CompleteStep(&Tut_StockTable, -1, "OpenStockStore", 15, "OpenStockStore", "Activate_OrderProductTut",
                 orderProductStartDelay);
}

void TutorialController::Activate_OrderProductTut() {
    lastShown = "Activate_OrderProductTut";
    ProductsStoreUI* cards = storeUIManager ? storeUIManager->productsStoreUI : nullptr;
    // The index is checked against the cards that exist. With no match the card is null, a warning
    // is logged, and the step goes on without its highlight.
    ProductCard = cards && orderProductIndex >= 0 && orderProductIndex < static_cast<int>(cards->productsCards.size())
                      ? cards->productsCards[static_cast<std::size_t>(orderProductIndex)]
                      : nullptr;
    if (!ProductCard) GM_WARN("tutorial: no product card ", orderProductIndex, " to order");
    if (ProductCard && ProductCard->addToCartBttn) Point(ProductCard->buyHighlighter, ProductCard->addToCartBttn->gameObject());
    // The small store: only the asked-for card can be added.
    if (PrefsManager::isSmallStoreActive() == 1 && cards && ProductCard) {
        // All cards are switched off first and the wanted one on afterwards; the other way round
        // it would be disabled with the rest.
        cards->MakeAllProductCards_Set_Interactable(false);
        cards->Ready_ToPurchase_ProductCard(ProductCard);
    }
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(orderProductInstLocalizedStr),
                                                        ObjectiveType::tutorial);
    // The flag keeps the handlers from being added again if the step is entered twice. Buying the
    // order or disabling the controller clears it.
    if (!orderSubscribed_) {
        StoreUIManager::onBuyClickedSimple.Subscribe(this, [this] { OnOrderProductDone(); });
        ProductCard::onBoughtableAddedInCart.Subscribe(this, [this] { OnProductAddedInCart(); });
        StoreUIManager::onCartCleared.Subscribe(this, [this] { OnCartCleared(); });
        orderSubscribed_ = true;
    }
    StartAnalytics("OrderProduct");
}

// The add button is disabled so that the product goes into the cart once, and the highlight moves
// on to the buy button.
void TutorialController::OnProductAddedInCart() {
    if (ProductCard) {
        Point(ProductCard->buyHighlighter, nullptr);
        if (ProductCard->addToCartBttn) ProductCard->addToCartBttn->interactable = false;
    }
    Point(buyBtnHighlighter, storeUIManager && storeUIManager->buyBttn ? storeUIManager->buyBttn->gameObject() : nullptr);
}

// Undoes OnProductAddedInCart: the add button works again and the highlight returns to it, so a
// player who empties the cart can still finish the step.
void TutorialController::OnCartCleared() {
    Point(buyBtnHighlighter, nullptr);
    if (ProductCard && ProductCard->addToCartBttn) {
        ProductCard->addToCartBttn->interactable = true;
        Point(ProductCard->buyHighlighter, ProductCard->addToCartBttn->gameObject());
    }
}

void TutorialController::UnsubscribeOrderSteps() {
    StoreUIManager::onBuyClickedSimple.Unsubscribe(this);
    ProductCard::onBoughtableAddedInCart.Unsubscribe(this);
    StoreUIManager::onCartCleared.Unsubscribe(this);
    DeliveryController::OnUseEnergyTutorialDone.Unsubscribe(this);
    orderSubscribed_ = false;
}

void TutorialController::OnOrderProductDone() {
    // These go first, so that a later purchase or cart change does not run the step's handlers
    // again.
    StoreUIManager::onBuyClickedSimple.Unsubscribe(this);
    ProductCard::onBoughtableAddedInCart.Unsubscribe(this);
    StoreUIManager::onCartCleared.Unsubscribe(this);
    orderSubscribed_ = false;
    // Must come before the close button is enabled below, as this call disables that button too.
    SetStoreTabBtns(false);
    if (gameplayCanvas) {
        SetActive(gameplayCanvas->storeBtnObj, false);
        SetActive(gameplayCanvas->interiorDesignBtnOffObj, true);
    }
    Point(buyBtnHighlighter, nullptr);
    if (ProductCard) {
        Point(ProductCard->buyHighlighter, nullptr);
        if (ProductCard->addToCartBttn) ProductCard->addToCartBttn->interactable = true;
    }
    // The order is placed, so the stock table is held back until completion frees all
    // interactables.
    SetInteractable(stockTable, false);
    if (storeUIManager && storeUIManager->closeBttn) storeUIManager->closeBttn->interactable = true;
    if (PrefsManager::isSmallStoreActive() == 1) {
        if (ProductsStoreUI* cards = storeUIManager ? storeUIManager->productsStoreUI : nullptr)
            cards->MakeAllProductCards_Set_Interactable(true);
    } else {
        SetInteractable(checkOutCounter, true);
    }
    // Still -1: the order is paid but its boxes have not arrived, so a quit now has to lead to the
    // refund at step 14.
    CompleteStep(nullptr, -1, "OrderProduct", 16, "OrderProduct", "Activate_UseEnergyTut", useEnergyStartDelay);
}

void TutorialController::Activate_UseEnergyTut() {
    lastShown = "Activate_UseEnergyTut";
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(useEnergyInstLocalizedStr), ObjectiveType::tutorial);
    // Removing any earlier handler first leaves exactly one, even when the step is entered again.
    DeliveryController::OnUseEnergyTutorialDone.Unsubscribe(this);
    DeliveryController::OnUseEnergyTutorialDone.Subscribe(this, [this] { OnUseEnergyTutDone(); });
    if (deliveryController && deliveryController->useEnergyHand) {
        eng::Transform* row = deliveryController->useEnergyHand->transform()->parent();
        // The hand marks the energy button beside it in the same row. Without such a button it
        // marks itself, so it still shows.
        eng::Transform* energy = row ? row->Find("EnergyButton") : nullptr;
        Point(deliveryController->useEnergyHand, energy ? energy->gameObject() : deliveryController->useEnergyHand);
    }
    StartAnalytics("UseEnergy");
}

void TutorialController::OnUseEnergyTutDone() {
    DeliveryController::OnUseEnergyTutorialDone.Unsubscribe(this);
    if (deliveryController) Point(deliveryController->useEnergyHand, nullptr);
    // The order's boxes are here: a quit before the completion completes at the next start
    // rather than paying the order back.
    CompleteStep(nullptr, kCompletedAtOnceStep, "UseEnergy", 17, "UseEnergy", "", 0);
    if (AdsManager* ads = AdsManager::Instance()) ads->TriggerAdBreakAds(false);
    // The two branches end differently: the default one completes after a delay, the small store's
    // goes on to the delivered box and a new rack first.
    if (SmallStoreBranch()) AdvanceTut_PickDeliveredBox();
    else CompleteTutorial_Default();
}

void TutorialController::CompleteTutorial_Default() {
    GameConstants::tutAdLimit = false;
    // Step 15 is already stored, so a quit during this delay completes the tutorial at the next
    // start.
    CallStep("Activate_CompleteTut", compTutStartDelay);
}

void TutorialController::Activate_CompleteTut() { OnTutorialComplete(true); }

// ------------------------------------------------------------------ the small store's branch

bool TutorialController::SmallStoreBranch() {
    // With the new licences active, a small store takes the default ending.
    return PrefsManager::isSmallStoreActive() == 1 && PrefsManager::isNewLicensesActive() != 1;
}

void TutorialController::AdvanceTut_PickDeliveredBox() {
    // OnPlaceOnNewRackTutDone does its work at this step number alone, so it has to be stored
    // before the branch can end.
    PrefsManager::setTutorialStep(kCompletedAtOnceStep);
    CallStep("Activate_PickDeliveredBoxTut", stockDeliveredBoxTutStartDelay);
}

void TutorialController::Activate_PickDeliveredBoxTut() {
    lastShown = "Activate_PickDeliveredBoxTut";
    eng::GameObject* box = deliveredBox.Get();
    if (!box) {
        // No box to point at: the branch ends here, and the tutorial is marked completed so the
        // next start neither pays the order back nor replays the order steps.
        OnTutorialComplete_SmallStore();
        OnPlaceOnNewRackTutDone();
        return;
    }
    // The arrow is made once and then reused; OnDeliveredBoxPicked hides it.
    if (!deliveredBoxIndArrow) deliveredBoxIndArrow = MakeTutorialMark(box, TutorialMark::Kind::arrow);
    SetActive(deliveredBoxIndArrow, true);
    RotateTutCameraTowards(deliveredBoxIndArrow ? deliveredBoxIndArrow->transform() : box->transform(), true);
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(stockDeliveredBoxInstTxt), ObjectiveType::tutorial);
    StartAnalytics("PickDeliveredBox");
}

void TutorialController::OnDeliveredBoxPicked() {
    // ActivatePlaceOnNewRackTut changes lastShown, so picking up another box later does not start
    // the rack hint again.
    if (lastShown != "Activate_PickDeliveredBoxTut") return;
    SetActive(deliveredBoxIndArrow, false);
    ActivatePlaceOnNewRackTut();
    CompleteAnalytics("PickDeliveredBox");
}

void TutorialController::ActivatePlaceOnNewRackTut() {
    lastShown = "ActivatePlaceOnNewRackTut";
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Start("PlaceOnNewRack", PrefsManager::tutorialStep() + 1);
    Invoke("ActivatePlaceOnNewRackRoutine", stockOnNewFurnitureTutStartDelay, [this] {
        if (objectiveController)
            objectiveController->CompleteAndUpdateObjective(eng::loc::Text(stockOnNewFurnitureInstTxt),
                                                            ObjectiveType::tutorial);
        RotateTutCameraTowards(bagRack ? bagRack->transform() : nullptr, true);
        SetActive(bagRackInd, true);
        // The tutorial counts as completed as soon as the rack hint shows, and the hint stays up.
        // A quit before the player uses the rack therefore doesn't bring the tutorial back.
        OnTutorialComplete_SmallStore();
    });
}

void TutorialController::OnPlaceOnNewRackTutDone() {
    // The step moves from 15 to 16 on the first call, so later calls stop here. It also keeps the
    // call without effect in a game that never reached the branch. The completion below is then
    // reported as 16 + 1 = 17.
    if (PrefsManager::tutorialStep() != kCompletedAtOnceStep) return;  // once
    PrefsManager::setTutorialStep(kCompletedAtOnceStep + 1);
    GameConstants::tutAdLimit = false;
    GameConstants::tutCloseOpenBtnLimit = false;
    SetActive(bagRackInd, false);
    OnPlaceOnNewRackComplete_SmallStore();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->Send_Tutorial_Complete("PlaceOnNewRack", PrefsManager::tutorialStep() + 1);
}

void TutorialController::OnPlaceOnNewRackComplete_SmallStore() {
    lastShown = "OnPlaceOnNewRackComplete_SmallStore";
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(completeTutInstTxt), ObjectiveType::objective);
    GameConstants::isTutorial = false;
    ReferenceManager* refs = ReferenceManager::Instance();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    if (gameplayCanvas) {
        // If the player still carries a box when the hint ends, the buttons are wired to that box;
        // with empty hands they are just shown.
        BoxInteractable* carried = player && player->isCarryingBox && player->carriedBox ? player->carriedBox : nullptr;
        if (carried && gameplayCanvas->throwBttn) {
            gameplayCanvas->throwBttn->onClick.RemoveAllListeners();
            // The handlers hold a reference instead of a plain pointer, as the box may be
            // destroyed while the buttons still carry them.
            eng::Ref<BoxInteractable> box(carried);
            gameplayCanvas->throwBttn->onClick.AddListener([box] {
                if (BoxInteractable* b = box.Get()) b->OnThrown();
            });
            if (gameplayCanvas->openBoxBttn)
                gameplayCanvas->openBoxBttn->onClick.AddListener([box] {
                    if (BoxInteractable* b = box.Get()) b->OnOpenBoxClicked();
                });
        }
        if (gameplayCanvas->throwBttn) gameplayCanvas->throwBttn->gameObject()->SetActive(true);
        if (gameplayCanvas->openBoxBttn) gameplayCanvas->openBoxBttn->gameObject()->SetActive(true);
    }
}

// The rack index is that of its last filled place, so one more than it have been placed. A box of
// 12 with the rack filled to index 4 keeps 12 - 5 = 7; an empty rack, at -1, leaves all 12. The
// result stays between 0 and the box's count, even for a rack holding more than the box did.
int TutorialController::ItemsLeftInFirstBox(int boxCount, int rackOccupiedTillIndex) {
    const int count = std::max(0, boxCount);
    return std::clamp(count - (rackOccupiedTillIndex + 1), 0, count);
}

// Rebuilds the carried box for a resume: picks it up, removes the items already placed, and opens
// it after openAfter seconds. Does nothing if the box is gone.
void TutorialController::PickAndOpenFirstBox(int itemsToKeep, float openAfter) {
    BoxInteractable* box = firstBox.Get();
    if (!box) return;
    // The parts are resolved first, as the lines below read wearableBox and box_.
    box->GetBoxComponent();
    box->OnPicked();
    // Run now and once more after the opening, so that the throw and open buttons stay hidden
    // whatever picking and opening do to them.
    auto hideButtons = [this] {
        if (!gameplayCanvas) return;
        if (gameplayCanvas->throwBttn) gameplayCanvas->throwBttn->gameObject()->SetActive(false);
        if (gameplayCanvas->openBoxBttn) gameplayCanvas->openBoxBttn->gameObject()->SetActive(false);
    };
    hideButtons();
    if (WearableBox* items = box->wearableBox) {
        // Items are taken from the back until itemsToKeep remain: to keep 7 of 12,
        // occupiedTillIndex has to go from 11 down to 6. The loop relies on OnProductPlaced to
        // lower that index or shorten the list. The second condition ends it when the list runs
        // out first.
        while (items->occupiedTillIndex + 1 > itemsToKeep && !items->instProducts.empty()) {
            if (Product* p = items->instProducts.back().Get()) engine().Destroy(p->gameObject());
            items->OnProductPlaced(static_cast<int>(items->instProducts.size()) - 1);
        }
        // The first box is no saved box: its record is kept here.
        if (box->box_) {
            box->box_->boxData.numOfItems = static_cast<int>(items->instProducts.size());
            box->box_->boxData.boxOccupiedTillIndex = items->occupiedTillIndex;
        }
    }
    // The box may be destroyed during the delay, so the call checks a reference when it runs.
    eng::Ref<BoxInteractable> ref(box);
    Invoke("PickAndOpenFirstBoxTut", openAfter, [this, ref, hideButtons] {
        BoxInteractable* b = ref.Get();
        if (!b) return;
        if (b->box_) b->box_->ChangeLayerToBox();
        b->isBoxOpen = false;
        b->OnOpenBoxClicked();
        hideButtons();
    });
}

void TutorialController::PickAndOpenFirstBoxTut() {
    BoxInteractable* box = firstBox.Get();
    // The box was switched on this frame: its parts are resolved here, before its own start.
    if (box) box->GetBoxComponent();
    int count = box && box->wearableBox ? box->wearableBox->occupiedTillIndex + 1 : 0;
    // The tutorial rack: the one the place step's outline goes round.
    int rackTop = -1;
    // The rack is found as the parent of the outline mesh. If there is none, rackTop stays -1 and
    // the box keeps all its items.
    eng::Transform* outlined = Tut_PlaceClothes.highlightedMesh ? Tut_PlaceClothes.highlightedMesh->transform()->parent() : nullptr;
    if (Rack* rack = outlined ? outlined->gameObject()->GetComponent<Rack>() : nullptr) rackTop = rack->occupiedTillIndex;
    PickAndOpenFirstBox(ItemsLeftInFirstBox(count, rackTop), 1.f);
}

// The same pick with nothing kept, for the dump step.
void TutorialController::PickOpenAndEmptyFirstBoxTut() { PickAndOpenFirstBox(0, 1.f); }

// Picks the box up as it is: no items are removed and it is not opened.
void TutorialController::PickFirstBoxTut() {
    BoxInteractable* box = firstBox.Get();
    if (!box) return;
    box->GetBoxComponent();
    box->OnPicked();
    if (box->box_) box->box_->ChangeLayerToBox();
}

// ------------------------------------------------------------------ licence-purchase tutorial

void TutorialController::TriggerLicensePurchaseTutorial() {
    // The cash setter asks at every change: a change made while the gate runs asks nothing again.
    if (inLicenseGate_) return;
    inLicenseGate_ = true;
    // Clears the flag on every way out of the gate, so none of the returns below has to do it.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{inLicenseGate_};
    // Gives the reason for stopping just in debug mode; otherwise the gate stops silently and is
    // asked again at the next trigger.
    auto stop = [this](const char* why) {
        if (isDebug) GM_ERROR("LicensePT : RETURN : ", why);
    };
    if (isDebug) GM_ERROR("LicensePT : Triggered : INIT");
    if (PrefsManager::licenseTut() == 1) return stop("License TUT COMPLETED");
    // A licence the player already owns ends this tutorial for good: the stored mark makes later
    // calls stop at the check above.
    if (PrefsManager::GetLicenseAt(licenseCardLicenseNum) == 1) {
        PrefsManager::setLicenseTut(1);
        return stop("License Already Unlocked");
    }
    if (GameConstants::isLicenseTutorial) return stop("ALREADY RUNNING");
    // The remaining conditions can change during play, so they store nothing: a closed shop, the
    // first shop level or too little cash just puts the tutorial off until a later call passes
    // them all.
    if (PrefsManager::isStoreOpen() == 0) return stop("SHOP CLOSED");
    if (!GameConstants::isDayActive) return stop("DAY NOT ACTIVE");
    if (PrefsManager::tutorialCompleted() == 0) return stop("MAIN TUT ACTIVE");
    if (PrefsManager::shopLevel() == 1) return stop("LOW SHOP LEVEL");
    if (PrefsManager::playerCash() < static_cast<float>(firstLicensePrice)) return stop("LOW CASH");
    if (GameConstants::isDayEnded) return stop("DAY ENDED");
    Activate_UnlockLicenseTut();
}

// Looked up again at each use instead of being kept. Null when the licences page or a card with
// the wanted number is missing, and callers then go without the card hand.
LicenseCard* TutorialController::TargetLicenseCard() const {
    LicensesStoreUI* licences = storeUIManager ? storeUIManager->licenseStoreUI : nullptr;
    if (!licences) return nullptr;
    for (LicenseCard* card : licences->allLicenseCards)
        if (card && card->licenseData && card->licenseData->myLicenseNum == licenseCardLicenseNum) return card;
    return nullptr;
}

void TutorialController::Activate_UnlockLicenseTut() {
    if (isDebug) GM_ERROR("LicensePT : INIT : STARTED");
    GetRefs();
    GameConstants::isLicenseTutorial = true;
    if (gameplayCanvas && gameplayCanvas->storeBttn) {
        // While this tutorial runs the store button does one thing, opening the store.
        // DeActivateUnlockLicenseTut replaces the listeners again when it ends.
        gameplayCanvas->storeBttn->onClick.RemoveAllListeners();
        GameplayCanvas* hud = gameplayCanvas;
        gameplayCanvas->storeBttn->onClick.AddListener([hud] { hud->OnStoreBttnClicked(); });
    }
    ShowUnlockLicenseTutObj();
    // These are wishes, not what is drawn: a hand that is wanted still stays hidden until
    // RefreshLicenseHands finds its target on screen.
    licenseHands_ = {true, true, false, true};
    // Each listener is kept with its button and id, so that the end of the tutorial removes
    // exactly these and leaves the buttons' own handlers alone.
    auto listen = [this](eng::ui::Button* b, std::function<void()> fn) {
        if (b) licenseListeners_.emplace_back(b, b->onClick.AddListener(std::move(fn)));
    };
    if (storeUIManager) {
        listen(storeUIManager->licenseBttn, [this] { OnLicenseTabBtnPressed(); });
        // The other tabs point back to the licences tab.
        for (eng::ui::Button* tab : {storeUIManager->storeTabBttn, storeUIManager->manageBttn, storeUIManager->productsBttn,
                                     storeUIManager->furnitureBttn, storeUIManager->decorBttn})
            listen(tab, [this] { SetLicenseTabHandActive(); });
    }
    if (LicenseCard* card = TargetLicenseCard()) listen(card->purchaseBttn, [this] { OnLicenseCardBtnPressed(); });
    RefreshLicenseHands();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->Send_Tutorial_Start("UnlockLicense", 99);
}

void TutorialController::ShowUnlockLicenseTutObj() {
    if (objectiveController)
        objectiveController->CompleteAndUpdateObjective(eng::loc::Text(unlockLicenseInstTxt), ObjectiveType::tutorial);
}

// The hands may be changed just while the licence tutorial runs, after the main one and before its
// own mark is stored.
static bool LicenseTutorialShowing() {
    return PrefsManager::tutorialCompleted() == 1 && PrefsManager::licenseTut() == 0 && GameConstants::isLicenseTutorial;
}

// Another tab was opened, so the tab hand is wanted again; the card hand is wanted too, ready for
// when the licences page returns.
void TutorialController::SetLicenseTabHandActive() {
    if (isDebug) GM_ERROR("LicensePT : Set License Tab Hand Active");
    if (!LicenseTutorialShowing()) return;
    licenseHands_.card = true;
    licenseHands_.tab = true;
    RefreshLicenseHands();
}

void TutorialController::SetLicenseInnerTabHandActive(bool state) {
    if (isDebug) GM_ERROR("LicensePT : Set License INNER Tab Hand Active");
    if (!LicenseTutorialShowing()) return;
    licenseHands_.card = true;
    licenseHands_.innerTab = state;
    RefreshLicenseHands();
}

// The tab has been found, so its hand goes; the card hand appears by itself once the card is on
// screen.
void TutorialController::OnLicenseTabBtnPressed() {
    if (isDebug) GM_ERROR("LicensePT : On License Tab Btn Pressed");
    licenseHands_.tab = false;
    RefreshLicenseHands();
}

void TutorialController::OnLicenseCardBtnPressed() {
    if (isDebug) GM_ERROR("LicensePT : On License Card BUY Btn Pressed");
    licenseHands_.card = false;
    RefreshLicenseHands();
}

void TutorialController::Turn_LicenseTabHandOff() {
    licenseHands_.tab = false;
    RefreshLicenseHands();
}

void TutorialController::OnUnlockLicenseDone() {
    if (isDebug) GM_ERROR("LicensePT : On Unlock License Done :");
    // Stored even when this tutorial is not running, so a licence bought on the player's own
    // account keeps the gate from starting it later.
    PrefsManager::setLicenseTut(1);
    OnLicenseCardBtnPressed();
    if (GameConstants::isLicenseTutorial) {
        // An open store has nothing more to ask, so the objective closes. With the store closed,
        // the instruction to open it takes its place.
        if (PrefsManager::isStoreOpen() == 1) {
            if (objectiveController) objectiveController->CompleteAndCloseObjective();
        } else if (dayController) {
            dayController->Show_OpenStoreUrgentInst(true);
        }
        // Passes false because the objective line was dealt with just above; closing the panel
        // here could hide the instruction to open the store.
        DeActivateUnlockLicenseTut(false);
        if (AnalyticsManager* analytics = AnalyticsManager::Instance())
            analytics->Send_Tutorial_Complete("UnlockLicense", 99);
    }
}

void TutorialController::DeActivateUnlockLicenseTut(bool closeObj) {
    if (isDebug) GM_ERROR("LicensePT : De-Activate Unlock License Tut : CALLED");
    if (closeObj && objectiveController) objectiveController->CloseObjectivePanel();
    // Also stops the refresh in Update, which is why the hands are refreshed explicitly at the
    // end, after their wishes are reset.
    GameConstants::isLicenseTutorial = false;
    if (gameplayCanvas && gameplayCanvas->storeBttn) {
        gameplayCanvas->storeBttn->onClick.RemoveAllListeners();
        GameplayCanvas* hud = gameplayCanvas;
        gameplayCanvas->storeBttn->onClick.AddListener([hud] { hud->OnTakeToBankClicked(); });
    }
    licenseHands_ = {};
    for (const auto& [button, id] : licenseListeners_) button->onClick.RemoveListener(id);
    licenseListeners_.clear();
    RefreshLicenseHands();
}

// Brings the four hands in line with the wishes in licenseHands_ and with what is on screen. It
// can be called at any time, as it sets the state afresh and keeps none of its own.
void TutorialController::RefreshLicenseHands() {
    if (!canvas) return;
    LicenseCard* card = TargetLicenseCard();
    LicensesStoreUI* licences = storeUIManager ? storeUIManager->licenseStoreUI : nullptr;
    auto element = [](eng::ui::Button* b) { return b ? b->gameObject() : nullptr; };
    // A hand draws only while what it marks shows (the store button while the HUD does, the
    // licences tab and the card while the store canvas and their page do).
    auto aim = [this](eng::GameObject* hand, bool wanted, eng::GameObject* target) {
        if (!hand) return;
        eng::GameObject* at = wanted && target && target->activeInHierarchy() ? target : nullptr;
        auto* mark = hand->GetComponent<TutorialPointer>();
        // Leaves a hand alone when it already shows, or hides, as it should for this target. This
        // runs every frame, so without the check each hand would be set again each time.
        if (hand->activeSelf() == (at != nullptr) && (!mark || mark->marks.Get() == at)) return;
        Point(hand, at);
    };
    aim(canvas->storeBtnHand, licenseHands_.store, element(gameplayCanvas ? gameplayCanvas->storeBttn : nullptr));
    aim(canvas->licenseTabHand, licenseHands_.tab, element(storeUIManager ? storeUIManager->licenseBttn : nullptr));
    aim(canvas->licenseInnerTabHand, licenseHands_.innerTab, element(licences ? licences->licenseBttn : nullptr));
    aim(canvas->licenseCardHand, licenseHands_.card, element(card ? card->purchaseBttn : nullptr));
}

// Pages and canvases open and close without telling this class, so the hands are checked each
// frame while the licence tutorial runs.
void TutorialController::Update() {
    if (GameConstants::isLicenseTutorial) RefreshLicenseHands();
}

// ------------------------------------------------------------------ harness

nlohmann::json TutorialController::Snapshot() const {
    nlohmann::json pending;
    if (!pendingCall_.empty()) {
        // Seconds left in game time, not below zero and rounded to hundredths: 1.237 becomes 1.24.
        // With no call waiting, the entry is null.
        const double left = std::max(0.0, pendingAt_ - engine().time().timeAsDouble);
        pending = {{"call", pendingCall_}, {"seconds", std::round(left * 100.0) / 100.0}};
    }
    nlohmann::json attribution;
    // Stays null until the first report; afterwards it holds the latest one, with its seconds as
    // text.
    if (lastAttributionId > 0)
        attribution = {{"id", lastAttributionId}, {"name", lastAttributionName}, {"seconds", playTimeStr}};
    return {{"completed", PrefsManager::tutorialCompleted() == 1},
            {"step", PrefsManager::tutorialStep()},
            {"running", GameConstants::isTutorial},
            {"licenseTutorial", GameConstants::isLicenseTutorial},
            {"adLimit", GameConstants::tutAdLimit},
            {"openBtnLimit", GameConstants::tutCloseOpenBtnLimit},
            {"shown", lastShown.empty() ? nlohmann::json() : nlohmann::json(lastShown)},
            {"pending", pending},
            {"turning", turning_},
            {"attribution", attribution}};
}

}  // namespace garmora
