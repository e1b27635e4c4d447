// Cashiers: the hire cost in whole cents, the shift clock and its text, the content check, the
// names a template takes in turn, the set-up at a day start (restore, a batch of job seekers, the
// rewarded cashier or nothing), hiring from the panel, press-and-hold, the shift's end, the
// re-hire offer, the animator's walking styles and the markers over cashiers and at the rewarded
// spot; with a regression for each mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/persist/Preferences.h"
#include "engine/render/Particles.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/ContinuousButtonHandler.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierAnimatorController.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierInteractable.h"
#include "store_operation/cashiers/CashierMarkers.h"
#include "store_operation/cashiers/CashierNumbers.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/cashiers/CashierSettings.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/cashiers/CashiersSnapshot.h"
#include "store_operation/cashiers/RewardedCashierManager.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// ---- sums and texts

TEST(CashierCost, EnergyFallsByTenthsOfTheRangeInWholeCents) {
    struct Case {
        float pay, demand;
        int energy;
    };
    // The range runs 100 either side of the demand, 680 to 880 here, and a tenth of it is 20. Each
    // tenth begun takes one energy from 10: 681 is 1 into the range, so 9; 780 is five whole
    // tenths, so 5; 780.01 begins the sixth, so 4. A pay below the range stays at 10, and above
    // 860 the energy is 0.
    const Case cases[] = {{680.f, 780.f, 10}, {681.f, 780.f, 9},    {780.f, 780.f, 5}, {780.01f, 780.f, 4},
                          {860.f, 780.f, 1},  {860.01f, 780.f, 0},  {871.f, 780.f, 0}, {880.f, 780.f, 0},
                          {156.04f, 156.04f, 5}, {679.f, 780.f, 10}};
    for (const Case& c : cases) {
        const CashierCost cost = CashierHireCost(c.pay, c.demand, 100.f);
        EXPECT_EQ(cost.energy, c.energy) << c.pay;
        EXPECT_EQ(cost.cashCents, eng::RoundToWholeCents(c.pay)) << c.pay;
    }
}

TEST(CashierCost, EveryDemandCostsFiveAtItself) {
    // Most cent amounts have no exact float, and an error just above the middle would begin the
    // sixth tenth and give 4. The sweep from 101.00 to just under 1000.00 in steps of 7 cents
    // covers many such amounts.
    for (int cents = 10100; cents < 100000; cents += 7) {
        const float demand = static_cast<float>(cents) / 100.f;
        ASSERT_EQ(CashierHireCost(demand, demand, 100.f).energy, 5) << demand;
    }
}

TEST(CashierTexts, ShiftAndPrice) {
    // The fraction of an hour becomes minutes, cut and not rounded: 0.99 hours is 59.4 minutes and
    // reads 00:59. The 0.001 on top of 12 and 6 hours is 0.06 of a minute and does not show.
    // Negative time reads as zero.
    const std::pair<float, const char*> shifts[] = {{3.5f, "03:30"}, {0.99f, "00:59"}, {12.001f, "12:00"},
                                                    {0.f, "00:00"},  {-2.f, "00:00"},  {6.001f, "06:00"}};
    for (const auto& [hours, text] : shifts) EXPECT_EQ(CashierShiftText(hours), text) << hours;
    // A whole price drops its decimals; any cents bring both digits back.
    EXPECT_EQ(CashierPriceText(780.f), "780");
    EXPECT_EQ(CashierPriceText(780.37f), "780.37");
}

// ---- the content

TEST(CashierContent, TheShippedFilesAreWhole) { EXPECT_EQ(CashierContentErrors(eng::AssetsDir()), std::vector<std::string>{}); }

// The lowest pay offered is the demand less the range factor, so a demand of 80 with a factor of
// 100 would go down to -20. The load has to report this by its place in the list, and 780 must
// pass.
TEST(CashierContent, APayNotAboveTheRangeFactorStopsTheStart) {
    const std::string text = R"({"cashierPayRangeFactor": 100, "demandPays": [80, 780],
        "rewarded": {"female": "F", "male": "M"}})";
    const CashierSettingsLoad load = ParseCashierSettings(text, kCashierSettingsName, 2, {"F", "M"});
    EXPECT_EQ(load.errors,
              std::vector<std::string>{"cashiers/cashiers.json: /demandPays/0: 80 is not above the pay range factor 100"});
    // The same text read for three cashier templates: two pays are too few. Just the first error
    // is compared, since the pay of 80 is still wrong in this text.
    const CashierSettingsLoad few = ParseCashierSettings(text, kCashierSettingsName, 3, {"F", "M"});
    ASSERT_FALSE(few.errors.empty());
    EXPECT_EQ(few.errors[0], "cashiers/cashiers.json: /demandPays: must list one pay for each of the 3 cashier templates or more");
}

// The shipped store layout as JSON, and the place of its object NAME.
eng::json::Json ShippedStore() {
    std::ifstream in(eng::AssetsDir() / "layout" / "store.json");
    std::stringstream text;
    text << in.rdbuf();
    return eng::json::Json::parse(text.str());
}
std::size_t ObjectAt(const eng::json::Json& doc, const std::string& name) {
    for (std::size_t i = 0; i < doc["objects"].size(); ++i)
        if (doc["objects"][i]["name"] == name) return i;
    // A name that is not found also gives 0, the same as the first object, so callers have to pass
    // a name that the layout holds.
    return 0;
}

TEST(CashierContent, TheCashiersPlacesAreCheckedInTheStoreLayout) {
    using Json = eng::json::Json;
    struct Case {
        const char* what;
        const char* object;
        const char* key;
        Json value;
        std::string error;  // after "layout/store.json: objects[N]"
    };
    // Each case changes one key of one object in the shipped layout and expects exactly one error.
    // The object's number is looked up by name, so adding objects to the layout does not break the
    // expected texts.
    const Case cases[] = {
        {"spawn points out of order", "CashierSpawn1", "spawnPosIndex", 0,
         ".spawnPosIndex: must be 1 (the cashierSpawns are numbered in file order)"},
        {"the rewarded spot among them", "RewardedCashierSpot", "spawnPosIndex", 1,
         ".spawnPosIndex: must be 2 (after the cashierSpawns' numbers)"},
        {"a path with no points", "CashierSpawn0", "leaveFromShopCounter", "Nowhere",
         ".leaveFromShopCounter: no customerPathPoint on path \"Nowhere\""},
        {"a path on another kind", "CashierFrontDir", "walkToCounter", "CashierToCounter0",
         ".walkToCounter: only a cashierSpawn or the rewardedCashierSpot has \"walkToCounter\""},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so one case's change does not reach the next.
        Json doc = ShippedStore();
        const std::size_t at = ObjectAt(doc, c.object);
        // Assigning by key replaces the value or adds the key if the object has none, which is how
        // a walkToCounter can be put on CashierFrontDir.
        doc["objects"][at][c.key] = c.value;
        const StoreLayoutLoad load = ParseStoreLayout(doc.dump(), "layout/store.json");
        EXPECT_EQ(load.errors, std::vector<std::string>{"layout/store.json: objects[" + std::to_string(at) + "]" + c.error})
            << c.what;
    }
    // A store without the way a job seeker faces does not start.
    testsupport::TempDir dir;
    // The other content files are copied unchanged, so the errors found can come only from the
    // edited layout.
    for (const char* f : {"cashiers/cashiers.json", "characters/characters.json"}) {
        std::filesystem::create_directories((dir.path() / f).parent_path());
        std::filesystem::copy_file(eng::AssetsDir() / f, dir.path() / f);
    }
    Json doc = ShippedStore();
    doc["objects"].erase(ObjectAt(doc, "CashierFrontDir"));
    std::filesystem::create_directories(dir.path() / "layout");
    // The stream is a temporary: it closes at the end of this statement, so the file is fully
    // written before the check reads it.
    std::ofstream(dir.path() / "layout" / "store.json") << doc.dump();
    // One removed object gives two errors, because the big store and the small store are each
    // checked for it.
    EXPECT_EQ(CashierContentErrors(dir.path()),
              (std::vector<std::string>{"layout/store.json: objects: needs one cashierFrontDir of the big store",
                                        "layout/store.json: objects: needs one cashierFrontDir of the small store"}));
}

// ---- in the gameplay scene

struct Pref {
    std::string key;
    // Holds whole and fractional values alike; Boot picks the stored type by the key.
    double value;
};

// The tests boot the gameplay scene from stored prefs, step the engine by game time, and read the
// result through the cashiers' snapshot, the prefs or the controllers themselves. Boot can be
// called again within a test and starts a fresh game for the next case.
class Cashiers : public ::testing::Test {
protected:
    eng::Engine& Boot(const std::vector<Pref>& prefs, const std::string& name = "Ana") {
        eng::Engine& e = game_.Open();
        // Set before the test's own prefs, so a test can override either of them.
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("LicenseTutPref", 1);
        for (const Pref& p : prefs) {
            // These three are stored as floats and the rest as ints. A new fractional pref has to
            // be added here, or its value is cut: 5.5 would be stored as 5.
            if (p.key == GameConstants::cashierRemTimePref || p.key == GameConstants::cashierCostCashPref ||
                p.key == GameConstants::playerCashPref)
                eng::Prefs().SetFloat(p.key, static_cast<float>(p.value));
            else
                eng::Prefs().SetInt(p.key, static_cast<int>(p.value));
        }
        eng::Prefs().SetString(GameConstants::hiredCashierNamePref, name);
        eng::Prefs().Save();
        // A fixed seed before the scene loads makes the random choices the same on each run.
        e.random().Seed(5);
        e.LoadScene(kGameplayScene);
        // One frame runs before the test gets the engine, so a restored cashier is already in
        // place when Boot returns.
        e.Step(1.f / 60.f);
        return e;
    }
    nlohmann::json State() { return CashiersSnapshot(); }
    CashierManager* Manager() { return ReferenceManager::Instance()->CashierManager; }
    UICanvases* Ui() { return ReferenceManager::Instance()->UICanvases; }
    // The first job seeker waiting to be hired.
    CashierController* ReadySeeker() {
        // Refs whose controller is gone give null and are passed over. The step check leaves out
        // seekers still walking in or already leaving.
        for (const auto& ref : Manager()->cashiersPoolManager->allCashierControllers)
            if (CashierController* c = ref.Get(); c && c->step == CashierController::Step::Ready) return c;
        return nullptr;
    }
    CashierHireCanvas* OpenPanel(CashierController* c) {
        // Goes through the same click handler as the player's hire button, then waits for the
        // panel to open. The canvas is returned whether or not it opened, so tests that depend on
        // that check IsOpen.
        c->cashierInteractable->GetComponent<CashierInteractable>()->OnHireCashierClicked();
        game_.engine().StepSeconds(0.6f);
        return Ui()->cashierHireCanvas;
    }
    GameplayGame game_;
};

TEST_F(Cashiers, TwoJobSeekersComeAndWaitWithTheLicence) {
    eng::Engine& e = Boot({{"cashierLicense", 1}});
    // Long enough for both seekers to walk in and reach the ready step; other tests here wait as
    // long before they look for a ready one.
    e.StepSeconds(25.f);
    const nlohmann::json s = State();
    EXPECT_EQ(s["state"], "open");
    ASSERT_EQ(s["seekers"].size(), 2u);
    for (const auto& seeker : s["seekers"]) EXPECT_EQ(seeker["step"], "ready");
    EXPECT_TRUE(s["hired"].is_null());
}

TEST_F(Cashiers, SetUpAtTheDayStartByLicenceHireRewardAndGate) {
    struct Case {
        const char* what;
        int licence, hired, onRewarded, rewardedOn, gate, level;
        bool restored, seekers, rewarded;
    };
    // The numbers are licence, hired, onRewarded, rewardedOn, gate and level; the flags are what
    // must be there afterwards. The rewarded offer needs its switch on and the level at its gate:
    // level 3 passes a gate of 2 but not one of 5.
    const Case cases[] = {
        {"locked, nothing hired", 0, 0, 0, 0, 0, 1, false, false, false},
        {"open for hire", 1, 0, 0, 0, 0, 1, false, true, false},
        {"hired with cash", 1, 1, 0, 0, 0, 1, true, false, false},
        {"rewarded offer above its gate", 0, 0, 0, 1, 2, 3, false, false, true},
        {"rewarded offer below its gate", 0, 0, 0, 1, 5, 3, false, false, false},
        {"rewarded offer switched off", 0, 0, 0, 0, 2, 3, false, false, false},
        // A rewarded hire comes back without the licence, also behind a raised gate.
        {"rewarded hire behind the gate", 0, 1, 1, 1, 9, 3, true, false, false},
        {"licence and the rewarded offer", 1, 0, 0, 1, 2, 3, false, true, true},
    };
    for (const Case& c : cases) {
        // Each case writes the whole set of prefs, zeros included, so its outcome does not hang on
        // what an earlier case stored.
        eng::Engine& e = Boot({{"cashierLicense", c.licence},
                               {GameConstants::cashierHiredPref, c.hired},
                               {GameConstants::cashierHiredOnRewardedPref, c.onRewarded},
                               {GameConstants::isRewardedCashierONPref, c.rewardedOn},
                               {GameConstants::rewardedCashierShopLevelPref, c.gate},
                               {"shopLevel", c.level},
                               {GameConstants::cashierRemTimePref, 5.5}});
        // Time enough for the seekers and the rewarded cashier to appear. A shift uses 0.2 hours a
        // second, at most 1.6 hours here, so a restored cashier with 5.5 hours is still at work.
        e.StepSeconds(8.f);
        const nlohmann::json s = State();
        EXPECT_EQ(!s["hired"].is_null(), c.restored) << c.what;
        EXPECT_EQ(!s["seekers"].empty(), c.seekers) << c.what;
        EXPECT_EQ(!s["rewarded"].is_null(), c.rewarded) << c.what;
    }
}

TEST_F(Cashiers, TheHiredCashierIsRestoredOnceAtTheCounterWithItsShift) {
    eng::Engine& e = Boot({{"cashierLicense", 1},
                           {GameConstants::cashierHiredPref, 1},
                           {GameConstants::cashierHiredIdPref, 1},
                           {GameConstants::cashierRemTimePref, 5.5},
                           {GameConstants::cashierSpawnPosIdPref, 2}});
    const nlohmann::json s = State();
    ASSERT_FALSE(s["hired"].is_null());
    EXPECT_EQ(s["hired"]["index"], 1);
    EXPECT_EQ(s["hired"]["name"], "Ana");
    EXPECT_EQ(s["hired"]["atCounter"], true);
    EXPECT_NEAR(s["hired"]["hoursLeft"].get<double>(), 5.5 - 0.2 / 60, 0.001);  // one frame's step at once
    // One frame takes 0.2 / 60 = 0.0033 hours, which leaves 5.4967: 5 hours and 29.8 minutes, cut
    // to 29.
    EXPECT_EQ(s["hired"]["timer"], "05:29");
    EXPECT_EQ(PrefsManager::cashierSpawnPosId(), 0);  // the rewarded point read as the first one
    // A new day does not make a second one.
    Manager()->InitializeCashiers();
    e.StepSeconds(6.f);
    // Counts the controllers themselves, not the snapshot, which has room for just one hired
    // cashier. Objects about to be destroyed are left out, since they are on their way out of the
    // scene.
    int hired = 0;
    for (CashierController* c : e.FindObjectsOfType<CashierController>(true))
        hired += c->isSavedCashier && !c->gameObject()->destroyPending() ? 1 : 0;
    EXPECT_EQ(hired, 1);
    EXPECT_TRUE(State()["seekers"].empty());
}

TEST_F(Cashiers, StoredIdsOutsideTheListsFallBackToTheFirst) {
    Boot({{GameConstants::cashierHiredPref, 1},
          {GameConstants::cashierHiredIdPref, 7},
          {GameConstants::cashierSpawnPosIdPref, -4},
          {GameConstants::cashierRemTimePref, 2.0}});
    const nlohmann::json s = State();
    ASSERT_FALSE(s["hired"].is_null());
    // Index 7 lies past the end of the templates and spawn point -4 below the start. Both become
    // 0, and the getters agree with the cashier in the scene.
    EXPECT_EQ(s["hired"]["index"], 0);
    EXPECT_EQ(PrefsManager::cashierHiredId(), 0);
    EXPECT_EQ(PrefsManager::cashierSpawnPosId(), 0);
    EXPECT_TRUE(GameplayGame::Logged("cashierHiredId 7 names no template"));
}

TEST_F(Cashiers, HiringTakesThePayAndTheEnergyOrNothing) {
    // One cent less than the pay set below, with exactly the energy needed, so cash alone decides
    // the first click.
    eng::Engine& e = Boot({{"cashierLicense", 1}, {GameConstants::playerCashPref, 759.99}, {"energy", 5}});
    e.StepSeconds(25.f);
    CashierController* seeker = ReadySeeker();
    ASSERT_TRUE(seeker);
    // Must be set before the panel opens: the panel takes this pay as the demand, the middle of
    // its range.
    seeker->cashierPay = 760.f;
    CashierHireCanvas* panel = OpenPanel(seeker);
    ASSERT_TRUE(panel->IsOpen());
    // The range is 760 less and plus 100, and a pay equal to the demand costs 5 energy.
    EXPECT_EQ(State()["panel"], (nlohmann::json{{"kind", "hire"}, {"pay", 760.0}, {"min", 660.0}, {"max", 860.0}, {"energy", 5}}));
    EXPECT_EQ(panel->cashierPayText->text(), "$760.00");
    panel->OnHiredClicked();  // a cent short
    EXPECT_TRUE(panel->IsOpen());
    // The refusal takes nothing at all: the energy is untouched too, although there was enough of
    // it.
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 759.99f);
    EXPECT_EQ(PrefsManager::energy(), 5);
    const nlohmann::json hint = e.GetModule<eng::StateSnapshot>()->Take()["hint"];
    EXPECT_EQ(hint, (nlohmann::json{{"red", true}, {"text", "Not enough resources."}}));
    // Exactly the pay is enough, and leaves zero.
    PrefsManager::setPlayerCash(760.f);
    panel->OnHiredClicked();
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 0.f);
    EXPECT_EQ(PrefsManager::energy(), 0);
    EXPECT_FLOAT_EQ(PrefsManager::lastCashierCostCash(), 760.f);
    EXPECT_EQ(PrefsManager::lastCashierCostEnergy(), 5);
    EXPECT_EQ(PrefsManager::isCashierHired(), 1);
    e.StepSeconds(15.f);
    // Fifteen seconds cover the walk to the counter. The clock takes its first step as it starts
    // and then stands still, as no day is open; a running one would lose 0.2 hours a second, far
    // more than the tolerance of 0.001.
    const nlohmann::json s = State();
    EXPECT_EQ(s["state"], "hired");
    EXPECT_EQ(s["hired"]["atCounter"], true);
    EXPECT_NEAR(s["hired"]["hoursLeft"].get<double>(), 12.001 - 0.2 / 60, 0.001);  // a full shift, one frame in
    for (const auto& other : s["seekers"]) EXPECT_EQ(other["step"], "leaving");
}

TEST_F(Cashiers, HoldingPlusStepsACentEveryTenthThenFasterAndAFreshPressAtOnce) {
    eng::Engine& e = Boot({{"cashierLicense", 1}});
    e.StepSeconds(25.f);
    CashierController* seeker = ReadySeeker();
    ASSERT_TRUE(seeker);
    // Fixes the demand at 780, so the sums below do not depend on the pay the seeker came with.
    seeker->cashierPay = 780.f;
    CashierHireCanvas* panel = OpenPanel(seeker);
    // Setting the flag stands for a finger held on the button. The panel reads it frame by frame,
    // so the state has to last at least one Step to be seen.
    panel->plusBttn->isPointerDown = true;
    e.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(panel->cashiersCurrentPay, 780.01f);  // at once
    e.StepSeconds(0.45f);
    // Four more tenths of a second have passed, so four more cents: 780.01 + 0.04.
    EXPECT_NEAR(panel->cashiersCurrentPay, 780.05f, 0.001f);  // then one a tenth
    e.StepSeconds(2.f);
    // At a steady cent a tenth, two seconds would add just 0.20. Passing 781 shows that the steps
    // grow.
    EXPECT_GT(panel->cashiersCurrentPay, 781.f);  // growing steps, more often
    panel->plusBttn->isPointerDown = false;
    // One frame with the button up, so that the release is seen and the next press starts again
    // with a single cent.
    e.Step(1.f / 60.f);
    const float before = panel->cashiersCurrentPay;
    panel->plusBttn->isPointerDown = true;
    e.Step(1.f / 60.f);
    EXPECT_NEAR(panel->cashiersCurrentPay, before + 0.01f, 0.001f);
    // The energy is worked out against the 780 the panel opened with, not against the changed pay.
    // At 781.50, for example, the pay is 101.50 into the range, in the sixth tenth, and costs 4.
    EXPECT_EQ(panel->energyRequired, CashierHireCost(panel->cashiersCurrentPay, 780.f, 100.f).energy);
}

TEST_F(Cashiers, ATemplateTakesItsNamesInTurnAcrossRestarts) {
    Boot({});
    auto* c = game_.engine().CreateObject("Probe")->AddComponent<CashierController>();
    // The index is part of the pref's key, cashierNameIndex4 below, so the second probe must have
    // the same one to go on where the first stopped.
    c->cashierIndex = 4;
    c->allNames = {"A", "B", "C"};
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        c->SetCashierName();
        names.push_back(c->currentName);
    }
    // The restart does away with the first probe, so the turn can carry on only through the prefs.
    // After A, B and C, the fourth name wraps round to A.
    game_.Restart();
    auto* again = game_.engine().CreateObject("Probe")->AddComponent<CashierController>();
    again->cashierIndex = 4;
    again->allNames = {"A", "B", "C"};
    again->SetCashierName();
    names.push_back(again->currentName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "A"}));
    // A stored 8 is brought into the list of three by its remainder: 8 mod 3 = 2, the third name.
    eng::Prefs().SetInt("cashierNameIndex4", 8);  // out of the list
    again->SetCashierName();
    EXPECT_EQ(again->currentName, "C");
}

TEST_F(Cashiers, TheShiftRunsOnlyInAnOpenDayAndEndsAtFifteenThousandths) {
    Boot({});
    auto* timer = game_.engine().CreateObject("Timer")->AddComponent<CashierTimer>();
    // A static shared by the whole game: the timer counts down only while it is true, and the last
    // part of this test turns it off.
    GameConstants::isDayActive = true;
    timer->StartTimerAt(12.001f);
    double seconds = 0;
    // The limit of 120 seconds makes a timer that never ends fail the check below instead of
    // hanging the test.
    while (timer->isWorking && seconds < 120) {
        game_.engine().Step(1.f / 60.f);
        seconds += 1.0 / 60.0;
    }
    // The shift ends once less than 0.015 hours are left: (12.001 - 0.015) / 0.2 hours a second =
    // 59.93 seconds.
    EXPECT_NEAR(seconds, 59.93, 0.05);
    EXPECT_EQ(timer->shownText, "00:00");
    EXPECT_FLOAT_EQ(PrefsManager::cashierRemainingTime(), 0.f);
    // Starting the timer takes one frame's step off at once. That leaves 0.0149, just under the
    // limit of 0.015, so the next frame has to end the shift.
    timer->StartTimerAt(0.0149f + 0.2f / 60.f);
    game_.engine().Step(1.f / 60.f);
    EXPECT_FALSE(timer->isWorking);  // ended at the next frame
    timer->StartTimerAt(3.5f);
    GameConstants::isDayActive = false;
    game_.engine().StepSeconds(5.f);
    // 3.5 - 0.0033 = 3.4967 hours, or 29.8 minutes past three. The first step is taken even with
    // the day closed; five seconds of a running clock would take a whole hour.
    EXPECT_EQ(timer->shownText, "03:29");  // the one frame of the start, then still
    EXPECT_TRUE(timer->isWorking);
    // A negative time is raised to zero before it is kept.
    timer->StartTimerAt(-3.f);
    EXPECT_EQ(timer->remainingTime, 0.f);
}

TEST_F(Cashiers, AShiftEndingMidCheckoutWaitsThenGivesTheCounterBackAndTwoSeekersCome) {
    eng::Engine& e = Boot({{"cashierLicense", 1}, {GameConstants::cashierHiredPref, 1}, {GameConstants::cashierRemTimePref, 4.0}});
    CashierController* c = CashierManager::currentHiredCashier.Get();
    ASSERT_TRUE(c);
    // Puts the cashier in the middle of a checkout, which is what has to hold back the leave asked
    // for on the next line.
    c->OnStartWorking();
    Manager()->OnCashierShiftOver();
    e.StepSeconds(2.f);
    EXPECT_EQ(PrefsManager::isCashierHired(), 1);  // the checkout goes on
    // The end of the checkout lets the waiting leave go ahead; one frame later the hire is
    // cleared, the re-hire offer is noted and the counter is free.
    c->OnFinishWorking();
    e.Step(1.f / 60.f);
    EXPECT_EQ(PrefsManager::isCashierHired(), 0);
    EXPECT_EQ(PrefsManager::showCashierHirePopUp(), 1);
    EXPECT_FALSE(GameConstants::isCashierAtCounter);
    EXPECT_TRUE(c->hasLeft);
    EXPECT_EQ(c->lastLeaveType, CashierLeaveType::ShiftOver);
    // Time for the old cashier to walk out and for the new batch to arrive, so the two overlap.
    e.StepSeconds(30.f);
    // The cashier leaving after the new batch started does not count that batch down.
    EXPECT_EQ(Manager()->cashiersPoolManager->cashiersActive, 2);
    EXPECT_EQ(State()["seekers"].size(), 2u);
}

TEST_F(Cashiers, TheDayEndClosesAPanelOpenForTheLeavingSeeker) {
    // Plenty of cash and energy, so the late click below cannot be refused for its cost.
    eng::Engine& e = Boot({{"cashierLicense", 1}, {GameConstants::playerCashPref, 5000.0}, {"energy", 20}});
    e.StepSeconds(25.f);
    CashierController* seeker = ReadySeeker();
    ASSERT_TRUE(seeker);
    CashierHireCanvas* panel = OpenPanel(seeker);
    ASSERT_TRUE(panel->IsOpen());
    // Called directly, as the day's end would, while the player still has the panel open.
    Manager()->LeaveSceneDayEnded();
    e.StepSeconds(1.f);
    EXPECT_FALSE(panel->IsOpen());
    panel->OnHiredClicked();  // a hire arriving late hires nobody
    EXPECT_EQ(PrefsManager::isCashierHired(), 0);
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), 5000.f);
}

TEST_F(Cashiers, TheWaitingRewardedCashierIsKeptWhileItsPanelIsOpen) {
    // The shop level of 2 is above the gate of 1 and there is no licence, so the rewarded cashier
    // is the only one on offer.
    eng::Engine& e = Boot({{GameConstants::isRewardedCashierONPref, 1}, {GameConstants::rewardedCashierShopLevelPref, 1}, {"shopLevel", 2}});
    e.StepSeconds(5.f);
    RewardedCashierManager* rewarded = Manager()->rewardedCashierManager;
    CashierController* first = rewarded->currentCashierController.Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gender, Gender::Female);  // the female template first
    first->cashierInteractable->GetComponent<CashierInteractable>()->OnHireCashierClicked();
    // The set-up of a day start, run again while the panel is open. Replacing the cashier now
    // would leave the panel hiring someone who is gone.
    Manager()->InitializeCashiers();
    EXPECT_EQ(rewarded->currentCashierController.Get(), first);
    Ui()->rewardedCashierHireCanvas->OnHireCashierRewardClaimed();  // the ad's reward
    EXPECT_EQ(PrefsManager::isCashierHired(), 1);
    EXPECT_EQ(PrefsManager::isCashierHiredOnRewarded(), 1);
    e.StepSeconds(10.f);
    // A rewarded hire works 6.001 hours, about half of the 12.001 that a cash hire gets.
    EXPECT_NEAR(State()["hired"]["hoursLeft"].get<double>(), 6.001 - 0.2 / 60, 0.001);
}

TEST_F(Cashiers, TheReHireOfferNamesTheCashierItsHoursAndItsPrice) {
    eng::Engine& e = Boot({{GameConstants::showCashierHirePopUpPrefs, 1},
                           {GameConstants::cashierCostCashPref, 780.37},
                           {GameConstants::cashierCostEnergyPref, 5},
                           {GameConstants::playerCashPref, 1000.0},
                           {"energy", 10}},
                          "Beth");
    Manager()->ShowCashierHirePopUpPromo();
    e.StepSeconds(0.6f);
    CashierHirePopUpCanvas* popup = Ui()->cashierHirePopUpCanvas;
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->descTxt->text(), "Do you want to re-hire Beth!");
    EXPECT_EQ(popup->lastCostCashTxt->text(), "780.37");
    EXPECT_EQ(popup->workHourText->text(), "12 Hours");
    // 1000 in cash covers 780.37 and 10 energy covers 5, so the button that pays is shown and the
    // rewarded one is hidden.
    EXPECT_TRUE(popup->HireBtn_OnCost->gameObject()->activeSelf());
    EXPECT_FALSE(popup->HireBtn_OnRewarded->gameObject()->activeSelf());
    popup->OnHiredClicked();
    // 1000 - 780.37 = 219.63. The tolerance allows for float rounding of the cents.
    EXPECT_NEAR(PrefsManager::playerCash(), 219.63f, 0.001f);
    EXPECT_EQ(PrefsManager::energy(), 5);
    const nlohmann::json s = State();
    ASSERT_FALSE(s["hired"].is_null());
    EXPECT_EQ(s["hired"]["atCounter"], true);  // at once, with a full shift
    EXPECT_EQ(s["hired"]["name"], "Beth");
    // No frame runs between the click and this reading, yet one frame's worth is already gone: the
    // timer takes its first step inside its own start.
    EXPECT_NEAR(s["hired"]["hoursLeft"].get<double>(), 12.001 - 0.2 / 60, 0.001);
}

TEST_F(Cashiers, TheWalkOutStyleFollowsTheLeaveType) {
    Boot({});
    CashierManager* m = Manager();
    // Built straight from the second template, without the pool or a spawn point, so nothing else
    // drives its animator during the checks.
    CashierController* c = CreateCashier(game_.engine(), *m->table, *m->allCashiersPrefabs[1], nullptr, {0, 0, 0});
    ASSERT_TRUE(c);
    c->gameObject()->SetActive(true);
    eng::anim::Animator* animator = c->GetComponent<eng::anim::Animator>();
    EXPECT_FLOAT_EQ(animator->GetFloat("Gender"), 1.f);
    const std::pair<CashierLeaveType, float> styles[] = {{CashierLeaveType::Rejected, 1.f},
                                                         {CashierLeaveType::ShiftOver, 2.f},
                                                         {CashierLeaveType::DayEnd, 0.f},
                                                         {CashierLeaveType::NoVacancy, 0.f}};
    // Leaving at the day's end and leaving for want of a vacancy share style 0. MainState is 1
    // whatever the type, so the style alone tells the ways of walking out apart.
    for (const auto& [type, style] : styles) {
        c->animatorController->SetAnimatorTo_Walk_Out(static_cast<int>(type));
        EXPECT_EQ(animator->GetInteger("MainState"), 1);
        EXPECT_FLOAT_EQ(animator->GetFloat("WalkStyle"), style) << static_cast<int>(type);
    }
    c->animatorController->SetAnimatorTo_Working();
    EXPECT_EQ(animator->GetInteger("MainState"), 2);
    c->animatorController->SetAnimatorTo_Idle_HirePanel();
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleState"), 1.f);
    // The first reason has to stick. Were the second call to count, the walking style and whatever
    // depends on lastLeaveType would change halfway to the door.
    c->LeaveShop(CashierLeaveType::Rejected);
    c->LeaveShop(CashierLeaveType::NoVacancy);  // a second leave is ignored
    EXPECT_EQ(c->lastLeaveType, CashierLeaveType::Rejected);
}

// ---- the markers

using Names = std::vector<std::string>;

Names Markers(const nlohmann::json& entry) { return entry["markers"].get<Names>(); }

// The live flakes of a marker's particles.
std::size_t Flakes(const eng::Ref<eng::GameObject>& marker) {
    const eng::GameObject* go = marker.Get();
    // The particles sit on the marker's first child. A marker that is gone, has no child or has no
    // particles counts as zero flakes.
    if (!go || go->transform()->children().empty()) return 0;
    const auto* p = go->transform()->children()[0]->gameObject()->GetComponent<eng::Particles>();
    return p ? p->particles().size() : 0;
}

TEST_F(Cashiers, JobSeekersCarryTheArrowAndACashHireTakesTheRewardedSpotsSparklesAway) {
    eng::Engine& e = Boot({{"cashierLicense", 1},
                           {GameConstants::isRewardedCashierONPref, 1},
                           {GameConstants::rewardedCashierShopLevelPref, 1},
                           {"shopLevel", 2},
                           {GameConstants::playerCashPref, 5000.0},
                           {"energy", 20}});
    // After five seconds the seekers are listed and the rewarded cashier stands at its spot, which
    // is enough to read the markers. The further 20 seconds below bring a seeker to the ready
    // step, so that it can be hired.
    e.StepSeconds(5.f);
    nlohmann::json s = State();
    ASSERT_FALSE(s["seekers"].empty());
    EXPECT_EQ(Markers(s["seekers"][0]), Names{"indicatingArrow"});
    ASSERT_FALSE(s["rewarded"].is_null());
    EXPECT_EQ(Markers(s["rewarded"]), Names{"fasterCashierIndicator"});
    EXPECT_EQ(s["spotMarkers"].get<Names>(), Names{"cashierParticles"});
    e.StepSeconds(20.f);
    CashierController* seeker = ReadySeeker();
    ASSERT_TRUE(seeker);
    OpenPanel(seeker)->OnHiredClicked();
    e.StepSeconds(15.f);
    // The snapshot is a copy taken at one moment, so it has to be taken again after the hire.
    s = State();
    ASSERT_FALSE(s["hired"].is_null());
    EXPECT_EQ(Markers(s["hired"]), Names{});  // the arrow goes with the hire, and no sparkles for cash
    // Filling the post with a cash hire also withdraws the rewarded offer, and the sparkles at its
    // spot go with it.
    EXPECT_TRUE(s["rewarded"].is_null());
    EXPECT_EQ(s["spotMarkers"].get<Names>(), Names{});
}

TEST_F(Cashiers, TheRewardedCashierSparklesWhileAtTheCounterUntilItsShiftEnds) {
    eng::Engine& e = Boot({{GameConstants::isRewardedCashierONPref, 1}, {GameConstants::rewardedCashierShopLevelPref, 1}, {"shopLevel", 2}});
    EXPECT_EQ(State()["spotMarkers"].get<Names>(), Names{});  // before it appears
    e.StepSeconds(5.f);
    CashierController* c = Manager()->rewardedCashierManager->currentCashierController.Get();
    ASSERT_TRUE(c);
    // Before the hire the cashier shows its indicator but no flakes; they belong to the time at
    // the counter.
    EXPECT_EQ(Flakes(c->fasterCashierParticles), 0u);
    c->cashierInteractable->GetComponent<CashierInteractable>()->OnHireCashierClicked();
    Ui()->rewardedCashierHireCanvas->OnHireCashierRewardClaimed();
    // Read without a frame in between: the spot is cleared by the claim itself, not by a later
    // update.
    EXPECT_EQ(State()["spotMarkers"].get<Names>(), Names{});  // the spot's sparkles go with the hire
    e.StepSeconds(10.f);
    nlohmann::json s = State();
    ASSERT_FALSE(s["hired"].is_null());
    EXPECT_EQ(s["hired"]["atCounter"], true);
    EXPECT_EQ(Markers(s["hired"]), (Names{"fasterCashierIndicator", "fasterCashierParticles"}));
    EXPECT_GT(Flakes(c->fasterCashierParticles), 0u);
    c->TriggerLeave_ShiftOver();
    e.StepSeconds(0.5f);
    // Read from the cashier itself, so the check does not depend on the snapshot still listing it
    // as hired. The indicator stays on while it walks out; the sparkles are gone within half a
    // second.
    EXPECT_EQ(ShownCashierMarkers(*c), Names{"fasterCashierIndicator"});
    EXPECT_EQ(Flakes(c->fasterCashierParticles), 0u);
}

TEST_F(Cashiers, ARestoredCashierSparklesByItsRewardedFlag) {
    struct Case {
        int onRewarded;
        Names markers;
    };
    // A restored cashier is staff at the counter: no job seeker's arrow.
    const Case cases[] = {{0, {}}, {1, {"fasterCashierParticles"}}};
    for (const Case& c : cases) {
        Boot({{"cashierLicense", 1},
              {GameConstants::cashierHiredPref, 1},
              {GameConstants::cashierHiredOnRewardedPref, c.onRewarded},
              {GameConstants::cashierRemTimePref, 3.0}});
        const nlohmann::json s = State();
        ASSERT_FALSE(s["hired"].is_null()) << c.onRewarded;
        EXPECT_EQ(s["hired"]["rewarded"], c.onRewarded == 1);
        // A restored rewarded cashier has the sparkles alone, unlike one hired in this session,
        // which also keeps its fasterCashierIndicator.
        EXPECT_EQ(Markers(s["hired"]), c.markers) << c.onRewarded;
    }
}

TEST_F(Cashiers, MarkersBobAndTurnOnGameTime) {
    eng::Engine& e = Boot({});
    CashierMarkerRecord r;
    r.model.name = "Marker";
    // A base height of 2 with a bob of 0.1 must give 1.9 at the lowest and 2.1 at the highest.
    r.model.position = {0, 2, 0};
    r.model.parts.push_back({eng::PrimitiveShape::Box, {0, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, "#FFFFFF"});
    r.shown = true;
    r.bobHeight = 0.1f;
    r.bobPeriod = 1.f;
    r.spin = 90;
    eng::GameObject* m = BuildCashierMarker(e, r, e.CreateObject("Holder")->transform(), 0);
    // Both start far outside the marker's path, so the first frame replaces them with a real
    // height.
    float low = 9, high = -9;
    eng::Quat turned = m->transform()->localRotation();
    // Sixty frames make one second, a full period of the bob, so both ends of the path are passed.
    for (int i = 0; i < 60; ++i) {
        e.Step(1.f / 60.f);
        low = std::min(low, m->transform()->localPosition().y);
        high = std::max(high, m->transform()->localPosition().y);
    }
    EXPECT_NEAR(low, 1.9f, 0.005f);
    EXPECT_NEAR(high, 2.1f, 0.005f);
    EXPECT_NE(m->transform()->localRotation(), turned);
    // The time scale is global. It is set back to 1 at the end, or whatever runs next in the same
    // process would stand still.
    eng::Time::setTimeScale(0);  // paused: it holds still
    const eng::Vec3 held = m->transform()->localPosition();
    e.StepSeconds(0.3f);
    EXPECT_EQ(m->transform()->localPosition(), held);
    eng::Time::setTimeScale(1);
}

TEST(CashierContent, AMarkerFaultStopsTheStart) {
    // Four faults in one text: a colour slot's name where a marker needs a plain colour, a bob
    // period of zero, a colour word, and no cashierParticles entry. The reader goes on after each
    // fault, so one start lists them all.
    const auto doc = nlohmann::ordered_json::parse(R"({
        "indicatingArrow": {"model": {"name": "A", "parts": [{"shape": "box", "color": "top"}]}},
        "fasterCashierIndicator": {"model": {"name": "B"}, "bob": {"height": 0.1, "period": 0}},
        "fasterCashierParticles": {"model": {"name": "C"}, "particles": {"rate": 5, "lifetime": 1, "size": 0.05, "colors": ["gold"]}},
        "cashierAppearedIndicator": {"model": {"name": "E"}}})");
    std::vector<std::string> errors;
    const CashierMarkerSet set = ReadCashierMarkers(doc, kCashierSettingsName, errors);
    EXPECT_FALSE(set.loaded);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "cashiers/cashiers.json: /markers/indicatingArrow/model: part colours must be #RRGGBB (a marker has no colour slots)",
                          "cashiers/cashiers.json: /markers/fasterCashierIndicator/bob/period: 0 must be a number above 0",
                          "cashiers/cashiers.json: /markers/fasterCashierParticles/particles/colors/0: \"gold\" is not a #RRGGBB colour",
                          "cashiers/cashiers.json: /markers/cashierParticles: missing"}));
    // The counterpart: the shipped file goes through the full load, and its markers must come out
    // as loaded.
    const CashierSettingsLoad shipped = LoadCashierSettings(eng::AssetsDir());
    EXPECT_TRUE(shipped.settings.markers.loaded);
}

}  // namespace
}  // namespace garmora
