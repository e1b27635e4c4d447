// The store's day on the booted gameplay scene: the clock's texts, what is saved and restored,
// the sign, the day end and its button, the new day and the open-store toggle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/HintCanvas.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "engine/core/Log.h"
#include "player_stock/store/InteriorLightsController.h"
#include "progression/objectives/ObjectiveController.h"
#include "store_operation/customers/CustomersPoolManager.h"
#include "store_operation/day/DayController.h"
#include "store_operation/day/DayEndManager.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"
#include "services/analytics/GameEventsAnalytics.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Runs the store's day in a booted scene and checks it from three sides: the fields of the day
// controller, the global flags and preferences, and the text of the day file on disk. The fixture
// writes preferences, loads the scene and binds pointers to its objects; the tests then move the
// clock by waiting or by writing timeOfDay. Those pointers belong to one boot, so after leaving
// and booting again Bind has to run before they are used. Because preferences and save files
// outlive a restart, the tests can check what the next start makes of them.
TEST(DayClock, TextsAsThePlayerSeesThem) {
    const struct {
        float t;
        const char* text;
    } cases[] = {{9.0f, "9:00 AM"},   {12.5f, "12:30 PM"}, {13.25f, "1:15 PM"},
                 {23.99f, "11:59 PM"}, {24.0f, "12:00 AM"}, {0.0f, "12:00 AM"}};
    // Noon and midnight are both written as 12, so 0.0 and 24.0 give the same text. 23.99 is 59.4
    // minutes past eleven and still reads 11:59 PM.
    for (const auto& c : cases) EXPECT_EQ(DayController::ClockText(c.t), c.text) << c.t;
    // The day number is padded to two digits and grows to three when it needs them.
    EXPECT_EQ(DayController::DayText(1), "01");
    EXPECT_EQ(DayController::DayText(12), "12");
    EXPECT_EQ(DayController::DayText(105), "105");
}

// A booted store, with the prefs and save files a case needs written before the boot.
class Day : public ::testing::Test {
protected:
    // Prefs written straight into the store before the game wakes, as --pref does. A returning
    // player's store is not wiped at boot, so save files written before it stay.
    void Boot(std::initializer_list<std::pair<const char*, int>> prefs = {}, bool returning = false) {
        // Open gives an engine that has not loaded the gameplay scene yet, which leaves room to
        // write what the scene reads while waking.
        game.Open();
        if (returning) {
            eng::Prefs().SetInt("isPrefsDataDeleted", 0);
            // The sum equals the cash the new-day test finds after an ordinary boot, so both kinds
            // of player start alike.
            eng::Prefs().SetFloat("playerCash", 500.f);
        }
        for (const auto& [key, value] : prefs) eng::Prefs().SetInt(key, value);
        eng::Prefs().Save();
        game.engine().LoadScene(kGameplayScene);
        // Bind asks for the scene's ReferenceManager, so the scene must be loaded and stepped
        // before it.
        game.engine().Step(1.f / 60.f);
        Bind();
    }
    // Goes through Leave and Boot of the same game, without the fixture's own Boot, so no
    // preference is rewritten in between and the next start sees what the last one stored.
    void Restart() {
        game.Leave();
        game.Boot();
        Bind();
    }
    void Bind() {
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        day = refs->DayController;
        sign = refs->OpenCloseStore;
        ASSERT_NE(day, nullptr);
        ASSERT_NE(sign, nullptr);
        // The driver works on one engine, so it is made again after each boot together with the
        // pointers.
        driver = std::make_unique<eng::PlayDriver>(game.engine());
    }
    // The tests use this for the clock and its polls, and driver->WaitReal for panels, slides and
    // the objective line.
    void Wait(double s) { driver->Wait(s); }
    // Runs the clock to the closing hour and one poll past it.
    void RunToDayEnd() {
        // The default pace is 0.2 clock hours a second (15 hours in 75 s), so the last 0.05 hours
        // take 0.25 s and the wait of 1 s crosses the closing hour with time to spare.
        day->timeOfDay = day->endTime - 0.05f;
        Wait(1.0);
        ASSERT_TRUE(GameConstants::isDayEnded);
    }
    // The instruction the line shows, "" when it is closed.
    std::string Objective() const {
        // The flag decides first: a label that still holds an old text counts as empty once no
        // objective is active.
        const ObjectiveController* o = refs->ObjectiveController;
        return GameConstants::isObjectiveActive && o->objectiveTxt ? o->objectiveTxt->text() : "";
    }
    // Asks for activity in the hierarchy, so an active button under a hidden parent does not count
    // as shown, and neither does a null object.
    bool Shows(eng::GameObject* go) const { return go && go->activeInHierarchy(); }
    // Counts on the silent audio output; without one the answer is 0, so a test that expects a
    // sound fails instead of passing unnoticed.
    std::size_t ShopOpenSounds() {
        auto* audio = game.engine().GetModule<eng::audio::AudioModule>();
        return audio && audio->silent() ? audio->silent()->CountOf("events/shop_open") : 0;
    }
    // Writes the count without spawning customers. The pool manager is told after the write
    // because it has to work with the new number.
    void SetCheckoutCustomers(int n) {
        GameConstants::noOfCustomersAtCheckout = n;
        refs->CustomersPoolManager->UpdateCheckCount();
    }

    // Declared before the driver, so it is destroyed after it and the driver does not outlive its
    // engine.
    GameplayGame game;
    ReferenceManager* refs = nullptr;
    DayController* day = nullptr;
    OpenCloseSignInteractable* sign = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(Day, AFirstStartIsAMorningThatWritesNoDayFileBeforeTheTutorial) {
    Boot();
    // TutorialCompleted is not set here; the tests that expect a day file set it first.
    EXPECT_FALSE(game.Exists(SaveData::kDayTimeFile));
    EXPECT_FALSE(GameConstants::isDayActive);
    EXPECT_EQ(day->timeDisplayText->text(), "9:00 AM");
    EXPECT_EQ(day->dayDisplayText->text(), "01");
    EXPECT_EQ(Objective(), "") << "neither the open-store nor the welcome objective";
    EXPECT_FALSE(Shows(day->openStoreBtn));
    EXPECT_TRUE(sign->canInteract);
    EXPECT_FALSE(refs->InteriorLightsController->AnyLit());
}

TEST_F(Day, SavedStateAndFileTextFollowThePhaseOfTheDay) {
    Boot({{"TutorialCompleted", 1}});
    // A running day gives 0 or 1, an ended day 2 or 3, and a morning that waits gives 4. The odd
    // numbers mean customers at the checkout: an ended day with 3 of them is saved as 3, with none
    // as 2.
    const struct {
        bool started, ended;
        int atCheckout;
        const char* file;
    } cases[] = {
        {true, false, 0, R"({"dayState":0,"timeOfDay":14.5,"noOfCustomersAtCheckout":0})"},
        {true, false, 2, R"({"dayState":1,"timeOfDay":14.5,"noOfCustomersAtCheckout":2})"},
        {false, true, 0, R"({"dayState":2,"timeOfDay":14.5,"noOfCustomersAtCheckout":0})"},
        {false, true, 3, R"({"dayState":3,"timeOfDay":14.5,"noOfCustomersAtCheckout":3})"},
        {false, false, 0, R"({"dayState":4,"timeOfDay":14.5,"noOfCustomersAtCheckout":0})"},
    };
    for (const auto& c : cases) {
        day->isDayStarted = c.started;
        // The running day is held both in the controller and in a global flag, so the two are set
        // together to form a state the game could be in.
        GameConstants::isDayActive = c.started;
        GameConstants::isDayEnded = c.ended;
        GameConstants::noOfCustomersAtCheckout = c.atCheckout;
        day->timeOfDay = 14.5f;
        day->SaveDaysData();
        // Compares the whole text, which pins the order of the fields and the number format as
        // well as the values.
        EXPECT_EQ(game.ReadFile(SaveData::kDayTimeFile), c.file);
        // The case sets the count but not this flag, so saving is what brings it up to date.
        EXPECT_EQ(GameConstants::isCheckOutEmpty, c.atCheckout == 0);
    }
}

TEST_F(Day, ScenesStartFromTheSavedPhase) {
    // The saved phase and the sign are separate inputs. State 0 with a closed store still runs the
    // clock and asks to open; state 4 with an open store starts the day; states 2 and 3 close the
    // store even when the preference says open. With tutorial 0 the request to open stays away.
    const struct {
        int state, storeOpen, tutorial;
        bool running, ended, open, openObjective;
    } cases[] = {
        {0, 1, 1, true, false, true, false},  {0, 0, 1, true, false, false, true},
        {0, 0, 0, true, false, false, false}, {1, 1, 1, true, false, true, false},
        {2, 1, 1, false, true, false, false}, {3, 0, 1, false, true, false, false},
        {4, 1, 1, true, false, true, false},  {4, 0, 1, false, false, false, true},
        {4, 0, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state) + " open " + std::to_string(c.storeOpen) + " tutorial " +
                     std::to_string(c.tutorial));
        // Leaves the previous case before its file is replaced, so nothing from that run can write
        // over the record prepared below.
        game.Leave();
        // States 1 and 3 had customers at the checkout.
        const int atCheckout = c.state == 1 || c.state == 3 ? 2 : 0;
        game.WriteFile(SaveData::kDayTimeFile, R"({"dayState":)" + std::to_string(c.state) +
                                                   R"(,"timeOfDay":14.5,"noOfCustomersAtCheckout":)" +
                                                   std::to_string(atCheckout) + "}");
        Boot({{"isStoreOpen", c.storeOpen}, {"TutorialCompleted", c.tutorial}, {"isOpenShopBtn", 1}}, true);
        // Half a second moves a running clock by 0.1 hours, from 14.5 to about 14.6, far from the
        // closing hour, so the phase under test cannot change by itself.
        Wait(0.5);
        EXPECT_EQ(day->isDayStarted, c.running);
        EXPECT_EQ(GameConstants::isDayEnded, c.ended);
        EXPECT_EQ(PrefsManager::isStoreOpen() == 1, c.open);
        // Compares two truth values, so a row with false also proves that the request is absent.
        EXPECT_EQ(Objective() == day->dayResetInst, c.openObjective) << Objective();
        EXPECT_EQ(Shows(day->openStoreBtn), c.openObjective) << "the toggle comes with the objective";
        if (c.ended) {
            // The record says 14.5, yet an ended day shows the closing hour and not the saved
            // time.
            EXPECT_EQ(day->timeDisplayText->text(), "12:00 AM");
            EXPECT_FALSE(sign->canInteract);
            EXPECT_TRUE(refs->InteriorLightsController->AnyLit());
            // Saved checkout customers cannot come back yet: the shop is empty and the day can end.
            EXPECT_TRUE(Shows(day->dayEndBtn));
        } else {
            EXPECT_GE(day->timeOfDay, 14.5f) << "the clock goes on from the saved time";
        }
        // A restored day is written again at once, without the customers who could not return.
        const std::string file = game.ReadFile(SaveData::kDayTimeFile);
        EXPECT_NE(file.find("\"noOfCustomersAtCheckout\":0"), std::string::npos) << file;
        // With the count back at 0 the odd states no longer apply: a saved 1 becomes 0 and a saved
        // 3 becomes 2.
        EXPECT_EQ(file.find("\"dayState\":1"), std::string::npos) << file;
        EXPECT_EQ(file.find("\"dayState\":3"), std::string::npos) << file;
    }
}

TEST_F(Day, ARecordThatNamesNoDayStartsAFreshMorning) {
    // One record for each kind of refusal: missing fields, a state above 4, a negative count, an
    // hour past the end of the day, and an ended day with an empty checkout that still counts 4
    // customers.
    for (const char* record : {"{}", R"({"dayState":7,"timeOfDay":12.0,"noOfCustomersAtCheckout":0})",
                               R"({"dayState":0,"timeOfDay":12.0,"noOfCustomersAtCheckout":-1})",
                               R"({"dayState":0,"timeOfDay":31.0,"noOfCustomersAtCheckout":0})",
                               R"({"dayState":2,"timeOfDay":24.0,"noOfCustomersAtCheckout":4})"}) {
        SCOPED_TRACE(record);
        game.Leave();
        // Cleared before each boot, or the message left by an earlier record would satisfy the
        // check for this one.
        eng::Log::Reset();
        game.WriteFile(SaveData::kDayTimeFile, record);
        Boot({{"TutorialCompleted", 1}}, true);
        EXPECT_TRUE(GameplayGame::Logged("holds no day to resume"));
        EXPECT_FALSE(day->isDayStarted);
        EXPECT_EQ(day->timeDisplayText->text(), "9:00 AM");
        EXPECT_EQ(Objective(), day->dayResetInst);
    }
}

TEST_F(Day, TheSignOpensAndClosesOnTheValueReadOnce) {
    Boot({{"TutorialCompleted", 1}});
    // Outside the tutorial a use flips the sign; during it an open store stays open. The old value
    // must be taken before the new one is written: a second read after opening would find 1 and
    // close the store again.
    const struct {
        int openBefore;
        bool tutorial;
        int openAfter;
    } cases[] = {{0, false, 1}, {1, false, 0}, {0, true, 1}, {1, true, 1}};
    for (const auto& c : cases) {
        PrefsManager::setIsStoreOpen(c.openBefore);
        GameConstants::isTutorial = c.tutorial;
        sign->SwitchStoreState();
        EXPECT_EQ(PrefsManager::isStoreOpen(), c.openAfter) << c.openBefore << " tutorial " << c.tutorial;
        // The two meshes are checked apart, since a sign showing both faces or neither would pass
        // a check of one.
        EXPECT_EQ(sign->openMesh->activeSelf(), c.openAfter == 1);
        EXPECT_EQ(sign->closeMesh->activeSelf(), c.openAfter == 0);
    }
    // The last rows leave the tutorial flag on, and with it the sign would refuse to close below.
    GameConstants::isTutorial = false;
    // Closing mid-day keeps the clock running and asks to open again.
    PrefsManager::setIsStoreOpen(1);
    sign->SwitchStoreState();
    EXPECT_TRUE(day->isDayStarted);
    EXPECT_EQ(Objective(), day->dayResetInst);
}

TEST_F(Day, TheHintSaysWhatUsingTheSignWillDo) {
    Boot({{"TutorialCompleted", 1}});
    auto* canvases = UICanvases::Instance();
    ASSERT_NE(canvases, nullptr);
    sign->OnRaycastHit();
    EXPECT_EQ(canvases->hintCanvas->hintText->text(), "Interact to open store.");
    // The text is chosen when the ray lands on the sign, so the ray has to leave and come back
    // before the new state can show.
    sign->OnRaycastExit();
    sign->OpenStore(true);
    sign->OnRaycastHit();
    EXPECT_EQ(canvases->hintCanvas->hintText->text(), "Interact to close store.");
    sign->OnRaycastExit();
}

TEST_F(Day, OpeningBeforeTheTutorialIsDoneStartsTheDayButTouchesNoObjective) {
    Boot();
    // Puts a line of another kind in place first; had opening the store completed or replaced the
    // objective, this text would be gone.
    refs->ObjectiveController->UpdateObjective("Walk around", ObjectiveType::tutorial, true);
    sign->SwitchStoreState();
    EXPECT_TRUE(GameConstants::isDayActive);
    EXPECT_EQ(Objective(), "Walk around");
    EXPECT_EQ(ShopOpenSounds(), 1u);
}

TEST_F(Day, ADayEndsAtTheClosingHourWithTheSignLockedAndTheLampsLit) {
    Boot({{"TutorialCompleted", 1}});
    sign->OpenStore(true);
    // Taken after the opening has made its sound, so an equal count later means that closing added
    // none.
    const std::size_t sounds = ShopOpenSounds();
    Wait(76.0);  // 75 s from 9:00 to midnight at the default pace
    EXPECT_TRUE(GameConstants::isDayEnded);
    EXPECT_FALSE(GameConstants::isDayActive);
    EXPECT_EQ(day->timeDisplayText->text(), "12:00 AM");
    EXPECT_EQ(PrefsManager::isStoreOpen(), 0);
    EXPECT_EQ(ShopOpenSounds(), sounds) << "the day end closes the sign without sound";
    EXPECT_FALSE(sign->canInteract);
    EXPECT_TRUE(refs->InteriorLightsController->AnyLit());
    // Locked: neither the sign nor the toggle can open the store before the next day.
    sign->OpenStore(true);
    // The toggle has its own way to open the store, so the lock is tried through both.
    day->OnOpenStorePressed();
    EXPECT_EQ(PrefsManager::isStoreOpen(), 0);
    EXPECT_FALSE(GameConstants::isDayActive);
}

TEST_F(Day, TheDayEndButtonWaitsForAnEmptyShopAndTheHandShowsOnlyOnce) {
    Boot({{"TutorialCompleted", 1}, {"isOpenShopBtn", 1}});
    Wait(1.1);  // the goal announced 1 s after the start is held back by the open-store line
    sign->OpenStore(true);
    // Set before the closing hour, so the day ends with customers still to serve and the button
    // has to wait.
    SetCheckoutCustomers(2);
    RunToDayEnd();
    EXPECT_FALSE(Shows(day->dayEndBtn));
    driver->WaitReal(1.0);  // the open-store line is ticked off and slides away first
    EXPECT_EQ(Objective(), day->dealCustomersInst);
    // Hiding the toggle stops the component's routines, not the poll.
    day->HideOpenStoreBtn();
    // The 3.1 s further down are enough for the poll to notice an empty shop, so 4 s here give it
    // at least one chance to show the button wrongly.
    Wait(4.0);
    EXPECT_FALSE(Shows(day->dayEndBtn)) << "customers still at the checkout";
    SetCheckoutCustomers(0);
    Wait(3.1);
    EXPECT_TRUE(Shows(day->dayEndBtn));
    EXPECT_TRUE(Shows(day->dayEndBtnHand)) << "the first day end of the player";
    driver->WaitReal(1.0);
    EXPECT_EQ(Objective(), day->endDayInst);
    // Once the button is up the poll must have cancelled itself, as there is nothing left to wait
    // for.
    EXPECT_FALSE(day->IsInvoking("Check_ShowEndDay_Objective"));

    // The day is finished through the real buttons, so the hand counts as seen by the same path a
    // player takes.
    ASSERT_TRUE(driver->Click("dayEndBtn"));
    driver->WaitReal(0.5);
    ASSERT_TRUE(driver->Click("nextDayBtn"));
    driver->WaitReal(0.5);
    // The restart rules out that the hand stays away merely because of a value held in memory.
    Restart();
    sign->OpenStore(true);
    RunToDayEnd();
    EXPECT_TRUE(Shows(day->dayEndBtn));
    EXPECT_FALSE(Shows(day->dayEndBtnHand)) << "later day ends show no hand, even after a restart";
}

TEST_F(Day, ANewDayAddsOneAndSavesTheMorningOnce) {
    Boot({{"TutorialCompleted", 1}});
    sign->OpenStore(true);
    RunToDayEnd();
    Wait(0.1);
    // Has three decimals on purpose: the report rounds it to 12.35.
    PrefsManager::setDayCashSpent(12.345f);
    GameEventsAnalytics::ClearDayPlayTime();  // the day's time: 61.2 s banked, none since the mark
    PrefsManager::setDayPlayTime(61.2f);
    day->DayEndPressed();
    EXPECT_TRUE(refs->dayEndManager->dayEndUiCanvas->gameObject()->activeSelf());
    // The panel still names the day that ended; the number goes up when the new day starts.
    EXPECT_EQ(refs->dayEndManager->dayNoTxt->text(), "01");
    // Two taps while the panel closes start one day.
    day->StartNewDay();
    day->StartNewDay();
    driver->WaitReal(0.6);
    // Two calls from day 1 would reach 3 if the second were not ignored.
    EXPECT_EQ(PrefsManager::currentDay(), 2);
    EXPECT_EQ(day->dayDisplayText->text(), "02");
    EXPECT_EQ(day->timeDisplayText->text(), "9:00 AM");
    EXPECT_EQ(game.ReadFile(SaveData::kDayTimeFile), R"({"dayState":4,"timeOfDay":9.0,"noOfCustomersAtCheckout":0})");
    EXPECT_TRUE(sign->canInteract);
    EXPECT_FALSE(refs->InteriorLightsController->AnyLit());
    EXPECT_FALSE(refs->dayEndManager->dayEndUiCanvas->gameObject()->activeSelf());
    // The day's report to the attribution service is accepted and sends nothing; the day's
    // counters start again from 0.
    for (const auto& e : GameplayGame::Analytics()) EXPECT_NE(e.name, "Day_Completed");
    EXPECT_EQ(day->dayCashSpentStr, "12.35");
    EXPECT_EQ(day->playerCashStr, "500.00");
    // A started unit counts as a whole one: 61.2 is reported as 62, where rounding to the nearest
    // would give 61.
    EXPECT_EQ(day->dPlayTime, 62.f);
    // The report strings above keep their values although the counters are cleared, so they must
    // be filled before the reset.
    EXPECT_EQ(PrefsManager::dayCashSpent(), 0.f);
    EXPECT_EQ(PrefsManager::dayPlayTime(), 0.f);
}

TEST_F(Day, ARestartAtNoonResumesTheSameTime) {
    Boot({{"TutorialCompleted", 1}});
    sign->OpenStore(true);
    // 15.1 s at 0.2 hours a second add 3.02 hours to 9:00, which gives 12.02, or 12:01 PM.
    Wait(15.1);
    EXPECT_EQ(day->timeDisplayText->text(), "12:01 PM");
    const float noon = day->timeOfDay;
    game.Leave();
    // Read between leaving and booting, because a restored day is written again at once and would
    // hide what leaving had saved.
    const auto saved = nlohmann::json::parse(game.ReadFile(SaveData::kDayTimeFile));
    EXPECT_EQ(saved["dayState"], 0);
    EXPECT_EQ(saved["timeOfDay"].get<float>(), noon);
    game.Boot();
    Bind();
    // One frame has run since the restore.
    EXPECT_NEAR(day->timeOfDay, noon, 0.005f);
    EXPECT_TRUE(day->isDayStarted);
    EXPECT_EQ(PrefsManager::isStoreOpen(), 1);
    EXPECT_TRUE(sign->openMesh->activeSelf());
}

TEST_F(Day, TheToggleOpensTheStoreOnceAndGoesAway) {
    Boot({{"TutorialCompleted", 1}, {"isOpenShopBtn", 1}});
    Wait(0.5);
    ASSERT_TRUE(Shows(day->openStoreBtn));
    EXPECT_TRUE(Shows(day->offTitleObj));
    // The first press goes through the interface by the button's name; the second calls the
    // handler directly, since the test must reach it even while the button is busy.
    ASSERT_TRUE(driver->Click("openStoreBtn"));
    day->OnOpenStorePressed();  // a second press while it animates
    EXPECT_EQ(ShopOpenSounds(), 1u);
    EXPECT_TRUE(GameConstants::isDayActive);
    EXPECT_TRUE(Shows(day->onTitleObj));
    driver->WaitReal(1.0);
    // Ticked off; the progression goal follows the toggle onto the line.
    EXPECT_FALSE(refs->ObjectiveController->isUrgentObjectiveActive());
    EXPECT_FALSE(Shows(day->openStoreBtn));
    // Closing by the sign asks again and brings the toggle back, off.
    sign->SwitchStoreState();
    driver->WaitReal(0.6);
    EXPECT_TRUE(Shows(day->openStoreBtn));
    EXPECT_TRUE(Shows(day->offTitleObj));
    // The switch has to be set back when it returns, or it would still stand at on from the first
    // press while the store is closed.
    EXPECT_FALSE(day->openStoreToggleSwitch->CurrentValue);
}

}  // namespace
}  // namespace garmora
