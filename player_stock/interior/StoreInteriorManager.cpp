/*
 * Lets the player preview, buy and choose floor and wall looks. Taps on cards go to the manager,
 * which paints the store's renderers, keeps the owned indices in the save record and the chosen
 * index in the preferences. A preview changes the renderers but not the choice, so closing the
 * panel repaints from the preferences. Cash purchases finish at once, while an ad purchase stores
 * the card's index and finishes in the reward handlers. Each preview also raises a static event by
 * which the manager remembers the current card and clears the buttons of the one before.
 */
#include "player_stock/interior/StoreInteriorManager.h"

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/persist/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerCamLerp.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/StorePayment.h"
#include "progression/objectives/ObjectiveController.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {

namespace {

// Set once the first run has seeded the owned lists. When it is present, Start loads the saved
// record instead.
constexpr const char* kInitOncePref = "IsStoreInteriorInitOnce";

ReferenceManager* Refs() { return ReferenceManager::Instance(); }
void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.Get()) g->SetActive(on);
}
template <class B>
void ShowButton(const eng::Ref<B>& b, bool on) {
    if (B* button = b.Get()) button->gameObject()->SetActive(on);
}
template <class B>
bool Showing(const eng::Ref<B>& b) {
    const B* button = b.Get();
    return button && button->gameObject()->activeSelf();
}
void Design(const std::string& event) {
    if (AnalyticsManager* a = AnalyticsManager::Instance()) a->Send_DesignEvent(event);
}
const char* SurfaceName(InteriorSurface s) { return s == InteriorSurface::floor ? "Floor" : "Wall"; }
bool Contains(const std::vector<int>& list, int i) { return std::find(list.begin(), list.end(), i) != list.end(); }

}  // namespace

// ---------------------------------------------------------------- cards

void TextureCard::AddListeners() {
    // The listeners hold a Ref rather than a bare pointer, so a click that arrives after the card
    // is gone finds null and does nothing.
    eng::Ref<TextureCard> self(this);
    auto on = [&](const eng::Ref<eng::ui::Button>& b, void (TextureCard::*step)()) {
        if (eng::ui::Button* button = b.Get())
            button->onClick.AddListener([self, step] {
                if (TextureCard* c = self.Get()) (c->*step)();
            });
    };
    on(purchaseBttn, &TextureCard::Buy);
    on(selectBttn, &TextureCard::Select);
    on(selectedBttn, &TextureCard::Selected);
    on(previewBttn, &TextureCard::ShowPreview);
}

// Being selected wins over being unlocked, so exactly one of the three states applies. With look 0
// selected and {0, 2} owned, card 0 shows "selected", card 2 "select" and card 1 "purchase".
void TextureCard::UpdateUI() {
    if (!manager) return;
    const InteriorSurface s = surface();
    const bool selected = myIndex == StoreInteriorManager::Selected(s);
    const bool unlocked = manager->Unlocked(s, myIndex);
    ShowButton(purchaseBttn, !selected && !unlocked);
    ShowButton(selectBttn, !selected && unlocked);
    ShowButton(selectedBttn, selected);
    // The ad and cash parts matter just while the purchase button is offered, so in the other
    // states they keep their last setting.
    if (!selected && !unlocked) {
        Show(purchaseBttnRewardedUI, paymentMethod == PaymentMethod::rewardedAd);
        Show(purchaseBttnCashUI, paymentMethod == PaymentMethod::cash);
    }
}

// Paints the look, refreshes this card's buttons and then raises the event, whose handler clears
// the previous card. The saved selection is not changed here.
void TextureCard::ShowPreview() {
    if (!manager) return;
    if (surface() == InteriorSurface::floor) {
        manager->ShowFloorPreview(myIndex);
        UpdateUI();
        // The cast relies on surface() matching the real type: a card that answers floor must be a
        // FloorTextureCard, and any other a WallTextureCard.
        FloorTextureCard::onPreviewPressed.Invoke(static_cast<FloorTextureCard*>(this));
    } else {
        manager->ShowWallPreview(myIndex);
        UpdateUI();
        WallTextureCard::onPreviewPressed.Invoke(static_cast<WallTextureCard*>(this));
    }
}

// Called by the manager when another card becomes current. The preview button is left alone, so
// this card can be previewed again.
void TextureCard::TurnOffAllBttns() {
    ShowButton(purchaseBttn, false);
    ShowButton(selectBttn, false);
    ShowButton(selectedBttn, false);
}

// Reads the buttons' own active flags, not the state behind them, so it can be compared with
// Look(), which works from the selection and the owned list.
std::vector<std::string> TextureCard::ShownButtons() const {
    std::vector<std::string> out;
    if (Showing(purchaseBttn)) out.push_back("purchase");
    if (Showing(selectBttn)) out.push_back("select");
    if (Showing(selectedBttn)) out.push_back("selected");
    return out;
}

// Checks in the same order as UpdateUI: selected, then owned, then the way of paying. A card
// without a manager reports "cash".
std::string TextureCard::Look() const {
    if (!manager) return "cash";
    if (myIndex == StoreInteriorManager::Selected(surface())) return "selected";
    if (manager->Unlocked(surface(), myIndex)) return "unlocked";
    return paymentMethod == PaymentMethod::rewardedAd ? "rewarded" : "cash";
}

void TextureCard::Buy() {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(true);
    if (!manager) return;
    // The ad path leaves the buttons as they are, because nothing is owned until the reward
    // handler runs.
    if (paymentMethod == PaymentMethod::rewardedAd) {
        manager->AskForAd(*this);
        return;
    }
    // On false the manager has already shown the cash hint and the purchase button stays. On true
    // the look is paid for, chosen and saved, so just the buttons remain to be swapped.
    if (!manager->BuyWithCash(*this)) return;
    ShowButton(selectedBttn, true);
    ShowButton(purchaseBttn, false);
}

void TextureCard::Select() {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(true);
    if (!manager) return;
    // The preview runs before the choice is stored, so its UpdateUI still sees the old selection
    // and shows "select". The two ShowButton calls below put that right.
    ShowPreview();
    manager->Choose(surface(), myIndex);
    ShowButton(selectedBttn, true);
    ShowButton(selectBttn, false);
}

// The look is already the chosen one, so the tap gives feedback and changes nothing.
void TextureCard::Selected() {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(true);
}

// ---------------------------------------------------------------- the design table

void StoreInteriorInteractable::OnRaycastHit() {
    // With a box in hand the table ignores the aim completely: no base handling, no action button
    // and no hint.
    ReferenceManager* refs = Refs();
    if (refs && refs->PlayerController && refs->PlayerController->isCarryingBox) return;
    Interactable::OnRaycastHit();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) {
        hud->ResetActionBttn();
        hud->ActivateActionBttn(true, false, false);
        if (hud->actionBttn) {
            // The action button leads to the same OnInteracted as a direct touch, again through a
            // Ref in case the table is destroyed before the tap.
            eng::Ref<StoreInteriorInteractable> self(this);
            hud->actionBttn->onClick.AddListener([self] {
                if (StoreInteriorInteractable* s = self.Get()) s->OnInteracted();
            });
        }
    }
    if (UICanvases* c = UICanvases::Current()) c->ShowHint(hintString);
}

void StoreInteriorInteractable::OnRaycastExit() {
    Interactable::OnRaycastExit();
    ReferenceManager* refs = Refs();
    if (GameplayCanvas* hud = refs ? refs->GameplayCanvas : nullptr) hud->ResetActionBttn();
}

// Opens the panel when the base class accepts the touch, the table is still the aimed object and
// no box is carried. True tells the caller that the touch was used.
bool StoreInteriorInteractable::OnTouchUp() {
    if (!Interactable::OnTouchUp()) return false;
    ReferenceManager* refs = Refs();
    if (!refs || !refs->InteractionManager || refs->InteractionManager->currentHitObject != this ||
        (refs->PlayerController && refs->PlayerController->isCarryingBox))
        return false;
    OnInteracted();
    return true;
}

void StoreInteriorInteractable::OnInteracted() {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(false);
    ReferenceManager* refs = Refs();
    // The true marks the 3D table as the source, which affects just the name of the analytics
    // event.
    if (refs && refs->storeInteriorManager) refs->storeInteriorManager->OnStoreInteriorBttnClicked(true);
}

// ---------------------------------------------------------------- the manager

void StoreInteriorManager::Start() {
    eng::Preferences& prefs = eng::Prefs();
    // The first run owns look 0 of both surfaces. Later runs go through LoadDeliveryData, which
    // also repairs a record that lacks it.
    if (!prefs.HasKey(kInitOncePref)) {
        unlockedFloorTextures.push_back(0);
        unlockedWallTextures.push_back(0);
        prefs.SetInt(kInitOncePref, 1);
        prefs.Save();
        SaveStoreInteriorData();
    } else {
        LoadDeliveryData();
    }
    // Runs after the lists are ready and puts the chosen looks on the store, so they show without
    // the panel being opened.
    ResetTextures();
    eng::Ref<StoreInteriorManager> self(this);
    auto on = [&](const eng::Ref<eng::ui::Button>& b, auto step) {
        if (eng::ui::Button* button = b.Get())
            button->onClick.AddListener([self, step] {
                if (StoreInteriorManager* m = self.Get()) step(*m);
            });
    };
    on(storeInteriorBttn, [](StoreInteriorManager& m) { m.OnStoreInteriorBttnClicked(false); });
    on(closeStoreInteriorBttn, [](StoreInteriorManager& m) { m.OnClosePanelClicked(); });
    on(floorTabBttn, [](StoreInteriorManager& m) { m.OnFloorTabClicked(); });
    on(wallTabBttn, [](StoreInteriorManager& m) { m.OnWallTabClicked(); });
    Activate3DInteriorDesignTable();
}

// The events are static and shared by all cards of a kind, and the lambdas capture this. The
// manager is the key, so OnDisable must remove them with the same pointer.
void StoreInteriorManager::OnEnable() {
    FloorTextureCard::onPreviewPressed.Subscribe(this, [this](FloorTextureCard* c) { OnFloorPreviewClicked(c); });
    WallTextureCard::onPreviewPressed.Subscribe(this, [this](WallTextureCard* c) { OnWallPreviewClicked(c); });
}

void StoreInteriorManager::OnDisable() {
    FloorTextureCard::onPreviewPressed.Unsubscribe(this);
    WallTextureCard::onPreviewPressed.Unsubscribe(this);
}

// Repeats the unsubscribing so that no lambda with a dead manager stays in the static events.
void StoreInteriorManager::OnDestroy() { OnDisable(); }

// A paused app may be ended by the system without further notice, so the lists are written on the
// way out. Resuming writes nothing.
void StoreInteriorManager::OnApplicationPause(bool paused) {
    if (paused) SaveStoreInteriorData();
}

// The panel's own active flag is the open state, so there is no second flag to keep in step. A
// missing panel counts as closed.
bool StoreInteriorManager::panelOpen() const {
    const eng::GameObject* p = storeInteriorPanel.Get();
    return p && p->activeSelf();
}

bool StoreInteriorManager::floorTabShown() const {
    const eng::GameObject* p = floorTexturesPage.Get();
    return p && p->activeSelf();
}

bool StoreInteriorManager::Unlocked(InteriorSurface s, int index) const {
    return Contains(s == InteriorSurface::floor ? unlockedFloorTextures : unlockedWallTextures, index);
}

// Read from the preferences on each call, so cards and manager cannot disagree about the
// selection.
int StoreInteriorManager::Selected(InteriorSurface s) {
    return s == InteriorSurface::floor ? PrefsManager::currentFloorTexture() : PrefsManager::currentWallTexture();
}

void StoreInteriorManager::Activate3DInteriorDesignTable() {
    eng::GameObject* table = InteriorDesignTable.Get();
    if (!table) return;
    // Hidden first, then shown again when the conditions hold. The tutorial must be done in either
    // case: isDebug replaces the is3DInteriorDesignON setting, not the tutorial.
    table->SetActive(false);
    if (PrefsManager::tutorialCompleted() != 0 && (isDebug || PrefsManager::is3DInteriorDesignON() == 1))
        table->SetActive(true);
}

namespace {
// Puts a look on every renderer of a surface, each with the tiling of its own size.
bool Apply(const std::vector<eng::Ref<eng::MeshRenderer>>& renderers, const std::vector<eng::Vec2>& scales,
           const std::vector<std::shared_ptr<eng::Material>>& looks, int index) {
    // With five looks, -1 and 5 are both refused before anything is painted. The callers then keep
    // their shown index, which still matches the store.
    if (index < 0 || index >= static_cast<int>(looks.size())) return false;
    const eng::Material& look = *looks[static_cast<std::size_t>(index)];
    for (std::size_t k = 0; k < renderers.size(); ++k)
        if (eng::MeshRenderer* r = renderers[k].Get()) {
            // The look's values are copied into the renderer's material instead of handing over
            // the look itself, because the tiling differs between renderers.
            eng::Material& m = r->material();
            m.color = look.color;
            m.texture = look.texture;
            // A look tiled 2 by 2 on a renderer with scale 3 by 1 becomes 6 by 2, keeping the
            // pattern's size even across surfaces. A renderer without a scale entry uses 1.
            m.textureTiling = look.textureTiling * (k < scales.size() ? scales[k] : eng::Vec2{1.f});
        }
    return true;
}
}  // namespace

void StoreInteriorManager::ShowFloorPreview(int index) {
    // The shown index moves only when the look was really applied.
    if (Apply(floorMRs, floorScales, floorMaterials, index)) shownFloor = index;
}

void StoreInteriorManager::ShowWallPreview(int index) {
    if (Apply(allWallsMRs, wallScales, wallMaterials, index)) shownWall = index;
}

// Drops a preview by painting the stored selection again. A look just bought or selected survives,
// since its index is already in the preferences.
void StoreInteriorManager::ResetTextures() {
    ShowFloorPreview(PrefsManager::currentFloorTexture());
    ShowWallPreview(PrefsManager::currentWallTexture());
}

void StoreInteriorManager::SaveStoreInteriorData() {
    SaveData* save = SaveData::Instance();
    if (!save) return;
    try {
        StoreInteriorData data;
        data.unlockedFloorTextures = unlockedFloorTextures;
        data.unlockedWallTextures = unlockedWallTextures;
        // The record is a member and is passed by address, so it is refreshed from the live lists
        // before each save.
        storeInteriorDataForSaving = data;
        save->SaveIntoJsonStoreInterior(&storeInteriorDataForSaving);
    } catch (const std::exception& e) {
        // A failed save is logged and not passed on, so the purchase or pause that asked for it
        // carries on with the lists in memory.
        GM_ERROR("Error while saving store interior data: ", e.what());
    }
}

void StoreInteriorManager::LoadDeliveryData() {
    SaveData* save = SaveData::Instance();
    // Without a save manager or a readable record the lists stay as they are, and the repair below
    // fills in what must be owned.
    if (std::optional<StoreInteriorData> data = save ? save->GetStoreInteriorDataFromJson() : std::nullopt) {
        storeInteriorDataForSaving = *data;
        unlockedFloorTextures = data->unlockedFloorTextures;
        unlockedWallTextures = data->unlockedWallTextures;
    }
    // The free looks and the selections are always owned: a lost or emptied record must not sell
    // them again.
    bool added = false;
    const int floors = static_cast<int>(floorMaterials.size()), walls = static_cast<int>(wallMaterials.size());
    // With six floors, floor 3 selected and an empty list, the result is {0, 3}. If floor 0 is
    // selected, the second round finds it present and adds no duplicate. A selection of 9 is out
    // of range and is skipped.
    for (auto [list, selected, count] :
         {std::tuple{&unlockedFloorTextures, PrefsManager::currentFloorTexture(), floors},
          std::tuple{&unlockedWallTextures, PrefsManager::currentWallTexture(), walls}})
        for (int owned : {0, selected})
            if (owned >= 0 && owned < count && !Contains(*list, owned)) {
                list->push_back(owned);
                added = true;
            }
    // One save covers both lists, and an intact record is not rewritten.
    if (added) {
        GM_WARN("store interior: the free looks and the selected ones were missing from ", SaveData::kStoreInteriorFile,
                "; they are owned again");
        SaveStoreInteriorData();
    }
}

void StoreInteriorManager::SetTabs(bool floor) {
    if (eng::ui::Image* i = floorTabImage.Get()) i->sprite = floor ? floorTabSelectedSprite : floorTabUnSelectedSprite;
    if (eng::ui::Image* i = wallTabImage.Get()) i->sprite = floor ? wallTabUnSelectedSprite : wallTabSelectedSprite;
    Show(floorTexturesPage, floor);
    Show(wallTexturesPage, !floor);
}

// The panel opens on the floor tab. Previewing the selected card makes it the current one through
// the event, so its buttons are cleared when another card is previewed. The wall tab does the same
// when it is tapped.
void StoreInteriorManager::Init() {
    SetTabs(true);
    ScrollToCurrentFloor();
    const int selected = PrefsManager::currentFloorTexture();
    if (selected >= 0 && selected < static_cast<int>(allFloorTextureCards.size()))
        allFloorTextureCards[static_cast<std::size_t>(selected)]->ShowPreview();
}

void StoreInteriorManager::OnStoreInteriorBttnClicked(bool is3D) {
    // A second opening must not run: the objective panel is hidden by then, and
    // wasObjectiveActive_ would be overwritten with false.
    if (panelOpen()) return;
    // The view flies over the store: what was aimed at is let go and its hint goes (before the HUD
    // that shows them is hidden); targeting waits while the panel is open.
    if (ReferenceManager* r = Refs(); r && r->InteractionManager) r->InteractionManager->ResetRaycast();
    if (UICanvases* c = UICanvases::Current()) c->HideHint();
    Show(storeInteriorPanel, true);
    GameConstants::playerAtInteriorDesign = true;
    Init();
    FocusCamToPreview();
    for (const auto& c : canvasesToTurnOffOn) Show(c, false);
    ShowButton(storeInteriorBttn, false);
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController && refs->ObjectiveController->ObjectivePanel) {
        // Remembered before hiding, so that closing brings the objective panel back only if it was
        // showing.
        wasObjectiveActive_ = refs->ObjectiveController->ObjectivePanel->activeSelf();
        refs->ObjectiveController->ObjectivePanel->SetActive(false);
    }
    // Furniture placement is off while designing. TakeCamBackToPlayer switches it on again.
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetPlacingFurnitureState(false);
    Design(is3D ? "StoreInterior_3D_Clicked" : "StoreInterior_Button_Clicked");
}

// Locks the view and hides a carried box before the flight. Both TakeCamBack methods undo these
// two steps, so a new way out of the panel must go through one of them.
void StoreInteriorManager::FocusCamToPreview() {
    ReferenceManager* refs = Refs();
    if (refs && refs->PlayerController) {
        refs->PlayerController->LockCamRotation();
        refs->PlayerController->HideCarriedBox();
    }
    if (playerCamLerp && previewCamPos) playerCamLerp->LerpToPos(previewCamPos, true, false);
}

void StoreInteriorManager::TakeCamBackToPlayer() {
    // Without a default pose there is no flight, but the player's controls and box are still
    // restored below.
    if (playerCamLerp && playerCamLerp->playerCamRootDefaultPos)
        playerCamLerp->LerpToPos(playerCamLerp->playerCamRootDefaultPos, false, true);
    ReferenceManager* refs = Refs();
    if (refs && refs->PlayerController) {
        refs->PlayerController->UnlockCamRotation();
        refs->PlayerController->ShowCarriedBox();
    }
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetPlacingFurnitureState(true);
}

// Resets the camera at once instead of flying it back, for LeaveInteriorDesign when the caller
// cannot wait for the flight.
void StoreInteriorManager::TakeCamBackToPlayerInstantly() {
    if (playerCamLerp) playerCamLerp->ResetCamInstantly();
    ReferenceManager* refs = Refs();
    if (refs && refs->PlayerController) {
        refs->PlayerController->UnlockCamRotation();
        refs->PlayerController->ShowCarriedBox();
    }
}

void StoreInteriorManager::OnClosePanelClicked() {
    Show(storeInteriorPanel, false);
    GameConstants::playerAtInteriorDesign = false;
    // An unbought preview ends here. A bought look stays, because buying has already stored its
    // index.
    ResetTextures();
    TakeCamBackToPlayer();
    for (const auto& c : canvasesToTurnOffOn) Show(c, true);
    ShowButton(storeInteriorBttn, true);
    ReferenceManager* refs = Refs();
    if (refs && refs->ObjectiveController && wasObjectiveActive_) refs->ObjectiveController->ActivateAndSlideInIfWasActive();
}

void StoreInteriorManager::LeaveInteriorDesign(bool activateCanvases, bool instantly) {
    // Other code may ask to leave at any time. With the panel closed, the camera, the canvases and
    // the looks are not touched.
    if (!panelOpen()) return;
    Show(storeInteriorPanel, false);
    GameConstants::playerAtInteriorDesign = false;
    ResetTextures();
    if (instantly)
        TakeCamBackToPlayerInstantly();
    else
        TakeCamBackToPlayer();
    ShowButton(storeInteriorBttn, true);
    // A caller that wants the canvases to remain hidden passes false and takes over showing them
    // later.
    if (activateCanvases)
        for (const auto& c : canvasesToTurnOffOn) Show(c, true);
}

void StoreInteriorManager::OnFloorTabClicked() {
    // A tap on the tab already open keeps the current preview and scroll position.
    if (floorTabShown()) return;
    SetTabs(true);
    ScrollToCurrentFloor();
}

void StoreInteriorManager::OnWallTabClicked() {
    const int selected = PrefsManager::currentWallTexture();
    // Makes the selected wall card current before its page appears. A tap while the wall page is
    // open also returns the walls to the selected look and scrolls back to it.
    if (selected >= 0 && selected < static_cast<int>(allWallTextureCards.size()))
        allWallTextureCards[static_cast<std::size_t>(selected)]->ShowPreview();
    SetTabs(false);
    ScrollToCurrentWall();
}

void StoreInteriorManager::ScrollTo(eng::ui::ScrollRect* list, int index, std::size_t count) {
    currentValue = 0;
    // The target is the card's share of the list: card 3 of 12 scrolls to 0.25 and the last one to
    // about 0.92. An empty list gives 0 and avoids the division by zero.
    targetValue = count == 0 ? 0.f : static_cast<float>(index) / static_cast<float>(count);
    duration = 1;
    // Floor and wall scrolling share currentValue, so a running tween is ended before the next
    // starts. Otherwise both would write to it.
    eng::tween::Kill(this);
    // The list may be destroyed while the tween runs, so each step looks it up again through the
    // Ref.
    eng::Ref<eng::ui::ScrollRect> target(list);
    eng::tween::Float(eng::tween::PropertyOf(
                          this, [this] { return currentValue; },
                          [this, target](float v) {
                              currentValue = v;
                              if (eng::ui::ScrollRect* s = target.Get()) s->setHorizontalNormalizedPosition(v);
                          }),
                      targetValue, duration);
}

void StoreInteriorManager::ScrollToCurrentFloor() {
    ScrollTo(floorScrollRect.Get(), PrefsManager::currentFloorTexture(), allFloorTextureCards.size());
}

void StoreInteriorManager::ScrollToCurrentWall() {
    ScrollTo(wallScrollRect.Get(), PrefsManager::currentWallTexture(), allWallTextureCards.size());
}

void StoreInteriorManager::OnFloorPreviewClicked(FloorTextureCard* card) {
    // The card has just refreshed its own buttons. Without this return, previewing the current
    // card again would turn them off.
    if (card == currentFloorTextureCard) return;
    if (currentFloorTextureCard) currentFloorTextureCard->TurnOffAllBttns();
    currentFloorTextureCard = card;
}

void StoreInteriorManager::OnWallPreviewClicked(WallTextureCard* card) {
    if (card == currentWallTextureCard) return;
    if (currentWallTextureCard) currentWallTextureCard->TurnOffAllBttns();
    currentWallTextureCard = card;
}

// Stores the choice and nothing else: painting is left to the previews, and ownership to Grant.
void StoreInteriorManager::Choose(InteriorSurface s, int index) {
    if (s == InteriorSurface::floor)
        PrefsManager::setCurrentFloorTexture(index);
    else
        PrefsManager::setCurrentWallTexture(index);
}

bool StoreInteriorManager::BuyWithCash(TextureCard& card) {
    // The cash is checked before anything changes, so a refused purchase leaves money, selection
    // and owned list as they were.
    if (!CashCovers(card.texturePrice)) {
        if (UICanvases* c = UICanvases::Current()) c->ShowRedHint("Not enough cash!");
        return false;
    }
    const InteriorSurface s = card.surface();
    {
        // The price and the new selection are one commit.
        eng::Preferences::Transaction change(eng::Prefs());
        PayCash(card.texturePrice);
        Choose(s, card.myIndex);
    }
    // If this save fails, the paid look is not lost while it stays selected: LoadDeliveryData adds
    // the stored selection to the owned list again.
    Grant(s, card.myIndex);
    // Buying floor 3 sends "FloorTexture_Bought_3", and the currency report below uses
    // "FloorTextureCost".
    Design(std::string(SurfaceName(s)) + "Texture_Bought_" + std::to_string(card.myIndex));
    GameEventsAnalytics::Report_CurrencySink(std::string(SurfaceName(s)) + "TextureCost");
    return true;
}

// Records who is asking and shows the ad, but grants nothing. The kind decides which surface is
// rewarded, and kind and index must both be set before the ad is requested.
void StoreInteriorManager::AskForAd(TextureCard& card) {
    const InteriorSurface s = card.surface();
    (s == InteriorSurface::floor ? rewardedFloorBttnIndex : rewardedWallBttnIndex) = card.myIndex;
    AdRewardDispatcher::askerIndex = card.myIndex;
    AdRewardDispatcher::RewardAdType =
        s == InteriorSurface::floor ? RewardedAdType::floorTexture : RewardedAdType::wallTexture;
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewardedAd();
}

void StoreInteriorManager::Grant(InteriorSurface s, int index) {
    std::vector<int>& list = s == InteriorSurface::floor ? unlockedFloorTextures : unlockedWallTextures;
    // An index already owned is not added twice, though the record is saved in either case.
    if (!Contains(list, index)) list.push_back(index);
    SaveStoreInteriorData();
}

namespace {
// Swaps the buttons as a cash purchase does. It goes by index because the card that asked may no
// longer be the current one.
template <class Card>
void ShowGranted(const std::vector<Card*>& cards, int index) {
    if (index < 0 || index >= static_cast<int>(cards.size())) return;
    Card* card = cards[static_cast<std::size_t>(index)];
    ShowButton(card->selectedBttn, true);
    ShowButton(card->purchaseBttn, false);
}
}  // namespace

namespace {
// The card whose request started the watched ad: a later tap on another card's ad button, while
// or before it showed, does not change what is granted.
int AskingCard(RewardedAdType kind, int lastAsked) {
    // If the shown request is for floor card 2 and card 5 was tapped since, floor gets 2. If the
    // shown request is of another kind or has a negative index, the last asked card is used.
    const RewardedAdRequest& r = AdRewardDispatcher::shownRequest;
    return r.kind == kind && r.askerIndex >= 0 ? r.askerIndex : lastAsked;
}
}  // namespace

void StoreInteriorManager::OnFloorTextureRewardClaimed() {
    const int index = AskingCard(RewardedAdType::floorTexture, rewardedFloorBttnIndex);
    // An index without a card grants nothing and reports nothing.
    if (index < 0 || index >= static_cast<int>(allFloorTextureCards.size())) return;
    // Choosing comes before granting, as in a cash purchase, so the stored selection can restore
    // ownership if the save fails. It also keeps the new floor when the panel closes and repaints.
    Choose(InteriorSurface::floor, index);
    Grant(InteriorSurface::floor, index);
    GameEventsAnalytics::Report_Unlock("StoreInteriorDesign", "FloorTexture", std::to_string(index), "1",
                                       "RewardedVideo", "Unlocked");
    ShowGranted(allFloorTextureCards, index);
}

// The wall counterpart, with its own fallback index, so a floor request that was made later cannot
// change which wall is granted.
void StoreInteriorManager::OnWallTextureRewardClaimed() {
    const int index = AskingCard(RewardedAdType::wallTexture, rewardedWallBttnIndex);
    if (index < 0 || index >= static_cast<int>(allWallTextureCards.size())) return;
    Choose(InteriorSurface::wall, index);
    Grant(InteriorSurface::wall, index);
    GameEventsAnalytics::Report_Unlock("StoreInteriorDesign", "WallTexture", std::to_string(index), "1",
                                       "RewardedVideo", "Unlocked");
    ShowGranted(allWallTextureCards, index);
}

}  // namespace garmora
