/*
 * Assembles the splash and gameplay scenes from the builders of the separate systems, and
 * registers these and the smaller scenes under their engine names. In the gameplay scene one
 * ReferenceManager is the shared state: it is made early, passed by reference from builder to
 * builder, and filled as managers appear. The GameManager comes last because it copies the
 * player's references out of that registry. Content errors are logged and the build goes on with
 * empty managers. The rest translates between engine names and run names and adds the startup
 * snapshot sections and script command.
 */
#include "progression/daystart/DayStartScene.h"
#include "progression/storename/StoreNameCommands.h"
#include "progression/storename/StoreNameScene.h"
#include "progression/store/TakeToShopScene.h"
#include "scene/GameScenes.h"

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/core/Log.h"
#include "foundation/audio/SoundTable.h"
#include "foundation/saves/SaveData.h"
#include "foundation/settings/LocalizationsManager.h"
#include "foundation/settings/SettingsScene.h"
#include "engine/script/ScriptCommands.h"
#include "engine/script/Snapshot.h"
#include "engine/platform/UrlOpener.h"
#include "foundation/startup/AppSettings.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/StartupScene.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/CanvasLayer.h"
#include "player_stock/boxes/BoxesScene.h"
#include "player_stock/delivery/DeliveryScene.h"
#include "foundation/misc/DebugPanel.h"
#include "player_stock/player/PlayerBuilder.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/ProductCatalogue.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/RacksScene.h"
#include "player_stock/storage/StorageScene.h"
#include "player_stock/store/StoreBuilder.h"
#include "player_stock/store/ServicesTabBuilder.h"
#include "player_stock/store/StoreCanvas.h"
#include "progression/economy/EconomyScene.h"
#include "progression/events/SaleScene.h"
#include "progression/gifts/GiftsScene.h"
#include "progression/pickups/PickupsScene.h"
#include "progression/expansions/ExpansionsScene.h"
#include "player_stock/interior/InteriorScene.h"
#include "progression/level/LevelUpScene.h"
#include "progression/level/ShopLevelController.h"
#include "progression/level/ShopLevelSettings.h"
#include "progression/licenses/LicenseCards.h"
#include "progression/licenses/LicenseManager.h"
#include "progression/tutorial/TutorialCanvas.h"
#include "progression/objectives/ObjectiveScene.h"
#include "progression/objectives/GoalsScene.h"
#include "progression/alerts/AlertsScene.h"
#include "progression/tutorial/TutorialController.h"
#include "services/ads/AdsScene.h"
#include "services/consent/ConsentFormManager.h"
#include "services/notifications/NotificationsManager.h"
#include "foundation/startup/SplashController.h"
#include "progression/tutorial/TutorialScene.h"
#include "scene/CharacterSnapshot.h"
#include "services/analytics/AnalyticsScene.h"
#include "scene/CharactersScene.h"
#include "scene/GameScriptCommands.h"
#include "scene/GameStatics.h"
#include "scene/SnapshotSections.h"
#include "store_operation/cashiers/CashiersScene.h"
#include "store_operation/checkout/CheckoutScene.h"
#include "store_operation/customers/CustomersScene.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/day/DayScene.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/pedestrians/StreetScene.h"
#include "scene/StreetSnapshot.h"
#include "scene/AnimPreviewScene.h"
#include "scene/ControlsScene.h"
#include "scene/DesignLabScene.h"
#include "store_operation/tipjar/TipController.h"
#include "store_operation/tipjar/TipJarScene.h"

namespace garmora {

namespace {

// Creates an object with the given name and a single T on it. The object itself stays reachable
// through the component's gameObject().
template <class T>
T* Make(eng::Engine& e, const char* name) {
    return e.CreateObject(name)->AddComponent<T>();
}

// The splash-and-loading scene: the long-lived services wake here (the ad orchestrator before
// the splash, which stops time behind the privacy panel), then the panels and the loading screen
// that loads the gameplay scene.
void BuildSplashScene(eng::Engine& e) {
    EnsureAnalyticsServices(e);
    EnsureLocalizationsManager(e);
    EnsureAdOrchestrator(e);
    EnsureStartupServices(e);
    BuildSplash(e, kGameplayScene);
    // Looks up the splash controller, so it has to come after BuildSplash.
    EnsureConsentFormManager(e, e.FindObjectOfType<SplashController>(true));
    EnsureNotificationsManager(e);
}

void BuildGameplayScene(eng::Engine& e) {
    // Made by the splash scene and kept; a direct gameplay start makes the absent ones.
    EnsureAnalyticsServices(e);
    EnsureLocalizationsManager(e);
    EnsureStartupServices(e);
    // There is no splash controller to hand over on this path, hence the null.
    EnsureConsentFormManager(e, nullptr);
    EnsureNotificationsManager(e);
    BuildStore(e);

    // Made before the managers below, because each is stored in it as soon as it exists and the
    // builders after them receive it.
    auto* refs = Make<ReferenceManager>(e, "ReferenceManager");

    // Product tables: the licence registry and the product templates.
    CatalogueLoad load = LoadProductCatalogue();
    for (const std::string& error : load.errors) GM_ERROR(error);
    ProductsManager* products = nullptr;
    // Both branches leave a products manager and a licence manager in the scene, so a broken
    // catalogue gives empty managers and not missing ones.
    if (load.ok()) {
        products = CreateProductsAndLicenses(e, load.catalogue);
    } else {
        Make<LicenseManager>(e, "LicenseManager");
        products = Make<ProductsManager>(e, "ProductsManager");
    }
    refs->ProductsManager = products;
    // Read through Instance() because CreateProductsAndLicenses hands back only the products
    // manager.
    refs->LicenseManager = LicenseManager::Instance();

    Make<SaveData>(e, "SaveData");
    // Null tells the economy that there is no usable catalogue. Otherwise the pointer is to a
    // local of this function, so it must not be kept beyond the build.
    BuildEconomy(e, *refs, load.ok() ? &load.catalogue : nullptr);
    refs->PrefsManager = Make<PrefsManager>(e, "PrefsManager");

    refs->TutorialController = Make<TutorialController>(e, "TutorialController");
    refs->shopLevelController = Make<ShopLevelController>(e, "ShopLevelController");
    const ShopLevelSettingsLoad levelSettings = LoadShopLevelSettings();
    for (const std::string& error : levelSettings.errors) GM_ERROR(error);
    // Applied even when errors were logged, so the controller gets whatever values the load
    // produced.
    levelSettings.settings.ApplyTo(*refs->shopLevelController);
    refs->dayEndManager = Make<DayEndManager>(e, "DayEndManager");
    refs->SoundManager = CreateSoundManagerFromAssets(e, eng::AssetsDir());

    // Switched on by GameManager when their conditions hold.
    auto* tipJar = e.CreateObject("TipJar");
    // The registry holds the controller although its object is switched off just below, so other
    // systems can reach it before the jar is active.
    refs->tipController = tipJar->AddComponent<TipController>();
    tipJar->SetActive(false);
    // Kept as a plain object: BuildGiftBoxes receives it further down, and GameManager gets the
    // same one at the end.
    auto* giftBoxSpawner = e.CreateObject("GiftBoxSpawnManager");
    giftBoxSpawner->SetActive(false);

    BuildCanvasLayer(e, *refs);
    BuildTutorialCanvas(e);
    BuildObjectiveLine(e, *refs);
    BuildPlayerAndInteraction(e, *refs);
    BuildStoreCanvas(e, *refs);
    BuildServicesTab(e, *refs);
    BuildLicenseCards(e, *refs);
    BuildDelivery(e, *refs);
    BuildBoxes(e, *refs);
    BuildRacks(e, *refs);
    BuildCustomers(e, *refs);
    BuildCheckout(e, *refs);
    BuildCashiers(e, *refs);
    BuildTipJar(e, *refs);
    BuildStorage(e, *refs);
    BuildStreet(e, *refs);
    BuildExpansions(e, *refs);
    BuildStoreInterior(e, *refs);
    BuildDayCycle(e, *refs);
    BuildSaleEvent(e, *refs);
    BuildGiftBoxes(e, *refs, giftBoxSpawner);
    BuildPickups(e, *refs);
    BuildAdServices(e);
    BuildTutorial(e, *refs);
    BuildLevelUpCanvas(e, *refs);
    BuildProgressionObjectives(e, *refs);
    BuildStoreAlerts(e, *refs);
    BuildSettings(e, *refs);
    BuildStoreName(e, *refs);
    BuildDayStartPopUps(e, *refs);
    BuildDebugPanel(e);
    BuildTakeToShop(e, *refs);
    // Placed after the builders so that the paths they made are there to be checked.
    ReportEmptyWaypointPaths(e);  // a walk along one would never end

    auto* game = Make<GameManager>(e, "GameManager");
    // The GameManager needs the object itself, because an inactive one is switched on through it.
    game->giftBoxSpawnManager = giftBoxSpawner;
    // Filled in by the builders above, so this block can't move ahead of them. Without a player
    // the three player fields keep their defaults.
    if (PlayerController* player = refs->PlayerController) {
        game->player = player->gameObject();
        game->playerController = player;
        // The field takes the camera's object, not the component, and is left alone when the
        // player has no camera.
        if (player->playerCam) game->playerCam = player->playerCam->gameObject();
    }
    // Nothing in this function puts a GameManager in the registry before this line, so a builder
    // that runs earlier can't rely on finding one there.
    refs->GameManager = game;
}

}  // namespace

// Call once per engine, before a scene is loaded by name. Besides the scenes it adds the snapshot
// sections and script commands, which belong to the engine and so stay available whichever scene
// is active.
void RegisterGameScenes(eng::Engine& engine) {
    engine.SetStaticsReset(ResetGameStatics);
    // The only scene registered without resetsStatics: loading it leaves the game's statics as
    // they are, while each of the others asks for the reset function given above.
    engine.RegisterScene(kSplashScene, BuildSplashScene);
    engine.RegisterScene(kGameplayScene, BuildGameplayScene, /*resetsStatics=*/true);
    // The harness builds the store and the player as the game does, so it starts from fresh statics too.
    engine.RegisterScene(kCharactersScene, BuildCharactersScene, /*resetsStatics=*/true);
    engine.RegisterScene(kAnimPreviewScene, BuildAnimPreviewScene, /*resetsStatics=*/true);
    engine.RegisterScene(kControlsScene, BuildControlsScene, /*resetsStatics=*/true);
    engine.RegisterScene(kDesignLabScene, BuildDesignLabScene, /*resetsStatics=*/true);
    AddGameSnapshotSections(engine);
    AddCharactersSnapshotSection(engine);
    AddStreetSnapshotSections(engine);
    AddPreviewSnapshotSection(engine);
    AddControlsSnapshotSection(engine);
    AddDesignLabSnapshotSection(engine);
    AddGameScriptCommands(engine);
    AddStoreNameScriptCommands(engine);
    AddStoreCanvasSnapshotSection(engine);
    AddStartupSections(engine);
    // The settings panel's contact buttons open their links.json addresses.
    SetContactLinkOpener([](const std::string& key) {
        if (auto* opener = eng::UrlOpener::Current()) opener->Open(LoadAppLinks().links.ByKey(key));
    });
}

// Returns a reference to a constant that lives as long as the program, so callers may keep it.
const std::string& FirstScene() { return kSplashScene; }

std::string SceneRunName(const std::string& scene) {
    if (scene == kSplashScene) return "splash";
    if (scene == kGameplayScene) return "gameplay";
    if (scene == kCharactersScene) return "characters";
    return scene;
}

void AddStartupSections(eng::Engine& engine) {
    // The snapshot and the command table are tested separately, so an engine with only one of
    // these modules still gets its share.
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) {
        // Wrapped in a lambda because AppSnapshot also needs the run name, which is worked out
        // from the active scene each time a snapshot is taken.
        snapshot->AddSection("app", [](eng::Engine& e) { return AppSnapshot(e, SceneRunName(e.activeScene())); });
        snapshot->AddSection("remote", RemoteSnapshot);
        snapshot->AddSection("internet", InternetSnapshot);
    }
    // CheckInternetArgs is the command's argument check and the lambda its action. The action
    // reports success whatever the arguments did.
    if (auto* table = engine.GetModule<eng::ScriptCommands>())
        table->Add({"internet", "internet off|on", CheckInternetArgs,
                    [](eng::Engine& e, eng::PlayDriver&, const std::string& args) {
                        ApplyInternetArgs(e, args);
                        return eng::ScriptStepResult{};
                    }});
}

// The match is exact and case-sensitive: "controls" gives "Controls", but "Controls" itself is
// unknown here and gives "". Callers must test for the empty result before loading.
std::string SceneByRunName(const std::string& name) {
    if (name == "splash") return kSplashScene;
    if (name == "gameplay") return kGameplayScene;
    if (name == "characters") return kCharactersScene;
    if (name == "anim-preview") return kAnimPreviewScene;
    if (name == "controls") return kControlsScene;
    if (name == "design-lab") return kDesignLabScene;
    return {};
}

// Written out by hand, so a name added to SceneByRunName has to be added here too.
std::string RunSceneNames() { return "splash, gameplay, characters, anim-preview, controls, design-lab"; }

}  // namespace garmora
