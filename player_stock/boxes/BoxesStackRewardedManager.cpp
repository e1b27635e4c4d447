/*
 * Grants box stacking straight away when the saved claim allows it, and otherwise puts the offer
 * in the store. Activation hides the offer and both of its looks, reads the saved stacking type,
 * then checks the claim flag that belongs to that type. A saved claim goes to the stack manager as
 * a reward; an open one shows the offer object with the matching mesh.
 */
#include "player_stock/boxes/BoxesStackRewardedManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/boxes/BoxesStackManager.h"

namespace garmora {

namespace {
void SetActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void BoxesStackRewardedManager::Start() {
    DeActivate3DInteractable();
    Invoke("Activate3DInteractable", initialActivationDelay, [this] { Activate3DInteractable(); });
}

void BoxesStackRewardedManager::Activate3DInteractable() {
    // Hiding first means that an unfinished tutorial, a type other than 1 or 2, or a reward
    // already claimed leaves no offer from an earlier call standing.
    DeActivate3DInteractable();
    if (PrefsManager::tutorialCompleted() == 0) return;
    type = PrefsManager::boxesStackType();
    if (isDebug) GM_WARN("BOX-STACKING-TYPE : ", type);
    if (type == 2)
        HandleLifetimeStacking();
    else if (type == 1)
        HandleDailyStacking();
}

void BoxesStackRewardedManager::HandleDailyStacking() {
    if (PrefsManager::boxesStackClaimedForDay() != 0) {
        // Whether stacking is active is held only in memory, so a saved claim has to be awarded
        // again here, with false because no ad was watched.
        if (boxesStackManager) boxesStackManager->AwardBoxesStackingReward(false);
        return;
    }
    SetActive(boxesStackInteractable, true);
    SetActive(boxesStackMesh_Daily, true);
}

void BoxesStackRewardedManager::HandleLifetimeStacking() {
    if (PrefsManager::boxesStackClaimedForLifeTime() != 0) {
        if (boxesStackManager) boxesStackManager->AwardBoxesStackingReward(false);
        return;
    }
    SetActive(boxesStackInteractable, true);
    SetActive(boxesStackMesh_LifeTime, true);
}

void BoxesStackRewardedManager::DeActivate3DInteractable() {
    SetActive(boxesStackInteractable, false);
    SetActive(boxesStackMesh_Daily, false);
    SetActive(boxesStackMesh_LifeTime, false);
}

void BoxesStackRewardedManager::ResetDailyAdStatus() { PrefsManager::setBoxesStackClaimedForDay(0); }

int BoxesStackRewardedManager::OfferShown() const {
    // The offer object decides first: a mesh still active while the offer is hidden reads as 0.
    if (!boxesStackInteractable || !boxesStackInteractable->activeSelf()) return 0;
    if (boxesStackMesh_LifeTime && boxesStackMesh_LifeTime->activeSelf()) return 2;
    if (boxesStackMesh_Daily && boxesStackMesh_Daily->activeSelf()) return 1;
    return 0;
}

}  // namespace garmora
