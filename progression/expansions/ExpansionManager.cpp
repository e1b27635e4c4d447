/*
 * Turns the stored expansion count into the state of the store: groups, walls, dustbins, furniture
 * areas, navigation, cards and signs. Bought is the one clamped reading of that count, and
 * expansion n always uses list entry n - 1. A sign opens the pop-up, whose Yes button runs the
 * card's purchase; the card then calls UnlockExpansion and raises onExpansionBought, which starts
 * the closing routine. Navigation for the next expansion is requested separately and handled in
 * LateUpdate.
 */
#include "progression/expansions/ExpansionManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/effects/ExplodeMe.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/PopPanel.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/InteriorLightsController.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/expansions/ExpansionCard.h"
#include "progression/expansions/ExpansionInteractable.h"
#include "progression/expansions/ExpansionPopUpCanvas.h"
#include "progression/tutorial/TutorialController.h"
#include "services/analytics/AnalyticsManager.h"
#include "store_operation/customers/CustomersScene.h"

namespace garmora {

int ExpansionManager::Bought() const {
    // The longer list sets the limit, since an expansion may have walls without a group or the
    // reverse. With 3 wall entries and 2 groups, a stored 5 reads as 3 and a stored -1 as 0.
    const int most = static_cast<int>(std::max(expansionsList.size(), expansionGroups.size()));
    return std::clamp(PrefsManager::currentExpansionNum(), 0, most);
}

void ExpansionManager::OpenShape(int n, bool burst) {
    // An n of 0 gives -1, which becomes a huge unsigned value, so the size checks below reject it
    // just as they reject numbers past the lists.
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < expansionGroups.size() && expansionGroups[i]) expansionGroups[i]->SetActive(true);
    if (i >= expansionsList.size()) return;
    for (eng::GameObject* wall : expansionsList[i]) {
        if (!wall) continue;
        // A piece without an ExplodeMe, and every piece when burst is false, is simply switched
        // off, so the way opens whether or not the effect is present.
        ExplodeMe* burster = burst ? wall->GetComponent<ExplodeMe>() : nullptr;
        if (burster)
            burster->Explode();
        else
            wall->SetActive(false);
    }
}

void ExpansionManager::ApplyBoughtAtBuild() {
    for (int n = 1; n <= Bought(); ++n) OpenShape(n, false);
    SetDustbins();
}

void ExpansionManager::Start() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetAddedAreas(true, BoughtAreas());
    UpdateExpansionsUIStatus();
    UpdateExpansionInteractablesStatus();
    PrebuildNextMesh();
}

void ExpansionManager::OnEnable() {
    // The callback captures this, so OnDisable has to drop it. Both refreshes are needed because
    // signs stay hidden until the tutorial is stored as completed.
    TutorialController::onTutorialComplete.Subscribe(this, [this] {
        UpdateExpansionsUIStatus();
        UpdateExpansionInteractablesStatus();
    });
    if (auto* nav = engine().GetModule<eng::NavMeshModule>()) nav->onBuilt.Subscribe(this, [this] { PrebuildNextMesh(); });
}

void ExpansionManager::OnDisable() {
    TutorialController::onTutorialComplete.Unsubscribe(this);
    if (auto* nav = engine().GetModule<eng::NavMeshModule>()) nav->onBuilt.Unsubscribe(this);
}

// Only the frame is recorded, so several requests in one frame lead to a single prebuild.
void ExpansionManager::PrebuildNextMesh() { prebuildWantedAt_ = eng::Time::frameCount(); }

void ExpansionManager::LateUpdate() {
    // A request made in frame 100 is passed over in that frame and served in frame 101.
    if (prebuildWantedAt_ < 0 || eng::Time::frameCount() <= prebuildWantedAt_) return;
    // Cleared before the work, so a request raised during it is kept for a later frame.
    prebuildWantedAt_ = -1;
    // With 2 bought this is 2, the entry of expansion 3. Once everything is bought it equals the
    // longer list's size and the next line returns.
    const auto next = static_cast<std::size_t>(Bought());  // entry of the next expansion
    if (!store || next >= std::max(expansionsList.size(), expansionGroups.size())) return;
    // The store as the purchase leaves it when its mesh is built: the group on, the walls gone.
    std::vector<eng::ActiveOverride> overrides;
    // The overrides only describe the change; no object is switched here. They have to match what
    // OpenShape does to the same entry, or the prebuilt mesh would belong to a different layout.
    if (next < expansionGroups.size() && expansionGroups[next]) overrides.push_back({expansionGroups[next], true});
    if (next < expansionsList.size())
        for (eng::GameObject* wall : expansionsList[next])
            if (wall) overrides.push_back({wall, false});
    store->PrebuildNavMesh(overrides);
}

std::vector<eng::Transform*> ExpansionManager::BoughtAreas() const {
    std::vector<eng::Transform*> out;
    // The area list can be shorter than the other two, so its own size also bounds the loop. Null
    // entries are dropped, so positions in the result need not match expansion numbers.
    for (int n = 1; n <= Bought() && n <= static_cast<int>(expansionAreas.size()); ++n)
        if (eng::Transform* t = expansionAreas[static_cast<std::size_t>(n - 1)]) out.push_back(t);
    return out;
}

void ExpansionManager::SetDustbins() {
    const int c = Bought();
    // The two tests differ: one dustbin stays from its number on, the other shows at exactly its
    // number. With the defaults 1 and 2, no expansions show neither, one shows Dustbin_B, two show
    // both, and three show Dustbin_B alone.
    if (Dustbin_B) Dustbin_B->SetActive(c >= dustbin_B_ExpansionNo);
    if (Dustbin_C) Dustbin_C->SetActive(c == dustbin_C_ExpansionNo);
}

// Expects the new count to be stored already, since the areas, dustbins, cards and signs below
// follow that count and not n. The shape is opened first so that the mesh is rebuilt with the
// group on.
void ExpansionManager::UnlockExpansion(int n) {
    OpenShape(n, true);
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetAddedAreas(true, BoughtAreas());
    if (store) {
        // A failed build is logged and the rest of the unlock still runs, because the purchase has
        // already been committed.
        if (!store->RebuildNavMesh()) GM_ERROR("expansions: the navigation mesh could not be built after expansion ", n);
        UnreachedCustomerPlaces(*store);  // names every place the new floor left out
    }
    // Passing the present lit state back in applies it to the lamps of the group just switched on.
    if (InteriorLightsController* lights = refs ? refs->InteriorLightsController : nullptr)
        lights->SetInteriorLight(lights->AnyLit());
    SetDustbins();
    UpdateExpansionsUIStatus();
    UpdateExpansionInteractablesStatus();
}

void ExpansionManager::UpdateExpansionsUIStatus() {
    for (ExpansionCard* card : expansionCards)
        if (card) card->UpdateUI();
}

void ExpansionManager::UpdateExpansionInteractablesStatus() {
    ReferenceManager* refs = ReferenceManager::Instance();
    InteractionManager* targeting = refs ? refs->InteractionManager : nullptr;
    for (ExpansionInteractable* sign : expansionInteractables) {
        if (!sign) continue;
        sign->UpdateStatus();
        // A sign that has just gone (its expansion bought) leaves the targeting with its hint.
        const bool shown = sign->expInteractableGO ? sign->expInteractableGO->activeInHierarchy()
                                                   : sign->gameObject()->activeInHierarchy();
        // A visible sign still waiting for its level has canInteract false, so it is dropped from
        // the targeting too.
        if (targeting && (!shown || !sign->canInteract)) targeting->ResetRaycastIfInteractableIs(sign);
    }
}

void ExpansionManager::ActivateUnlockExpansionPopUp(ExpansionCard* card) {
    ExpansionPopUpCanvas* popUp = expansionPopUpCanvas;
    // A repeated request is ignored while the pop-up is open. The flag is tested together with the
    // object, so a flag left set on an inactive pop-up does not block opening.
    if (!card || !popUp || (expansionPopUpActive && popUp->gameObject()->activeSelf())) return;
    if (popUp->expBGImage) popUp->expBGImage->sprite = card->picture;
    if (popUp->titleTxt) popUp->titleTxt->setText(card->Title());
    if (popUp->priceTxt) popUp->priceTxt->setText("$ " + std::to_string(card->expansionPrice));
    // Dropping the earlier subscription first keeps one handler for this manager, however often
    // the pop-up is opened.
    onExpansionBought.Unsubscribe(this);
    onExpansionBought.Subscribe(this, [this] { ActivateUnlockRoutine(); });
    expansionPopUpActive = true;
    popUp->answered = false;
    // The button handlers outlive this call, so they hold Refs; if the card or pop-up is gone by
    // the tap, Yes does nothing.
    eng::Ref<ExpansionCard> cardRef(card);
    eng::Ref<ExpansionPopUpCanvas> popUpRef(popUp);
    if (popUp->yesBtn) {
        // One pop-up serves every card, so the handler of the card shown before must go, or Yes
        // would try to buy that one as well.
        popUp->yesBtn->onClick.RemoveAllListeners();
        popUp->yesBtn->onClick.AddListener([cardRef, popUpRef] {
            ExpansionPopUpCanvas* p = popUpRef.Get();
            ExpansionCard* c = cardRef.Get();
            if (!p || !c || p->answered) return;
            // The buy handler returns nothing, so success is read from the count: 2 before and 3
            // after means bought, while 2 after means refused and Yes can be tried again.
            const int before = PrefsManager::currentExpansionNum();
            c->OnExpansionBuyClicked();
            // Bought: the pop-up is closing; too little cash leaves it open for No.
            if (PrefsManager::currentExpansionNum() != before) p->answered = true;
        });
    }
    if (popUp->noBtn) {
        popUp->noBtn->onClick.RemoveAllListeners();
        popUp->noBtn->onClick.AddListener([popUpRef] {
            if (ExpansionPopUpCanvas* p = popUpRef.Get()) p->OnCloseClicked();
        });
    }
    UICanvases* canvases = UICanvases::Current();
    if (canvases) {
        canvases->SetCanvases(false, popUpCanvases);
        canvases->SetEconomyCanvases(false);
    }
    if (popUp->uiCanvas && popUp->uiCanvas->scalingPanel) PopPanel(true, popUp->uiCanvas->scalingPanel, popUp->gameObject());
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->PlayerController) refs->PlayerController->LockCamRotation();
    if (canvases) {
        canvases->HideHintUnscaledTime();
        canvases->VibrateAndSoundBttn(false);
    }
}

void ExpansionManager::PopPanel(bool state, eng::GameObject* inner, eng::GameObject* background) {
    PopPanelRealTime(state, inner, background);
}

void ExpansionManager::ActivateUnlockRoutine() {
    // Stops a routine still in its delay, which would otherwise switch off the new unlock notice
    // early. It stops this component's other coroutines too, which matters if one is added.
    StopAllCoroutines();
    StartCoroutine(ActivateUnlockedInst());
}

eng::Routine ExpansionManager::ActivateUnlockedInst() {
    ExpansionPopUpCanvas* popUp = expansionPopUpCanvas;
    if (popUp) popUp->CloseAfterPurchase();
    if (popUp && popUp->expUnlockedInst) popUp->expUnlockedInst->SetActive(true);
    // These walls come from the sign's own list, not from expansionsList, which UnlockExpansion
    // has already handled. The sign is the one last used; with none, or a destroyed one, this step
    // is skipped.
    if (ExpansionInteractable* sign = currentExpInteractable.Get())
        for (eng::GameObject* wall : sign->allExpWalls)
            if (ExplodeMe* burster = wall ? wall->GetComponent<ExplodeMe>() : nullptr) burster->Explode();
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->SoundManager) refs->SoundManager->PlayLvlUpSound();
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent("Expansion_PopUp_Purchased");
    // The unlock notice stays up for this delay, 2 s by default, and the canvases switched off
    // when the pop-up opened return only after it.
    co_await eng::WaitSeconds{unlockRoutineDelay};
    if (popUp && popUp->expUnlockedInst) popUp->expUnlockedInst->SetActive(false);
    if (UICanvases* canvases = UICanvases::Current()) canvases->SetCanvases(true, {});
}

}  // namespace garmora
