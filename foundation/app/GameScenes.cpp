/*
 * Registers the gameplay scene and builds it in code, object by object. BuildGameplayScene runs
 * from top to bottom: the store and a camera, the reference hub, product data, the managers, the
 * canvases, then the builders for the player, the store canvas and deliveries, and GameManager at
 * the end. Results are stored in the ReferenceManager, which is handed to those three builders, so
 * a field must be filled before the builder that reads it runs.
 */
#include "foundation/app/GameScenes.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "foundation/audio/SoundTable.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/delivery/DeliveryScene.h"
#include "player_stock/player/PlayerBuilder.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/store/StoreBuilder.h"
#include "player_stock/store/StoreCanvas.h"
#include "player_stock/store/StoreLayout.h"
#include "progression/economy/CashDisplayController.h"
#include "progression/economy/EconomyManager.h"
#include "progression/economy/EnergyDisplayController.h"
#include "progression/level/ShopLevelController.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/tutorial/TutorialController.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/tipjar/TipController.h"

namespace garmora {

namespace {

// Gives T an object of its own and returns the component, not the object. Code that also needs the
// object, such as the tip jar that gets switched off, creates it by hand.
template <class T>
T* Make(eng::Engine& e, const char* name) {
    return e.CreateObject(name)->AddComponent<T>();
}

// Until the player is built: a camera at eye height over the store's player start.
void BuildPlaceholderCamera(eng::Engine& e, const StoreLayout* store) {
    auto* cam = e.CreateObject("Main Camera");
    cam->setTag("MainCamera");
    if (store && store->playerStart) {
        // The offset is not rotated by the start, so a start at (2, 0, 3) puts the camera at (2,
        // 1.6, 3) whichever way it faces.
        cam->transform()->setPosition(store->playerStart->position() + eng::Vec3{0.f, 1.6f, 0.f});
        cam->transform()->setRotation(store->playerStart->rotation() * eng::Euler(5.f, 0.f, 0.f));
    } else {
        cam->transform()->setPosition({0.f, 1.6f, 0.f});
    }
    cam->AddComponent<eng::Camera>();
}

void BuildGameplayScene(eng::Engine& e) {
    BuildPlaceholderCamera(e, BuildStore(e));

    auto* refs = Make<ReferenceManager>(e, "ReferenceManager");

    // Product tables: the licence registry and the product templates.
    CatalogueLoad load = LoadProductCatalogue();
    // A bad catalogue is logged and does not stop the build: the else branch below still creates
    // both managers.
    for (const std::string& error : load.errors) GM_ERROR(error);
    ProductsManager* products = nullptr;
    if (load.ok()) {
        products = CreateProductsAndLicenses(e, load.catalogue);
    } else {
        Make<LicenseManager>(e, "LicenseManager");
        products = Make<ProductsManager>(e, "ProductsManager");
    }
    refs->ProductsManager = products;
    // Read after both branches, since the fallback creates the LicenseManager without keeping the
    // pointer that Make returns.
    refs->LicenseManager = LicenseManager::Instance();

    Make<SaveData>(e, "SaveData");
    Make<EconomyManager>(e, "EconomyManager");
    refs->PrefsManager = Make<PrefsManager>(e, "PrefsManager");

    refs->CashDisplayController = Make<CashDisplayController>(e, "CashDisplay");
    refs->EnergyDisplayController = Make<EnergyDisplayController>(e, "EnergyDisplay");
    refs->TutorialController = Make<TutorialController>(e, "TutorialController");
    refs->shopLevelController = Make<ShopLevelController>(e, "ShopLevelController");
    refs->dayEndManager = Make<DayEndManager>(e, "DayEndManager");
    refs->SoundManager = CreateSoundManagerFromAssets(e, eng::AssetsDir());

    // Switched on by GameManager when their conditions hold.
    auto* tipJar = e.CreateObject("TipJar");
    refs->tipController = tipJar->AddComponent<TipController>();
    tipJar->SetActive(false);
    auto* giftBoxSpawner = e.CreateObject("GiftBoxSpawnManager");
    giftBoxSpawner->SetActive(false);

    // The canvas layer with the persistent canvases, the hint line and the box look-at panel.
    auto* canvases = Make<UICanvases>(e, "UICanvases");
    canvases->gameplayCanvas = e.CreateObject("GameplayCanvas");
    canvases->fpcCanvas = e.CreateObject("FPCCanvas");
    canvases->topBarCanvas = e.CreateObject("TopBarCanvas");
    // Builds a canvas with its panel as a child, for example HintCanvas and HintCanvasPanel, and
    // leaves the canvas inactive.
    auto popUp = [&](const char* name) {
        auto* c = e.CreateObject(name)->AddComponent<UICanvas>();
        c->scalingPanel = e.CreateObject(std::string(name) + "Panel", c->transform());
        c->gameObject()->SetActive(false);
        return c;
    };
    auto* hintObject = popUp("HintCanvas");
    // The hint component sits on an object of its own, which is not switched off here, unlike the
    // canvas it points to.
    canvases->hintCanvas = e.CreateObject("HintLine")->AddComponent<HintCanvas>();
    canvases->hintCanvas->uiCanvas = hintObject;
    canvases->boxSpecsCanvas = popUp("BoxSpecsCanvas");
    refs->UICanvases = canvases;
    // The canvases are already in refs at this point, but refs->GameManager is not assigned yet,
    // so these builders must not count on it.
    BuildPlayerAndInteraction(e, *refs);
    BuildStoreCanvas(e, *refs);
    BuildDelivery(e, *refs);

    auto* game = Make<GameManager>(e, "GameManager");
    game->giftBoxSpawnManager = giftBoxSpawner;
    refs->GameManager = game;
}

}  // namespace

void RegisterGameScenes(eng::Engine& engine) { engine.RegisterScene(kGameplayScene, BuildGameplayScene); }

// Returns the same key that RegisterGameScenes registers, so the two cannot drift apart.
const std::string& FirstScene() { return kGameplayScene; }

}  // namespace garmora
