/*
 * Assembles the gameplay HUD from its canvas file and creates the object that handles targeting.
 * BuildGameplayHud adds the components to the canvas root, fills their fields from the binding
 * table, attaches the two hold handlers in code and publishes the result in the reference
 * registry. The targeting part is built whether or not the canvas could be read. GameplayHudErrors
 * checks a canvas description against the same tables without building anything.
 */
#include "player_stock/interaction/GameplayHud.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

const ui::BindingTable<GameplayCanvas>& HudBindings() {
    using G = GameplayCanvas;
    // A path may appear twice when two fields want different things from one element: storeBttn
    // yields both its Button and its GameObject, and interiorDesignBttn does the same.
    static const ui::BindingTable<G> table = {
        Bind("GameplayCanvas.crosshair", &G::crosshair, "crosshair"),
        Bind("GameplayCanvas.crosshairFillImage", &G::crosshairFillImage, "crosshairFill"),
        Bind("GameplayCanvas.interactionBttnsParent", &G::interactionBttnsParent, "InteractionButtons"),
        Bind("GameplayCanvas.actionBttnHighlighter", &G::actionBttnHighlighter, "InteractionButtons/actionBttnHighlighter"),
        Bind("GameplayCanvas.actionBttn", &G::actionBttn, "InteractionButtons/actionBttn"),
        Bind("GameplayCanvas.throwBttnRedGO", &G::throwBttnRedGO, "InteractionButtons/throwBttnRed"),
        Bind("GameplayCanvas.throwBttn", &G::throwBttn, "InteractionButtons/throwBttn"),
        Bind("GameplayCanvas.placeBoxBttn", &G::placeBoxBttn, "InteractionButtons/placeBoxBttn"),
        Bind("GameplayCanvas.openBoxBttn", &G::openBoxBttn, "InteractionButtons/openBoxBttn"),
        Bind("GameplayCanvas.closeBoxBttn", &G::closeBoxBttn, "InteractionButtons/closeBoxBttn"),
        Bind("GameplayCanvas.placeFurnitureBttn", &G::placeFurnitureBttn, "InteractionButtons/placeFurnitureBttn"),
        Bind("GameplayCanvas.rotateLeftBttn", &G::rotateLeftBttn, "InteractionButtons/rotateLeftBttn"),
        Bind("GameplayCanvas.rotateRightBttn", &G::rotateRightBttn, "InteractionButtons/rotateRightBttn"),
        Bind("GameplayCanvas.leaveCashCounterBttn", &G::leaveCashCounterBttn, "leaveCashCounterBttn"),
        Bind("GameplayCanvas.storeBttn", &G::storeBttn, "storeBttn"),
        Bind("GameplayCanvas.storeBtnObj", &G::storeBtnObj, "storeBttn"),
        Bind("GameplayCanvas.settingsBttn", &G::settingsBttn, "settingsBttn"),
        Bind("GameplayCanvas.interiorDesignBttn", &G::interiorDesignBttn, "interiorDesignBttn"),
        Bind("GameplayCanvas.interiorDesignBtnObj", &G::interiorDesignBtnObj, "interiorDesignBttn"),
        Bind("GameplayCanvas.interiorDesignBtnOffObj", &G::interiorDesignBtnOffObj, "interiorDesignBttnOff"),
    };
    return table;
}

// The hold parts sit on these buttons.
constexpr const char* kActionBttn = "InteractionButtons/actionBttn";
constexpr const char* kTakeBackBttn = "InteractionButtons/takeProductFromRackBttn";
// This table serves only the error check. The ContinuousButtonHandler is added in code, so what
// the canvas file must supply is an element with a Button at each path.
const ui::BindingTable<eng::GameObject>& HoldButtons() {
    static const ui::BindingTable<eng::GameObject> table = {
        {"GameplayCanvas.actionBttnContinuous", kActionBttn, ui::NeedOf<ui::Button>(), nullptr},
        {"GameplayCanvas.takeProductFromRackBttn", kTakeBackBttn, ui::NeedOf<ui::Button>(), nullptr},
    };
    return table;
}

}  // namespace

std::vector<std::string> GameplayHudErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, HudBindings(), errors);
    // Both checks append to the same list, so one call reports the problems of the bound fields
    // and of the hold buttons together. An empty list means neither check found any.
    ui::CheckBindings(spec, HoldButtons(), errors);
    return errors;
}

GameplayCanvas* BuildGameplayHud(eng::Engine& e, ReferenceManager& refs) {
    // Stays null when the canvas file cannot be read, and that null is what the caller gets even
    // though targeting is still set up.
    GameplayCanvas* hud = nullptr;
    if (const auto spec = ReadGameCanvas(kGameplayCanvasFile)) {
        const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
        eng::GameObject* root = built.root();
        hud = root->AddComponent<GameplayCanvas>();
        hud->uiCanvas = root->AddComponent<UICanvas>();
        // The component has to exist before its fields can be filled, and the storeBttn and
        // settingsBttn fields used further down are set here.
        ui::ApplyBindings(*hud, root, HudBindings());
        if (eng::GameObject* action = built.Find(kActionBttn)) {
            // The handler starts with isOn false, so together with the disabled Button the action
            // button begins in the same idle state that ResetActionBttn restores.
            hud->actionBttnContinuous = action->AddComponent<ContinuousButtonHandler>();
            action->GetComponent<ui::Button>()->setEnabled(false);  // idle until a target binds it
        }
        if (eng::GameObject* takeBack = built.Find(kTakeBackBttn)) {
            // Unlike the action button, this one keeps its Button enabled, and ActivateActionBttn
            // and ResetActionBttn do not touch it.
            hud->takeProductFromRackBttn = takeBack->AddComponent<ContinuousButtonHandler>();
            hud->takeProductFromRackBttn->isOn = true;  // a hold button that is always armed
        }
        if (hud->storeBttn) hud->storeBttn->onClick.AddListener([hud] { hud->OnTakeToBankClicked(); });

        refs.GameplayCanvas = hud;
        // The canvas registry must already be in refs at this point. If it is null, these links
        // are skipped without a message and the HUD is still returned.
        if (UICanvases* canvases = refs.UICanvases) {
            canvases->gameplayCanvas = root;
            canvases->settingsBttn = hud->settingsBttn;
            canvases->interiorDesignBttn = hud->interiorDesignBttn;
            // Adds the HUD's own Canvas to the shared switching list. Each build appends another
            // entry, so a registry that outlives a build keeps the earlier one as well.
            canvases->canvasesToTurnOffOn.push_back(root->GetComponent<ui::Canvas>());
        }
    }

    // Targeting from the player's camera.
    auto* im = e.CreateObject("InteractionManager")->AddComponent<InteractionManager>();
    im->interactableLayerName = std::string(GameLayers::kInteractableName);
    im->furnitureLayerMaskName = std::string(GameLayers::kFurnitureName);
    // Combines five layers by OR into one mask: layer 0, ground, counter products, interactables
    // and furniture. GameConstants::boxLayerIndex is not among them, so a box on that layer is
    // outside the mask while it is carried.
    im->allInteractable = eng::LayerMask::Of(0) | eng::LayerMask::Of(GameLayers::kGround) |
                          eng::LayerMask::Of(GameConstants::coProductLayerIndex) |
                          eng::LayerMask::Of(GameLayers::kInteractable) |
                          eng::LayerMask::Of(GameLayers::kFurniture);
    im->rayLength = 100.f;
    // The camera pointer is copied once, here, so playerCam must be set before this runs. A camera
    // assigned to the player later does not reach the targeting by itself.
    if (refs.PlayerController) im->mainCamera = refs.PlayerController->playerCam;
    refs.InteractionManager = im;
    return hud;
}

}  // namespace garmora
