#pragma once
// The store's floor and wall looks: the design panel with a card per look on two tabs (floor,
// walls), the preview on the store while it is open (the camera over the store, the rest of the
// interface hidden), buying a look with cash or a rewarded ad, selecting an unlocked one, and the
// unlocked lists, saved in StoreInteriorData.json. The selected looks are preferences
// ("currentFloorTexture", "currentWallTexture").
//
// A purchase and a granted reward write the record at once (as a pause does), so a crash never
// loses a paid look; a reward goes to the card whose request started the ad, and a look already
// unlocked is not listed twice.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "foundation/saves/StoreInteriorData.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/interior/InteriorSettings.h"

namespace eng {
class GameObject;
class MeshRenderer;
class Transform;
struct Material;
}  // namespace eng
namespace eng::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace eng::ui

namespace garmora {

class PlayerCamLerp;
class StoreInteriorManager;

enum class InteriorSurface { floor, wall };

// One look's card. FloorTextureCard and WallTextureCard are its two kinds.
class TextureCard : public eng::Component {
public:
    int myIndex = 0;
    eng::Ref<eng::ui::Button> purchaseBttn, selectBttn, selectedBttn, previewBttn;
    eng::Ref<eng::GameObject> purchaseBttnCashUI, purchaseBttnRewardedUI;
    eng::Ref<eng::ui::Text> nameText, priceText;
    eng::Ref<eng::ui::Image> picture;
    PaymentMethod paymentMethod = PaymentMethod::cash;
    int texturePrice = 0;
    StoreInteriorManager* manager = nullptr;

    virtual InteriorSurface surface() const = 0;
    void AddListeners();
    void UpdateUI();
    void ShowPreview();
    void TurnOffAllBttns();
    // Buttons showing, by name ("purchase", "select", "selected"): the snapshot's `buttons`.
    std::vector<std::string> ShownButtons() const;
    // "selected", "unlocked", "cash" or "rewarded".
    std::string Look() const;

protected:
    void Start() override { AddListeners(); }
    void Buy();
    void Select();
    void Selected();
};

class FloorTextureCard : public TextureCard {
public:
    static inline eng::StaticEvent<FloorTextureCard*> onPreviewPressed;
    InteriorSurface surface() const override { return InteriorSurface::floor; }
    void OnFloorBuyClicked() { Buy(); }
    void OnFloorSelectClicked() { Select(); }
    void OnFloorSelectedClicked() { Selected(); }
};

class WallTextureCard : public TextureCard {
public:
    static inline eng::StaticEvent<WallTextureCard*> onPreviewPressed;
    InteriorSurface surface() const override { return InteriorSurface::wall; }
    void OnWallBuyClicked() { Buy(); }
    void OnWallSelectClicked() { Select(); }
    void OnWallSelectedClicked() { Selected(); }
};

// The design table in the store: looking at it arms the action button and shows the hint; a tap
// opens the panel.
class StoreInteriorInteractable : public Interactable {
public:
    std::string hintString = "Interact to design store interior.";
    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    void OnInteracted();
};

class StoreInteriorManager : public eng::Component {
public:
    bool isDebug = false;
    eng::Ref<eng::GameObject> InteriorDesignTable;
    eng::Ref<eng::ui::Button> storeInteriorBttn;
    eng::Ref<eng::ui::Button> floorTabBttn, wallTabBttn, closeStoreInteriorBttn;
    eng::Ref<eng::ui::Image> floorTabImage, wallTabImage;
    eng::Ref<eng::GameObject> floorTexturesPage, wallTexturesPage;
    std::string floorTabSelectedSprite, floorTabUnSelectedSprite, wallTabSelectedSprite, wallTabUnSelectedSprite;
    eng::Ref<eng::GameObject> storeInteriorPanel;
    std::vector<eng::Ref<eng::MeshRenderer>> floorMRs;  // the store's floors (the bought expansions' too)
    std::vector<eng::Ref<eng::MeshRenderer>> allWallsMRs;
    // Each renderer's texture repeats per metre of its surface: its tiling is the look's times its
    // size (parallel to floorMRs, allWallsMRs).
    std::vector<eng::Vec2> floorScales, wallScales;
    std::vector<std::shared_ptr<eng::Material>> floorMaterials, wallMaterials;
    std::vector<FloorTextureCard*> allFloorTextureCards;
    std::vector<WallTextureCard*> allWallTextureCards;
    eng::Transform* previewCamPos = nullptr;
    PlayerCamLerp* playerCamLerp = nullptr;
    std::vector<eng::Ref<eng::GameObject>> canvasesToTurnOffOn;
    eng::Ref<eng::ui::ScrollRect> floorScrollRect, wallScrollRect;

    StoreInteriorData storeInteriorDataForSaving;
    std::vector<int> unlockedFloorTextures, unlockedWallTextures;
    FloorTextureCard* currentFloorTextureCard = nullptr;
    WallTextureCard* currentWallTextureCard = nullptr;
    int rewardedFloorBttnIndex = -1, rewardedWallBttnIndex = -1;
    float currentValue = 0, targetValue = 0, duration = 1;

    void OnStoreInteriorBttnClicked(bool is3D);
    void OnClosePanelClicked();
    void LeaveInteriorDesign(bool activateCanvases, bool instantly);
    void OnFloorTabClicked();
    void OnWallTabClicked();
    void OnFloorTextureRewardClaimed();
    void OnWallTextureRewardClaimed();
    void Activate3DInteriorDesignTable();
    void ShowFloorPreview(int index);
    void ShowWallPreview(int index);
    void ResetTextures();
    void SaveStoreInteriorData();
    void LoadDeliveryData();
    void Init();
    void FocusCamToPreview();
    void TakeCamBackToPlayer();
    void TakeCamBackToPlayerInstantly();
    void ScrollToCurrentFloor();
    void ScrollToCurrentWall();
    void OnFloorPreviewClicked(FloorTextureCard* card);
    void OnWallPreviewClicked(WallTextureCard* card);

    bool panelOpen() const;
    bool floorTabShown() const;
    bool Unlocked(InteriorSurface s, int index) const;
    static int Selected(InteriorSurface s);
    // What each surface shows now (a preview or the selection).
    int shownFloor = 0, shownWall = 0;

    // A cash purchase of a card's look; false (with the red hint) when the cash is short.
    bool BuyWithCash(TextureCard& card);
    // A rewarded-ad request for a card's look.
    void AskForAd(TextureCard& card);
    void Choose(InteriorSurface s, int index);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Grant(InteriorSurface s, int index);
    void ScrollTo(eng::ui::ScrollRect* list, int index, std::size_t count);
    void SetTabs(bool floor);
    bool wasObjectiveActive_ = false;
};

}  // namespace garmora
