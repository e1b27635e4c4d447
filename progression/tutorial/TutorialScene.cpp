#include "progression/tutorial/TutorialScene.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/MoveJoystick.h"
#include "progression/objectives/ObjectiveController.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/tutorial/TutorialController.h"
#include "progression/tutorial/TutorialSettings.h"
#include "progression/tutorial/TutorialCanvas.h"

namespace garmora {
namespace {

constexpr const char* kCanvasFile = "tutorial_canvas";

// The first box: a closed clothes box of the first product, off until the pick step (its body
// falls to the floor from the spot then). It is the tutorial's own and is not recorded with the
// saved boxes.
void BuildFirstBox(eng::Engine& e, ReferenceManager& refs, eng::Transform* spot) {
    BoxesManager* boxes = refs.BoxesManager;
    const auto kind = static_cast<std::size_t>(BoxKind::Clothes);
    Product* product = refs.ProductsManager ? refs.ProductsManager->GetProduct(0, 0) : nullptr;
    if (!boxes || kind >= boxes->allBoxPrefabs.size() || !boxes->allBoxPrefabs[kind].build || !product || !spot) {
        GM_WARN("tutorial: no first box (no clothes box template, first product or firstBoxSpot)");
        return;
    }
    eng::GameObject* go = e.Instantiate(boxes->allBoxPrefabs[kind], spot->position(), spot->rotation());
    Box* box = go ? go->GetComponent<Box>() : nullptr;
    if (!box || !box->wearableBox) {
        if (go) e.Destroy(go);
        GM_WARN("tutorial: the clothes box template makes no product box");
        return;
    }
    go->setName(kFirstBoxName);
    // Filled when it first shows (ActivateFirstBox), with the scene whole.
    if (refs.TutorialController) refs.TutorialController->firstBoxProduct = product;
    if (box->boxInteractable && refs.PlayerController) box->boxInteractable->pickPos = refs.PlayerController->pickedBoxPos;
    go->SetActive(false);
}

// The first steps' panels on the tutorial's canvas (built here unless the scene has it already),
// the joystick the move step shows alone, and the objective line, whose tap ends the objectives step.
void BindFirstSteps(eng::Engine& e, ReferenceManager& refs, TutorialController& tutorial) {
    if (!FindTutorialObject(e, kTutorialCanvasName)) {
        const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), kCanvasFile);
        for (const std::string& error : file.errors) GM_ERROR(error);
        if (file.spec) eng::ui::BuildCanvas(e, *file.spec);
    }
    if (eng::GameObject* go = FindTutorialObject(e, kTutorialCanvasName)) {
        tutorial.canvas = go->GetComponent<TutorialCanvas>();
        if (tutorial.canvas) {
            tutorial.setPriceIndHand = tutorial.canvas->setPriceIndHand;
            tutorial.buyBtnHighlighter = tutorial.canvas->buyBtnHighlighter;
        }
    }
    const std::string root = std::string(kTutorialCanvasName) + "/";
    tutorial.welcomePanel = FindTutorialObject(e, root + "welcomePanel");
    tutorial.lookAroundPanel = FindTutorialObject(e, root + "lookAroundPanel");
    tutorial.moveAroundPanel = FindTutorialObject(e, root + "moveAroundPanel");
    if (auto* button = tutorial.welcomePanel ? tutorial.welcomePanel->GetComponent<eng::ui::Button>() : nullptr)
        button->onClick.AddListener([&tutorial] { tutorial.OnWelcomeInstTapped(); });
    if (refs.UICanvases && refs.UICanvases->fpcCanvas && refs.UICanvases->fpcCanvas->joystick)
        tutorial.moveAroundControls = refs.UICanvases->fpcCanvas->joystick->gameObject();
    ObjectiveController* line = refs.ObjectiveController;
    // The line's first picture (its backing) takes the tap, only while the objectives step shows.
    eng::ui::Graphic* image = line && line->ObjectivePanel
                                  ? line->ObjectivePanel->GetComponentInChildren<eng::ui::Graphic>(true)
                                  : nullptr;
    if (eng::GameObject* panel = image ? image->gameObject() : nullptr) {
        auto* tap = panel->GetComponent<eng::ui::Button>();
        if (!tap) tap = panel->AddComponent<eng::ui::Button>();
        tutorial.objectiveLineTap = tap;
        tutorial.SetObjectiveLineTappable(false);
        tap->onClick.AddListener([&tutorial] { tutorial.OnObjectiveLineTapped(); });
    }
}

}  // namespace

void BuildTutorial(eng::Engine& e, ReferenceManager& refs) {
    TutorialController* tutorial = refs.TutorialController;
    if (!tutorial) return;
    StoreLayout* store = StoreLayout::Find();
    BuildFirstBox(e, refs, store ? store->firstBoxSpot : nullptr);

    const TutorialSettingsLoad load = LoadTutorialSettings();
    for (const std::string& error : load.errors) GM_ERROR(error);
    ApplyTutorialSettings(load.settings, e, *tutorial);

    if (store) {
        tutorial->storeFrontPlayerPos = store->storeFrontPlayerPos;
        tutorial->checkoutTablePlayerPos = store->checkoutTablePlayerPos;
        tutorial->stockTablePlayerPos = store->stockTablePlayerPos;
    }
    if (PlayerController* player = refs.PlayerController) {
        tutorial->player = player->gameObject();
        tutorial->playerCamRoot = player->playerCamRoot;
    }
    // Shown only while the camera turns; the player's cameras are off then.
    eng::GameObject* cam = e.CreateObject("TutorialCamera");
    cam->setTag("MainCamera");
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->followVirtualCamera = false;
    camera->nearClipPlane = 0.05f;
    cam->SetActive(false);
    tutorial->tutCamera = cam->transform();

    BindFirstSteps(e, refs, *tutorial);

    eng::GameObject* events = e.CreateObject("EventSystem");
    events->AddComponent<eng::EventSystem>();
    tutorial->eventSystem = events;
}

}  // namespace garmora
