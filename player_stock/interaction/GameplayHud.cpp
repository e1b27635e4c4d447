#include "player_stock/interaction/GameplayHud.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/HudLayout.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace ui = eng::ui;

namespace {

const ui::Color kButton{0.12f, 0.14f, 0.18f, 0.72f};
const ui::Color kAction{0.16f, 0.48f, 0.86f, 0.85f};
const ui::Color kHighlighter{1.f, 0.85f, 0.2f, 0.55f};
const ui::Color kRed{0.9f, 0.15f, 0.15f, 0.8f};

void Place(ui::RectTransform* rt, const HudElementLayout& l) {
    if (rt) rt->SetAnchor(l.anchor, l.size, l.position);
}

ui::Button* Button(eng::Transform* parent, HudLayout& layout, const std::string& name, const ui::Color& color,
                   bool active) {
    const HudElementLayout& l = layout.Of(name);
    ui::Button* b = ui::CreateButton(parent, name, l.label, l.size);
    Place(b->GetComponent<ui::RectTransform>(), l);
    if (auto* img = b->GetComponent<ui::Image>()) img->color = color;
    b->gameObject()->SetActive(active);
    return b;
}

ui::Image* Image(eng::Transform* parent, HudLayout& layout, const std::string& name, const ui::Color& color,
                 bool active) {
    const HudElementLayout& l = layout.Of(name);
    ui::Image* img = ui::CreateImage(parent, name, color, l.size);
    Place(img->GetComponent<ui::RectTransform>(), l);
    img->raycastTarget = false;
    img->gameObject()->SetActive(active);
    return img;
}

// The foundation's bare stand-in object for a canvas, replaced by the real one.
void DropStandIn(eng::Engine& e, eng::GameObject* standIn, eng::GameObject* real) {
    if (standIn && standIn != real && standIn->components().empty()) e.Destroy(standIn);
}

}  // namespace

GameplayCanvas* BuildGameplayHud(eng::Engine& e, ReferenceManager& refs) {
    HudLayout layout = LoadHudLayout();
    for (const std::string& error : layout.errors) GM_ERROR(error);

    eng::GameObject* root = ui::CreateCanvas(e, "GameplayCanvas", 10);
    auto* hud = root->AddComponent<GameplayCanvas>();
    hud->uiCanvas = root->AddComponent<UICanvas>();
    eng::Transform* t = root->transform();

    // Crosshair with the radial fill of hold-to-move.
    ui::Image* dot = Image(t, layout, "crosshair", ui::Color::White().WithAlpha(0.9f), true);
    dot->sprite = "ui/crosshair";
    hud->crosshair = dot->gameObject();
    hud->crosshairFillImage = Image(t, layout, "crosshairFill", ui::Color::White().WithAlpha(0.8f), true);
    hud->crosshairFillImage->sprite = "ui/crosshair-ring";
    hud->crosshairFillImage->type = ui::Image::Type::Filled;
    hud->crosshairFillImage->fillMethod = ui::Image::FillMethod::Radial360;
    hud->crosshairFillImage->fillOrigin = 2;
    hud->crosshairFillImage->setFillAmount(0.f);

    // The interaction buttons; each Part that owns one shows it when it applies.
    ui::RectTransform* buttons = ui::CreateRect(t, "InteractionButtons");
    buttons->Stretch();
    hud->interactionBttnsParent = buttons->gameObject();
    eng::Transform* bt = buttons->transform();
    hud->actionBttnHighlighter = Image(bt, layout, "actionBttnHighlighter", kHighlighter, false)->gameObject();
    hud->actionBttn = Button(bt, layout, "actionBttn", kAction, true);
    hud->actionBttnContinuous = hud->actionBttn->gameObject()->AddComponent<ContinuousButtonHandler>();
    hud->actionBttn->setEnabled(false);  // idle until a target binds it
    hud->throwBttnRedGO = Image(bt, layout, "throwBttnRed", kRed, false)->gameObject();
    hud->throwBttn = Button(bt, layout, "throwBttn", kButton, false);
    hud->placeBoxBttn = Button(bt, layout, "placeBoxBttn", kButton, false);
    hud->openBoxBttn = Button(bt, layout, "openBoxBttn", kButton, false);
    hud->closeBoxBttn = Button(bt, layout, "closeBoxBttn", kButton, false);
    ui::Button* takeBack = Button(bt, layout, "takeProductFromRackBttn", kButton, false);
    hud->takeProductFromRackBttn = takeBack->gameObject()->AddComponent<ContinuousButtonHandler>();
    hud->takeProductFromRackBttn->isOn = true;  // a hold button that is always armed
    hud->placeFurnitureBttn = Button(bt, layout, "placeFurnitureBttn", kButton, false);
    hud->rotateLeftBttn = Button(bt, layout, "rotateLeftBttn", kButton, false);
    hud->rotateRightBttn = Button(bt, layout, "rotateRightBttn", kButton, false);
    hud->leaveCashCounterBttn = Button(bt, layout, "leaveCashCounterBttn", kButton, false);

    // The corner buttons.
    hud->storeBttn = Button(t, layout, "storeBttn", kButton, true);
    hud->storeBtnObj = hud->storeBttn->gameObject();
    hud->settingsBttn = Button(t, layout, "settingsBttn", kButton, true);
    hud->interiorDesignBttn = Button(t, layout, "interiorDesignBttn", kButton, true);
    hud->interiorDesignBtnObj = hud->interiorDesignBttn->gameObject();
    const HudElementLayout& design = layout.Of("interiorDesignBttn");
    ui::Image* off = ui::CreateImage(t, "interiorDesignBttnOff", ui::Color{0.3f, 0.3f, 0.3f, 0.6f}, design.size);
    Place(off->GetComponent<ui::RectTransform>(), design);
    off->gameObject()->SetActive(false);
    hud->interiorDesignBtnOffObj = off->gameObject();
    hud->storeBttn->onClick.AddListener([hud] { hud->OnTakeToBankClicked(); });

    refs.GameplayCanvas = hud;
    if (UICanvases* canvases = refs.UICanvases) {
        DropStandIn(e, canvases->gameplayCanvas, root);
        canvases->gameplayCanvas = root;
    }

    // Targeting from the player's camera.
    auto* im = e.CreateObject("InteractionManager")->AddComponent<InteractionManager>();
    im->interactableLayerName = std::string(GameLayers::kInteractableName);
    im->furnitureLayerMaskName = std::string(GameLayers::kFurnitureName);
    im->allInteractable = eng::LayerMask::Of(0) | eng::LayerMask::Of(GameLayers::kGround) |
                          eng::LayerMask::Of(GameConstants::coProductLayerIndex) |
                          eng::LayerMask::Of(GameLayers::kInteractable) |
                          eng::LayerMask::Of(GameLayers::kFurniture);
    im->rayLength = 100.f;
    if (refs.PlayerController) im->mainCamera = refs.PlayerController->playerCam;
    refs.InteractionManager = im;
    return hud;
}

}  // namespace garmora
