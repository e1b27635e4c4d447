// Gameplay start-up: the run-time flags, the wake-up order, the registry and scene singletons,
// GameManager's start and remote checks, text wrapping, and the headless runner's first run.
#include <gtest/gtest.h>

#include <fstream>

#include <cstdio>
#include <string>

#include "engine/core/Singleton.h"
#include "engine/persist/Preferences.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/GameManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/delivery/DeliveryController.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/CatalogueCards.h"
#include "player_stock/store/StoreUIManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/AppOpenAdLauncher.h"
#include "store_operation/tipjar/TipController.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// The whole check runs once for each tutorial state, because the value ResetAll gives tutAdLimit
// depends on it. Each pass opens its own game, so the preferences of the first pass do not reach
// the second.
TEST(ResetAll, ClearsTheRunTimeFlagsAndKeepsTheLongLivedOnes) {
    for (int tutorialCompleted : {0, 1}) {
        GameplayGame game;
        game.Open();
        PrefsManager::setTutorialCompleted(tutorialCompleted);
        // Stored as 1 so that the 0 read from the file at the end shows a write by the reset.
        PrefsManager::setSavedCashierInstantiated(1);
        // The list holds addresses, so the loop raises the real statics. Both the flags that must
        // fall and those that must stay start as true; a flag that was already false would prove
        // nothing.
        for (bool* f : {&GameConstants::isTutorial, &GameConstants::isLicenseTutorial, &GameConstants::tutAdLimit,
                        &GameConstants::tutCloseOpenBtnLimit, &GameConstants::isDayActive, &GameConstants::isDayEnded,
                        &GameConstants::isCheckOutEmpty, &GameConstants::isQueueAdvancing,
                        &GameConstants::isCashierAtCounter, &GameConstants::allProductsSpawned,
                        &GameConstants::playerAtCounter, &GameConstants::instantDeliveryRewarded,
                        &GameConstants::deliveryRewardedInProgress, &GameConstants::processingSavedDeliveries,
                        &GameConstants::isBlackFridayActive, &GameConstants::isTipJarFullPanelShownOnce,
                        &GameConstants::productsAvailable, &GameConstants::rackWaitingIndexNegated,
                        &GameConstants::isObjectiveActive, &GameConstants::permissionScheduled,
                        &GameConstants::isGameUpdated, &GameConstants::isConsentShown,
                        &GameConstants::isComingFromSplash})
            *f = true;
        GameConstants::noOfCustomersAtCheckout = 4;
        GameConstants::maxQtyPerProductInCart = 10;

        GameConstants::ResetAll();

        // These are copies taken after the call. tutAdLimit is missing here since its result is
        // not fixed; it has its own check below.
        for (bool f : {GameConstants::isTutorial, GameConstants::isLicenseTutorial, GameConstants::tutCloseOpenBtnLimit,
                       GameConstants::isDayActive, GameConstants::isDayEnded, GameConstants::isCheckOutEmpty,
                       GameConstants::isQueueAdvancing, GameConstants::isCashierAtCounter,
                       GameConstants::allProductsSpawned, GameConstants::playerAtCounter,
                       GameConstants::instantDeliveryRewarded, GameConstants::deliveryRewardedInProgress,
                       GameConstants::processingSavedDeliveries, GameConstants::isBlackFridayActive,
                       GameConstants::isTipJarFullPanelShownOnce, GameConstants::productsAvailable})
            EXPECT_FALSE(f);
        EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 0);
        // The flag was true before the call in both passes. With tutorialCompleted 0 it must still
        // be true, with 1 it must have been cleared.
        EXPECT_EQ(GameConstants::tutAdLimit, tutorialCompleted == 0);  // held while the tutorial runs
        // These outlive a reset. A new static flag belongs in the raising loop above and in one of
        // the two checking lists, according to whether ResetAll clears it.
        for (bool f : {GameConstants::rackWaitingIndexNegated, GameConstants::isObjectiveActive,
                       GameConstants::permissionScheduled, GameConstants::isGameUpdated,
                       GameConstants::isConsentShown, GameConstants::isComingFromSplash})
            EXPECT_TRUE(f);
        EXPECT_EQ(GameConstants::maxQtyPerProductInCart, 10);
        // Without the flush, the second Preferences object could read the file before the reset
        // value reached it. The default of -1 separates a missing key from a stored 0.
        ASSERT_TRUE(eng::Prefs().Flush());  // read beside the running game's store
        eng::Preferences stored(game.File("prefs.sqlite"));
        EXPECT_EQ(stored.GetInt("savedCashierInst", -1), 0);
    }
}

// The steps build on each other. Setting the in-progress flag has no effect while
// instantDeliveryRewarded is false, takes hold once that is true, and the reset at the end must
// drop both flags.
TEST(ResetAll, DeliveryRewardFlags) {
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    GameConstants::SetDeliveryRewardedInProgressStatus();
    EXPECT_FALSE(GameConstants::deliveryRewardedInProgress);
    GameConstants::instantDeliveryRewarded = true;
    GameConstants::SetDeliveryRewardedInProgressStatus();
    EXPECT_TRUE(GameConstants::deliveryRewardedInProgress);
    GameConstants::ResetDeliveryRewardedInProgressStatus();
    EXPECT_FALSE(GameConstants::instantDeliveryRewarded || GameConstants::deliveryRewardedInProgress);
}

// The two ad components are created before the gameplay scene and stepped once, so they are
// already running when the scene loads. The flag is raised after that step and before the load,
// and the gameplay start has to use it up: it passes the skip to the launcher and lowers the flag.
TEST(GameplayStart, ComingFromTheSplashSkipsTheNextAppOpenAdAndShowsTheBanner) {
    GameplayGame game;
    auto& e = game.Open();
    auto* ads = e.CreateObject("AdsManager")->AddComponent<AdsManager>();
    auto* launcher = e.CreateObject("AppOpenAdLauncher")->AddComponent<AppOpenAdLauncher>();
    e.Step(1.f / 60.f);
    GameConstants::isComingFromSplash = true;  // as the loading screen leaves it
    e.LoadScene(kGameplayScene);
    e.Step(1.f / 60.f);
    EXPECT_TRUE(launcher->cancelNextAppOpen);
    EXPECT_FALSE(GameConstants::isComingFromSplash);
    EXPECT_TRUE(AdsManager::isBannerAdPresent);
    EXPECT_TRUE(GameConstants::tutAdLimit);  // the tutorial is not completed

    // A reload within the same run does not skip again.
    launcher->cancelNextAppOpen = false;
    // cancelNextAppOpen was lowered by hand just above, so finding it true after this load would
    // mean a second skip. isComingFromSplash is already false by now, which is why none happens.
    e.LoadScene(kGameplayScene);
    e.Step(1.f / 60.f);
    EXPECT_FALSE(launcher->cancelNextAppOpen);
    EXPECT_EQ(AdsManager::Instance(), ads) << "the orchestrator made before the scene is kept";
}

// Covers two ways the registry could go wrong: a duplicate taking over while the first is alive,
// and a pointer to a destroyed scene surviving a reload.
TEST(GameplayStart, RegistryPointsAtTheLoadedSceneAndASecondOneIsIgnored) {
    GameplayGame game;
    auto& e = game.Boot();
    ReferenceManager* first = ReferenceManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->PrefsManager, nullptr);
    // The step after this gives the duplicate a frame to wake up; the registry must still return
    // the first one afterwards.
    e.CreateObject("Second")->AddComponent<ReferenceManager>();
    e.Step(1.f / 60.f);
    EXPECT_EQ(ReferenceManager::Instance(), first);
    // Weak handles: the new scene's objects may take the freed objects' addresses.
    eng::Ref<ReferenceManager> firstRef = first;
    eng::Ref<SaveData> store = SaveData::Instance();
    ASSERT_TRUE(store);

    e.LoadScene(kGameplayScene);
    e.Step(1.f / 60.f);
    // The handles turn false once their objects are destroyed, which shows that the reload really
    // removed the old registry and store.
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(store);
    ASSERT_NE(ReferenceManager::Instance(), nullptr);
    // A plain non-null pointer could still be a stale one. Wrapping it in a weak handle tests that
    // the object behind it is alive.
    EXPECT_TRUE(eng::Ref<ReferenceManager>(ReferenceManager::Instance()));
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_TRUE(eng::Ref<SaveData>(SaveData::Instance()));
}

// A lookup that finds nothing must not be remembered. Instance is asked twice while the object is
// inactive, and the third call, after activation, has to search again and find the component.
TEST(GameplayStart, SceneSingletonFindsAnObjectOnceItIsActive) {
    GameplayGame game;
    auto& e = game.Open();
    auto* go = e.CreateObject("Store");
    // Switched off before the component is added, so that SaveData does not start its life on an
    // active object.
    go->SetActive(false);
    auto* store = go->AddComponent<SaveData>();
    EXPECT_EQ(SaveData::Instance(), nullptr);
    EXPECT_EQ(SaveData::Instance(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(SaveData::Instance(), store);
}

// State a first gameplay scene leaves in the process: every static event has an outside
// listener, flags of both kinds are raised, remote switches and the cashier key are changed.
void DirtyTheStatics(const void* outsider) {
    // The address serves purely as the subscriber's identity and the callbacks are empty.
    // StillListens asks with the same address, so the caller's variable has to outlive both calls.
    UICanvases::onHudGroupTurningOff.Subscribe(outsider, [] {});
    UICanvases::onHudGroupTurnedOn.Subscribe(outsider, [] {});
    BackendCall::onRemoteValuedFetched.Subscribe(outsider, [] {});
    DeliveryController::OnUseEnergyTutorialDone.Subscribe(outsider, [] {});
    StoreUIManager::onBuyClicked.Subscribe(outsider, [](const CartList&) {});
    StoreUIManager::onCartCleared.Subscribe(outsider, [] {});
    PlayerController::onPlayerBoxUpdated.Subscribe(outsider, [] {});
    ProductCard::onBoughtableAddedInCart.Subscribe(outsider, [] {});
    // These three belong to the scene and must be cleared by a reload as well as by a new game.
    GameConstants::isTutorial = GameConstants::isDayActive = GameConstants::playerAtCounter = true;
    GameConstants::noOfCustomersAtCheckout = 3;
    // Not cleared by ResetAll itself: a reload keeps isObjectiveActive and tutAdLimit, and a new
    // game in the process has to start them afresh.
    GameConstants::isObjectiveActive = GameConstants::isGameUpdated = GameConstants::tutAdLimit = true;
    GameConstants::maxQtyPerProductInCart = 99;
    // The added digit makes the key differ from the plain "cashierNameIndex" that a new game must
    // restore.
    GameConstants::cashierNameIdPref = "cashierNameIndex4";
    // Both differ from the starting values of true and 30, so a test can tell restored values from
    // kept ones.
    BackendCall::isSpawnGiftBox = false;
    BackendCall::giftBoxSpawnDelay = 5;
}

// True if even one of the eight events still holds the listener, so a single EXPECT_FALSE covers
// them all. An event added to DirtyTheStatics needs a line here too, or its clearing goes
// unchecked.
bool StillListens(const void* outsider) {
    return UICanvases::onHudGroupTurningOff.HasSubscriber(outsider) ||
           UICanvases::onHudGroupTurnedOn.HasSubscriber(outsider) ||
           BackendCall::onRemoteValuedFetched.HasSubscriber(outsider) ||
           DeliveryController::OnUseEnergyTutorialDone.HasSubscriber(outsider) ||
           StoreUIManager::onBuyClicked.HasSubscriber(outsider) || StoreUIManager::onCartCleared.HasSubscriber(outsider) ||
           PlayerController::onPlayerBoxUpdated.HasSubscriber(outsider) ||
           ProductCard::onBoughtableAddedInCart.HasSubscriber(outsider);
}

// The inner block destroys the first game before the second is made, so the two do not overlap.
// What the second one could inherit is then limited to the process-wide statics, which were
// changed just before the block ended.
TEST(GameStatics, ASecondGameInTheSameProcessStartsClean) {
    int outsider = 0;
    eng::Ref<UICanvases> firstCanvases;
    {
        GameplayGame first;
        first.Boot();
        firstCanvases = UICanvases::Instance();
        DirtyTheStatics(&outsider);
    }
    // The handle is taken before the first game ends; if it were still alive here, the old scene
    // would have outlived its game.
    EXPECT_FALSE(firstCanvases);
    GameplayGame second;
    second.Boot();
    EXPECT_FALSE(StillListens(&outsider));
    ASSERT_NE(UICanvases::Instance(), nullptr);
    // The new game's own (it may sit where the first one's was).
    EXPECT_TRUE(eng::Ref<UICanvases>(UICanvases::Instance()));
    EXPECT_FALSE(GameConstants::isTutorial || GameConstants::isDayActive || GameConstants::playerAtCounter);
    EXPECT_EQ(GameConstants::noOfCustomersAtCheckout, 0);
    EXPECT_FALSE(GameConstants::isObjectiveActive || GameConstants::isGameUpdated);
    EXPECT_TRUE(GameConstants::tutAdLimit) << "set again by the new game's ad orchestrator: no tutorial done";
    EXPECT_EQ(GameConstants::maxQtyPerProductInCart, 0);  // until the store computer first opens
    EXPECT_EQ(GameConstants::cashierNameIdPref, "cashierNameIndex");
    EXPECT_TRUE(BackendCall::isSpawnGiftBox);
    EXPECT_EQ(BackendCall::giftBoxSpawnDelay, 30);
    // The remote switch is back to true, yet the spawner stays off, since this game has no
    // completed tutorial.
    EXPECT_FALSE(ReferenceManager::Instance()->GameManager->giftBoxSpawnManager->activeSelf());
}

// The counterpart of the test above: one game that reloads its scene instead of two games.
// Listeners and scene flags must go in both cases, but the remote switches keep their changed
// values here, because they belong to the run and not to the scene.
TEST(GameStatics, AReloadClearsEventsAndSceneFlagsAndKeepsWhatOutlivesTheScene) {
    int outsider = 0;
    GameplayGame game;
    auto& e = game.Boot();
    DirtyTheStatics(&outsider);
    e.LoadScene(kGameplayScene);
    e.Step(1.f / 60.f);
    EXPECT_FALSE(StillListens(&outsider));
    EXPECT_FALSE(GameConstants::isTutorial || GameConstants::isDayActive || GameConstants::playerAtCounter);
    // Left alone across a reload of the gameplay scene, as ResetAll leaves them (isGameUpdated is
    // worked out again at every wake, and the first start wrote the key that settles it).
    EXPECT_TRUE(GameConstants::isObjectiveActive && GameConstants::tutAdLimit);
    EXPECT_FALSE(GameConstants::isGameUpdated);
    // Still the values set by DirtyTheStatics. Falling back to true and 30 would lose fetched
    // remote settings at a scene change.
    EXPECT_FALSE(BackendCall::isSpawnGiftBox);
    EXPECT_EQ(BackendCall::giftBoxSpawnDelay, 5);
}

// The first two fields are the inputs, the last is the spawner state expected from them.
struct GiftBoxCase {
    int tutorialCompleted;
    bool remote;
    bool active;
};

// Each input is missing once while the other is present, and the third case has both. For example
// {1, false, false} has the tutorial done but the switch off, so the spawner must stay inactive.
TEST(GameplayStart, GiftBoxSpawnerNeedsTheTutorialDoneAndTheRemoteSwitch) {
    for (const GiftBoxCase c : {GiftBoxCase{0, true, false}, GiftBoxCase{1, false, false}, GiftBoxCase{1, true, true}}) {
        GameplayGame game;
        game.Open();
        // Both inputs are set after Open and before the scene loads, because the gameplay start
        // reads them to decide on the spawner.
        PrefsManager::setTutorialCompleted(c.tutorialCompleted);
        BackendCall::isSpawnGiftBox = c.remote;
        game.engine().LoadScene(kGameplayScene);
        game.engine().Step(1.f / 60.f);
        auto* spawner = ReferenceManager::Instance()->GameManager->giftBoxSpawnManager;
        EXPECT_EQ(spawner->activeSelf(), c.active) << c.tutorialCompleted << c.remote;
    }
}

// Both objects begin switched off: the boot leaves the tutorial undone, which holds back the
// spawner. After that the test changes the stored values and raises the event by hand, as an
// arriving fetch would.
TEST(GameplayStart, RemoteValuesSwitchOnTheGiftBoxesAndTheTipJarButNeverOff) {
    GameplayGame game;
    auto& e = game.Boot();
    auto* refs = ReferenceManager::Instance();
    auto* spawner = refs->GameManager->giftBoxSpawnManager;
    auto* tipJar = refs->tipController->gameObject();
    EXPECT_FALSE(tipJar->activeSelf());
    PrefsManager::setTutorialCompleted(1);
    BackendCall::isSpawnGiftBox = true;
    PrefsManager::setIsShowTipBox(1);
    // Changing the values alone does not touch the scene; GameManager looks at them again when
    // this event is raised.
    BackendCall::onRemoteValuedFetched.Invoke();
    EXPECT_TRUE(spawner->activeSelf());
    EXPECT_TRUE(tipJar->activeSelf());
    PrefsManager::setIsShowTipBox(0);
    BackendCall::isSpawnGiftBox = false;
    // The second fetch carries both switches off. The objects stay on, so a late remote change
    // does not take away what the player already sees.
    BackendCall::onRemoteValuedFetched.Invoke();
    EXPECT_TRUE(spawner->activeSelf());
    EXPECT_TRUE(tipJar->activeSelf());

    // A disabled GameManager no longer listens.
    refs->GameManager->setEnabled(false);
    // The manager's own pointer is its subscriber key, so this asks whether the subscription
    // itself is gone, which is stricter than seeing that a callback did nothing.
    EXPECT_FALSE(BackendCall::onRemoteValuedFetched.HasSubscriber(refs->GameManager));
    (void)e;
}

// The totals include the starting amounts of a new game: 500 cash plus 5000 gives 5500, and 20
// energy plus 500 gives 520.
TEST(GameplayStart, TestButtonsGiveCashEnergyAndALevel) {
    GameplayGame game;
    game.Boot();
    auto* gm = ReferenceManager::Instance()->GameManager;
    gm->GiveTestingCash();
    gm->GiveTestingEnergy();
    EXPECT_EQ(PrefsManager::playerCash(), 5500.f);
    EXPECT_EQ(PrefsManager::energy(), 520);
    // A non-zero XP is needed to see that gaining a level sets it back to 0.
    PrefsManager::setPlayerXP(3);
    gm->GiveTestingShopLvl();
    EXPECT_EQ(PrefsManager::shopLevel(), 2);
    EXPECT_EQ(PrefsManager::playerXP(), 0);
    EXPECT_EQ(PrefsManager::customersToLevelUp(), 10);
}

// With a limit of 11, "Summer Dress" has 12 characters and is broken, while "Dress Blue" has 10
// and stays on one line. A limit of zero or below turns wrapping off, and double spaces survive.
// "Sweatshirt" has 10 letters and at a limit of 10 gets a break before it, so the result opens
// with an empty line.
TEST(WrapText, BreaksAtSpacesWithinTheLineLength) {
    struct Case {
        const char* input;
        int max;
        const char* out;
    };
    for (const Case& c : {Case{"Summer Dress Blue", 11, "Summer\nDress Blue"}, Case{"Summer Dress Blue", 0, "Summer Dress Blue"},
                          Case{"Summer Dress Blue", -2, "Summer Dress Blue"}, Case{"", 5, ""},
                          Case{"Sweatshirt A", 10, "\nSweatshirt\nA"}, Case{"a  b", 10, "a  b"},
                          Case{"one two three", 100, "one two three"}})
        EXPECT_EQ(GameManager::WrapText(c.input, c.max), c.out) << c.input << " / " << c.max;
}

// Runs the built program as a separate process, so the statics of this test process cannot
// influence it. The results are read from the files it leaves in the temporary directory.
TEST(HeadlessRunner, AFirstRunLeavesTheFirstRunPreferencesAndOnlyTheSeededStarterUnit) {
    testsupport::TempDir dir;
    std::FILE* f = std::fopen((dir.path() / "FurnitureSaveData.json").c_str(), "w");
    // An existing save with no furniture in it, so whatever the file lists afterwards was written
    // by the run.
    std::fputs("{}", f);
    std::fclose(f);
    const std::string cmd =
        std::string(GARMORA_BINARY) + " --headless --frames 60 --data-dir " + dir.path().string() + " 2>&1";
    // A failed run ends the test here, as the files below would then say nothing useful.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // Opened after the process has exited, so its writes are finished. Each read uses -1 as
    // default, a value none of the checks accepts, so a missing key fails.
    eng::Preferences stored(dir.path() / "prefs.sqlite");
    EXPECT_EQ(stored.GetFloat("playerCash", -1), 500.f);
    EXPECT_EQ(stored.GetInt("energy", -1), 20);
    EXPECT_EQ(stored.GetInt("shopLevel", -1), 1);
    EXPECT_EQ(stored.GetInt("isPrefsDataDeleted", -1), 0);
    EXPECT_EQ(stored.GetInt("productLicenses0", -1), 1);
    std::ifstream in(dir.path() / "FurnitureSaveData.json", std::ios::binary);
    const std::string furniture((std::istreambuf_iterator<char>(in)), {});
    // The prefix fixes the list's name and the first entry's key of 1, and leaves the entry's
    // other fields free to change.
    EXPECT_TRUE(furniture.starts_with(R"({"furnitureDataList":[{"key":1,)")) << furniture;
}

}  // namespace
}  // namespace garmora
