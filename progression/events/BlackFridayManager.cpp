/*
 * Carries the sale from its daily trigger to the bus's departure, as two coroutines joined by the
 * pop-up and the timers. Update leads to BusArrival, which finishes by opening the pop-up; a
 * claimed reward starts SaleSequence, which finishes by starting the countdown; the end of the
 * sale or of the bus's stay sends the bus away. Both coroutines use defaultLerpTime and
 * playerWasAtCounter to put the camera speed and the player back as they were, and busState keeps
 * the bus from being sent away twice.
 */
#include "progression/events/BlackFridayManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/PopPanel.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/player/PlayerCamLerp.h"
#include "player_stock/player/PlayerController.h"
#include "progression/events/BlackFridayCanvas.h"
#include "progression/events/BlackFridayTimer.h"
#include "progression/events/TouristBusController.h"
#include "progression/events/TouristBusInteractable.h"
#include "progression/events/TouristBusTimer.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/ExpansionPopUpCanvas.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/checkout/CashCounterInteractable.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"
#include "store_operation/tourists/TouristsManager.h"

namespace garmora {

namespace {
ReferenceManager* Refs() { return ReferenceManager::Instance(); }
void Design(const std::string& name) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(name);
}
void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void ShowAll(const std::vector<eng::GameObject*>& list, bool on) {
    for (eng::GameObject* go : list) Show(go, on);
}
void PlacementView(bool on) {
    ReferenceManager* refs = Refs();
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetPlacingFurnitureState(on);
}
void Canvases(bool on, const std::vector<eng::ui::Canvas*>& keep) {
    if (UICanvases* canvases = UICanvases::Current()) canvases->SetCanvases(on, keep);
}
}  // namespace

// The switch has no default, so a compiler can warn when a new state lacks a name; the "?" covers
// a value outside the enum.
const char* BlackFridayManager::BusStateName(BusState s) {
    switch (s) {
        case BusState::Hidden: return "hidden";
        case BusState::Arriving: return "arriving";
        case BusState::Waiting: return "waiting";
        case BusState::Parked: return "parked";
        case BusState::Departing: return "departing";
    }
    return "?";
}

// Asked before the bus sets off and again when the pop-up opens, because the shots between take
// real seconds in which the answer can change.
bool BlackFridayManager::GatesPass() {
    return PrefsManager::tutorialCompleted() != 0 && !GameConstants::isDayEnded && PrefsManager::isBlackFridayON() != 0 &&
           PrefsManager::shopLevel() >= PrefsManager::shopLvlForBlackFriday();
}

void BlackFridayManager::Update() {
    if (PrefsManager::blackFridayPopUpShown() != 0) return;
    ReferenceManager* refs = Refs();
    const DayController* day = refs ? refs->DayController : nullptr;
    if (!day || day->timeOfDay < settings.busArrivalTriggerDayTime) return;
    // The trigger is used up before the gates are checked. If the shop reaches the needed level an
    // hour after the trigger time, no bus comes until ResetPopUpTrigger clears the flag. Since the
    // clock is compared with "at or past", a run that begins later in the day still fires on its
    // first update.
    PrefsManager::setBlackFridayPopUpShown(1);
    triggerUsedThisRun = true;
    TriggerBusArrival();
}

void BlackFridayManager::ResetPopUpTrigger() { PrefsManager::setBlackFridayPopUpShown(0); }

void BlackFridayManager::TriggerBusArrival() {
    if (!GatesPass()) return;
    // Without a bus the arrival ends at once, with the pop-up.
    if (!touristBusGO || !touristBusController) {
        ActivateBlackFridayPopUp();
        return;
    }
    StartCoroutine(BusArrival());
}

PlayerCamLerp* BlackFridayManager::CamLerp() const {
    if (playerCamLerp) return playerCamLerp;
    ReferenceManager* refs = Refs();
    return refs ? refs->playerCamLerp : nullptr;
}

void BlackFridayManager::SetExtraInteractables(bool on) {
    for (Interactable* i : allExtraInteractbles)
        if (i) i->canInteract = on;
}

// playerWasAtCounter is set only when the player really is taken from the counter, so
// BackToCounter won't send someone there who was standing elsewhere.
void BlackFridayManager::LeaveCounterForShots() {
    if (!GameConstants::playerAtCounter) return;
    ReferenceManager* refs = Refs();
    if (!refs || !refs->CheckOutTable) return;
    playerWasAtCounter = true;
    refs->CheckOutTable->OnLeaveCashCounter();
}

void BlackFridayManager::BackToCounter() {
    if (!playerWasAtCounter) return;
    // Cleared before the return, so the next BackToCounter does nothing unless the player has been
    // taken away again.
    playerWasAtCounter = false;
    ReferenceManager* refs = Refs();
    if (refs && refs->CheckOutTable) refs->CheckOutTable->GoToCashCounter();
}

// Locks the view and hides the carried box even when there is no shot to move to.
// TakeCamBackToPlayer undoes both, so a sequence that starts here has to end there or the player
// stays locked.
void BlackFridayManager::FocusCamToInit(eng::Transform* shot) {
    ReferenceManager* refs = Refs();
    PlayerController* player = refs ? refs->PlayerController : nullptr;
    if (player) player->LockCamRotation();
    PlayerCamLerp* lerp = CamLerp();
    if (lerp && shot) {
        lerp->timeToLerp = settings.camLerpTimeInInit;
        lerp->LerpToPos(shot, true, false);
    }
    if (player) player->HideCarriedBox();
}

void BlackFridayManager::FocusCamToFinal(eng::Transform* shot, float lerpTime) {
    PlayerCamLerp* lerp = CamLerp();
    if (!lerp || !shot) return;
    // timeToLerp belongs to the camera and keeps this value after the shot, which is why the
    // coroutines save it first and write it back at the end.
    lerp->timeToLerp = lerpTime;
    lerp->LerpToPos(shot, true, false);
}

// The view is unlocked and the box shown even if the camera has no default position to return to.
void BlackFridayManager::TakeCamBackToPlayer() {
    ReferenceManager* refs = Refs();
    PlayerCamLerp* lerp = CamLerp();
    if (lerp && lerp->playerCamRootDefaultPos) {
        lerp->timeToLerp = settings.camLerpTimeOut;
        lerp->LerpToPos(lerp->playerCamRootDefaultPos, false, true);
    }
    if (PlayerController* player = refs ? refs->PlayerController : nullptr) {
        player->UnlockCamRotation();
        player->ShowCarriedBox();
    }
}

// Borrows the tutorial's camera turn, so without a tutorial controller the player simply keeps the
// old view.
void BlackFridayManager::RotatePlayerToBus() {
    ReferenceManager* refs = Refs();
    TutorialController* tut = refs ? refs->TutorialController : nullptr;
    if (!tut || !touristBusGO) return;
    tut->GetRefs();
    tut->RotateTutCameraTowards(touristBusGO->transform());
}

void BlackFridayManager::SetConfetti(bool on) { ShowAll(busConfetti, on); }
void BlackFridayManager::SetParticles(bool on) { ShowAll(busInteractableParticles, on); }

// The bus drives in while the camera cuts away to it; every wait is in real seconds, so the
// shots run whatever the time scale.
eng::Routine BlackFridayManager::BusArrival() {
    busState = BusState::Arriving;
    Canvases(false, popUpCanvases);
    ReferenceManager* refs = Refs();
    // An expansion pop-up that is still open is closed here so that it doesn't stay up during the
    // shots.
    if (ExpansionManager* exp = refs ? refs->expansionManager : nullptr)
        if (exp->expansionPopUpCanvas && exp->expansionPopUpCanvas->IsOpen()) exp->expansionPopUpCanvas->SetPanels();
    PlacementView(false);
    if (GameConstants::playerAtCounter) {
        LeaveCounterForShots();
        // The pause applies only to a player who has just left the counter; otherwise the shots
        // start at once.
        co_await eng::WaitRealSeconds{0.3f};
    }
    // Must be read before FocusCamToInit overwrites it.
    if (PlayerCamLerp* lerp = CamLerp()) defaultLerpTime = lerp->timeToLerp;

    // Makes the bus unusable while it drives in. The flags are false because the timer is set just
    // below and the confetti is switched off on its own.
    ResetTouristBusInteractable(false, false, false);
    if (touristsManager) touristsManager->SetTourists_InBus();
    // Only sets the timer to the full stay. Counting starts with StartTimerFor after the shots, so
    // they don't use up the bus's time.
    if (touristBusTimer) touristBusTimer->SetTimerAt(settings.touristBusDuration);
    SetConfetti(false);
    Show(touristBusGO, true);
    touristBusController->DriveToStore();
    SetExtraInteractables(false);
    FocusCamToInit(initCamPosBA);
    // Waits as long as the camera move just started, so the next move begins where this one ends.
    // The later shots follow the same pattern.
    co_await eng::WaitRealSeconds{settings.camLerpTimeInInit};

    if (SoundManager* sound = refs ? refs->SoundManager : nullptr) sound->PlayLvlUpSound();
    FocusCamToFinal(finalCamPosBA, settings.camLerpTimeInBA);
    co_await eng::WaitRealSeconds{settings.camLerpTimeInBA};

    SetConfetti(true);
    SetParticles(true);
    co_await eng::WaitRealSeconds{settings.camFocusTimeInBA};

    TakeCamBackToPlayer();
    co_await eng::WaitRealSeconds{settings.camLerpTimeOut};

    if (touristsManager) touristsManager->SetTourists_OutOfBus();
    if (touristBusInteractable) {
        touristBusInteractable->canInteract = true;
        Show(touristBusInteractable->gameObject(), true);
    }
    // Hidden while the bus can be used; ResetTouristBusInteractable shows it again.
    Show(furnitureLayerMaskTB, false);
    // A player taken from the counter isn't turned towards the bus, since BackToCounter returns
    // them there below.
    if (!playerWasAtCounter) {
        RotatePlayerToBus();
        co_await eng::WaitRealSeconds{settings.camRotateTimeInBA};
    }

    // The canvases come back before the pop-up is tried. If it opens, it hides them again; if a
    // gate now fails, the player still has the normal screen.
    Canvases(true, popUpCanvases);
    if (PlayerCamLerp* lerp = CamLerp()) lerp->timeToLerp = defaultLerpTime;
    busState = BusState::Waiting;
    if (touristBusTimer) touristBusTimer->StartTimerFor(settings.touristBusDuration);
    AdRewardDispatcher::blackFriday3D = false;
    ActivateBlackFridayPopUp();
    BackToCounter();
    SetExtraInteractables(true);
}

void BlackFridayManager::ActivateBlackFridayPopUp() {
    // The IsOpen check also protects the saved time scale. Opened at scale 1, the pop-up stores 1
    // and stops time; a second opening would store 0, and closing would then leave the game
    // frozen.
    if (!GatesPass() || !blackFridayCanvas || blackFridayCanvas->IsOpen() || GameConstants::isBlackFridayActive) return;
    timeScaleAtOpening_ = eng::Time::timeScale();
    eng::Time::setTimeScale(0.f);
    Canvases(false, popUpCanvases);
    if (blackFridayCanvas->uiCanvas)
        PopPanelRealTime(true, blackFridayCanvas->uiCanvas->scalingPanel, blackFridayCanvas->gameObject());
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanel)
        refs->ObjectiveController->ObjectivePanel->SetActive(false);
    if (UICanvases* canvases = UICanvases::Current()) canvases->VibrateAndSoundBttn(false);
}

// The scale the pop-up found, not 1: a pause or another panel that had stopped time keeps it.
void BlackFridayManager::GiveTimeBack() { eng::Time::setTimeScale(timeScaleAtOpening_); }

// Does nothing unless the pop-up is open, so a stray call can't write an old time scale over the
// current one.
void BlackFridayManager::OnPopUpClosed() {
    if (!blackFridayCanvas || !blackFridayCanvas->IsOpen()) return;
    GiveTimeBack();
    Canvases(true, popUpCanvases);
    blackFridayCanvas->SetPanels();
    PlacementView(true);
    Design("Rewarded_BlackFriday_Panel_Closed");
}

void BlackFridayManager::OnBlackFridayRewardClaimed() {
    if (GameConstants::isBlackFridayActive) return;  // one sale per reward
    GiveTimeBack();
    // Unlike OnPopUpClosed, this leaves the canvases hidden, because the banner shots follow;
    // SaleSequence shows them once the camera is back.
    if (blackFridayCanvas) blackFridayCanvas->SetPanels();
    GameConstants::isBlackFridayActive = true;
    ReferenceManager* refs = Refs();
    if (CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr) {
        pool->SetPoolTo_BlackFriday(settings.maxCustomers, settings.minCustomerDelay, settings.maxCustomerDelay);
        pool->ActivateBlackFridayCustomers(settings.maxCustomers, false);
    }
    // Comes before the coroutine starts, as SaleSequence tests playerWasAtCounter in its first
    // step.
    LeaveCounterForShots();
    StartCoroutine(SaleSequence());
    if (touristsManager) touristsManager->SetAllTouristsOff();
    // Stopping the bus's timer keeps its stay from running out during the sale. The confetti is
    // left on until the bus departs.
    ResetTouristBusInteractable(true, false, true);
    // Only a bus that has come is parked. A hidden one stays Hidden, so the end of the sale
    // doesn't try to drive it away.
    if (busState == BusState::Waiting || busState == BusState::Arriving) busState = BusState::Parked;
    Design("BlackFriday_Reward_Claimed");
}

// The banners unroll in two shots; every wait is in real seconds.
eng::Routine BlackFridayManager::SaleSequence() {
    if (playerWasAtCounter) co_await eng::WaitRealSeconds{0.5f};
    // The banners are put back to their rolled-up pose before the camera sets off, so they are
    // ready when the shot reaches them.
    ResetShopBanners();
    SetExtraInteractables(false);
    Show(bannerAnimGO, true);
    PlayBanners(false);
    if (PlayerCamLerp* lerp = CamLerp()) defaultLerpTime = lerp->timeToLerp;
    FocusCamToInit(initCamPosSB);
    co_await eng::WaitRealSeconds{settings.camLerpTimeInInit};

    FocusCamToFinal(finalCamPosSB, settings.camLerpTimeInSB);
    // This delay counts from the start of the final camera move, and the full move time is waited
    // again after it. With a delay of 0.5 s and a move of 2 s, the banners start at 0.5 s, are
    // open at 1.3 s, and the camera turns back at 2.5 s.
    co_await eng::WaitRealSeconds{settings.bannerAnimTriggerInitDelay};

    PlayShopBannersAnimation();
    co_await eng::WaitRealSeconds{settings.camLerpTimeInSB};

    TakeCamBackToPlayer();
    co_await eng::WaitRealSeconds{settings.camLerpTimeOut};

    Canvases(true, popUpCanvases);
    if (PlayerCamLerp* lerp = CamLerp()) lerp->timeToLerp = defaultLerpTime;
    // The countdown starts after the shots, so the sale's full duration is left for play.
    if (blackFridayTimer) blackFridayTimer->StartTimerFor(settings.blackFridayDuration);
    BackToCounter();
    SetExtraInteractables(true);
    PlacementView(true);
}

// "Take 001" holds a banner rolled up at the top; "Take 002" unrolls it over the lerp to the
// banners' final shot.
void BlackFridayManager::PlayBanners(bool unrolled) {
    for (eng::GameObject* banner : animatedBanners) {
        if (!banner) continue;
        eng::Transform* t = banner->transform();
        // A tween still running would go on writing the scale and undo the pose set below.
        eng::tween::Kill(t);
        // Only the height changes, between 0.05 and 1; each banner keeps its own width and depth.
        const eng::Vec3 s = t->localScale();
        if (!unrolled)
            t->setLocalScale({s.x, 0.05f, s.z});
        else
            eng::tween::Scale(t, eng::Vec3{s.x, 1.f, s.z}, 0.8f).SetUpdate(true);
    }
}

// Expects bannerAnimGO to be shown already; it starts the tweens and confetti but doesn't switch
// the holder on.
void BlackFridayManager::PlayShopBannersAnimation() {
    PlayBanners(true);
    ShowAll(bannerConfetti, true);
}

void BlackFridayManager::ResetShopBanners() {
    Show(bannerAnimGO, false);
    ShowAll(bannerConfetti, false);
}

// For a sale that ran without a bus, the last call returns at once because the state is still
// Hidden.
void BlackFridayManager::OnBlackFridayOver() {
    GameConstants::isBlackFridayActive = false;
    ++salesEnded;
    ReferenceManager* refs = Refs();
    if (CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr) pool->SetPoolTo_Regular();
    ResetShopBanners();
    OnTouristBusTimerOver();
}

// Taking away the interaction and showing furnitureLayerMaskTB happen on every call; the flags
// choose the rest. Arrival passes none of them, a claimed reward stops the timer and hides the
// particles, and departure passes all three.
void BlackFridayManager::ResetTouristBusInteractable(bool stopTimer, bool hideConfetti, bool hideInteractableParticles) {
    if (touristBusInteractable) {
        touristBusInteractable->canInteract = false;
        Show(touristBusInteractable->gameObject(), false);
    }
    Show(furnitureLayerMaskTB, true);
    if (stopTimer && touristBusTimer) touristBusTimer->StopHideTimerInstantly();
    if (hideConfetti) SetConfetti(false);
    if (hideInteractableParticles) SetParticles(false);
}

void BlackFridayManager::OnTouristBusTimerOver() {
    // Both the bus's timer and the end of the sale lead here, so a bus already leaving or gone is
    // ignored and drives off only once.
    if (busState == BusState::Hidden || busState == BusState::Departing) return;
    ResetTouristBusInteractable(true, true, true);
    if (touristsManager) touristsManager->SetTourists_InBus();
    // Set before the drive starts, so an OnBusGone that came during that call would not have its
    // Hidden overwritten.
    busState = BusState::Departing;
    if (touristBusController) touristBusController->DriveFromStore();
}

// Hidden ends the cycle: from here OnTouristBusTimerOver is ignored until another arrival changes
// the state. The tourists who boarded are switched off along with the bus.
void BlackFridayManager::OnBusGone() {
    busState = BusState::Hidden;
    if (touristsManager) touristsManager->SetAllTouristsOff();
}

}  // namespace garmora
