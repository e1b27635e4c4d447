// The objective line: the tick-and-slide sequence on real seconds, the progression gate, the
// urgent lock and the slide back in after a pop-up, as the player sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/persist/TextFile.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvases.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/objectives/ObjectiveScene.h"
#include "progression/objectives/ProgressionObjectiveController.h"
#include "store_operation/day/DayController.h"
#include "store_operation/day/OpenCloseSignInteractable.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// The driver comes after the game so that it is destroyed first. A test may call Boot several
// times; each call fetches the pointers again, as those from the earlier boot no longer apply.
class ObjectiveLine : public ::testing::Test {
protected:
    void Boot(int tutorialCompleted = 1) {
        game.BootWithPrefs({{"TutorialCompleted", tutorialCompleted}, {"LicenseTutPref", 1}});
        refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr);
        line = refs->ObjectiveController;
        ASSERT_NE(line, nullptr);
        // The line on its own: the scene's goals announce nothing unless a test asks them to.
        goals = refs->progressionObjController;
        ASSERT_NE(goals, nullptr);
        // Stops the controller's pending timed calls, then takes it out of the references. The
        // pointer stays in `goals`, so a test can put it back. Announcements still reach the line,
        // because they travel through a static event.
        goals->CancelInvoke();
        refs->progressionObjController = nullptr;
        driver = std::make_unique<eng::PlayDriver>(game.engine());
    }
    nlohmann::json Snap() { return ObjectiveSnapshot(game.engine()); }
    std::string Text() const { return line->objectiveTxt->text(); }
    // Counts through the silent audio output, and gives 0 when there is none. The count runs from
    // boot, so a test compares it with an earlier reading.
    std::size_t Chimes() {
        auto* audio = game.engine().GetModule<eng::audio::AudioModule>();
        return audio && audio->silent() ? audio->silent()->CountOf("events/objective_done") : 0;
    }
    // Real seconds, frame by frame, noting each instruction text the line shows.
    void WaitRealNoting(double seconds, std::vector<std::string>& seen) {
        // Rounds to the nearest frame, so that 0.95 seconds gives 57 frames even if the product
        // comes out slightly below 57. It counts on the driver stepping at sixty frames a second.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            driver->Frames(1);
            // Asks for the whole hierarchy, so a text inside a hidden panel does not count as
            // shown. Repeats in a row are noted once.
            const bool textShows = line->objectiveTxt->gameObject()->activeInHierarchy();
            if (textShows && (seen.empty() || seen.back() != Text())) seen.push_back(Text());
        }
    }

    GameplayGame game;
    ReferenceManager* refs = nullptr;
    ObjectiveController* line = nullptr;
    ProgressionObjectiveController* goals = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(ObjectiveLine, AFirstDayShowsTheUrgentOpenStoreLineThatOpeningTicksOffAndSlidesAway) {
    Boot();
    nlohmann::json s = Snap();
    EXPECT_EQ(s["shown"], true);
    EXPECT_EQ(s["kind"], "urgent");
    EXPECT_EQ(s["title"], "URGENT");
    EXPECT_EQ(s["text"], "Open the store with the sign at the entrance.");
    EXPECT_EQ(line->titleTxt->color, line->color_Urgent);
    // If the two colours were equal, the check above would pass for either kind.
    EXPECT_NE(line->color_Urgent, line->color_Objective);

    refs->OpenCloseStore->OpenStore(true);
    s = Snap();
    EXPECT_EQ(s["tick"], true);
    EXPECT_EQ(s["sequence"], "tick");
    EXPECT_EQ(s["kind"], "objective") << "the kind changes at once";
    // The tick lasts 0.6 real seconds and the slide out 0.4. At 0.7 the tick is over and the slide
    // running; at 1.05 both are done and the panel is hidden.
    driver->WaitReal(0.7);
    EXPECT_EQ(Snap()["sequence"], "slideOut");
    EXPECT_EQ(line->objPanelAnimation->currentClip(), line->slideOutAnimName);
    driver->WaitReal(0.35);
    s = Snap();
    EXPECT_EQ(s["shown"], false);
    EXPECT_EQ(s["active"], false);
    EXPECT_EQ(s["sequence"], "none");
}

TEST_F(ObjectiveLine, TwoCompletionsATenthApartShowOnlyTheSecondAfterOneTickAndSlide) {
    Boot();
    // Taken before the first completion, since booting may already have chimed.
    const std::size_t chimesBefore = Chimes();
    std::vector<std::string> seen;
    line->CompleteAndUpdateObjective("First goal", ObjectiveType::objective);
    WaitRealNoting(0.1, seen);
    // The second completion restarts the sequence at 0.1, so it ends at 1.1 instead of 1.0.
    line->CompleteAndUpdateObjective("Second goal", ObjectiveType::tutorial);
    EXPECT_EQ(line->currentObjType, ObjectiveType::urgent) << "the old kind holds until the new text shows";
    WaitRealNoting(0.95, seen);
    // The clock stands at 1.05, when the first goal would already be showing had it not been
    // replaced. The urgent text is not noted either, because the tick hides it from the start.
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_EQ(Snap()["tick"], true);
    // Reaches 1.15, just past the end of the restarted sequence.
    WaitRealNoting(0.1, seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"Second goal"}));
    const nlohmann::json s = Snap();
    EXPECT_EQ(s["title"], "TUTORIAL");
    EXPECT_EQ(s["tick"], false);
    EXPECT_EQ(s["kind"], "tutorial");
    EXPECT_EQ(Chimes() - chimesBefore, 2u) << "each completion chimes";
    EXPECT_EQ(line->objPanelAnimation->currentClip(), line->slideInAnimName);
}

TEST_F(ObjectiveLine, WithGameTimeStoppedTheCompletionStillEndsOnRealSeconds) {
    Boot();
    eng::Time::setTimeScale(0.f);
    // Compared for exact equality at the end, which shows that not one frame advanced game time.
    const double gameTime = game.engine().time().timeAsDouble;
    line->CompleteAndUpdateObjective("Buy a licence", ObjectiveType::objective);
    // 0.9 is 0.3 into the slide out, so the old text is still in place but already well away from
    // its resting position.
    driver->WaitReal(0.9);
    EXPECT_NE(Snap()["text"], "Buy a licence");
    // The slide-out clip moves on real time too.
    eng::Transform* slide = line->titleTxt->transform()->parent();
    EXPECT_GT(slide->localPosition().y, 100.f);
    // At 1.05 the slide out is over and the text has been swapped; the further 0.4 leaves time for
    // the slide in to finish.
    driver->WaitReal(0.15);
    EXPECT_EQ(Snap()["text"], "Buy a licence");
    EXPECT_EQ(Snap()["shown"], true);
    EXPECT_EQ(game.engine().time().timeAsDouble, gameTime);
    driver->WaitReal(0.4);
    EXPECT_NEAR(slide->localPosition().y, 0.f, 0.01f) << "slid back in";
}

TEST_F(ObjectiveLine, TheProgressionGateLetsAGoalThroughOnlyAfterTheTutorialAndWithoutAnUrgentLine) {
    struct Case {
        int tutorialCompleted;
        bool isTutorial;
        ObjectiveType showing;
        // The log line names the check that stopped the goal, which the unchanged text alone could
        // not tell.
        const char* line;
        bool updated;
    };
    // The second case has both a running tutorial and an urgent line, and the log must name the
    // tutorial, so that check comes first. The last case shows that a line of the tutorial kind
    // does not block; an urgent one does.
    const Case cases[] = {
        {0, false, ObjectiveType::objective, "POS :- Invoked : Returned : PrefsManager.tutorialCompleted == 0", false},
        {1, true, ObjectiveType::urgent, "POS :- Invoked : Returned : GameConstants.isTutorial", false},
        {1, false, ObjectiveType::urgent, "POS :- Invoked : Returned : currentObjType == ObjectiveType.urgent", false},
        {1, false, ObjectiveType::tutorial, "POS :- Invoked : Updated :", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Boot(c.tutorialCompleted);
        // The controller returns to its place with its debug flag on before the announcement,
        // because the case is judged by the gate's log lines.
        goals->isDebug = true;
        refs->progressionObjController = goals;
        line->UpdateObjective("What shows now", c.showing, true);
        GameConstants::isTutorial = c.isTutorial;
        // Drops what booting and setting up have logged, so a match can only come from this
        // announcement.
        eng::Log::ClearCaptured();
        ProgressionObjectiveController::onObjectiveUpdated.Invoke("Buy the shoes licence", ObjectiveType::objective);
        EXPECT_TRUE(GameplayGame::Logged(c.line));
        // Longer than tick and slide together, 0.6 + 0.4, so a goal that was let through must be
        // showing by now.
        driver->WaitReal(1.1);
        EXPECT_EQ(Text(), c.updated ? "Buy the shoes licence" : "What shows now");
        // Not kept: nothing shows later either.
        GameConstants::isTutorial = false;
        // With the tutorial flag lowered, a goal held back for later would have another full
        // sequence's time to appear.
        driver->WaitReal(1.1);
        EXPECT_EQ(Text(), c.updated ? "Buy the shoes licence" : "What shows now");
    }
}

TEST_F(ObjectiveLine, ClosingUnderAnUrgentLineLetsAnAnnouncementThroughThatReplacesTheClose) {
    Boot();
    ASSERT_TRUE(line->isUrgentObjectiveActive());
    // The urgent lock falls as soon as the close is asked for, not when the panel has gone, so an
    // announcement can pass during the closing sequence.
    line->CompleteAndCloseObjective();
    EXPECT_FALSE(line->isUrgentObjectiveActive());
    driver->WaitReal(0.2);
    ProgressionObjectiveController::onObjectiveUpdated.Invoke("Expand the store", ObjectiveType::objective);
    // The announcement came 0.2 into the close and starts its own sequence. After 1.1 more both
    // would be over, so a visible panel proves that the pending hide was dropped.
    driver->WaitReal(1.1);
    const nlohmann::json s = Snap();
    EXPECT_EQ(s["shown"], true);
    EXPECT_EQ(s["active"], true);
    EXPECT_EQ(s["text"], "Expand the store");
    EXPECT_EQ(s["title"], "OBJECTIVE");
}

TEST_F(ObjectiveLine, APopUpsCloseSlidesTheLineBackOnlyWhenItWasShowing) {
    for (const bool wasActive : {true, false}) {
        SCOPED_TRACE(wasActive);
        Boot();
        // Clears the flag as well as hiding the panel, which is the difference the two passes
        // compare.
        if (!wasActive) line->CloseObjectivePanel();
        line->ObjectivePanel->SetActive(false);  // a pop-up hides the panel, leaving the flag
        UICanvases* canvases = refs->UICanvases;
        // Off and on again, as a pop-up does when it opens and closes. The return must slide the
        // line in by its flag, since the panel is inactive in both passes.
        canvases->SetCanvases(false, {});
        canvases->SetCanvases(true, {});
        EXPECT_EQ(line->ObjectivePanel->activeSelf(), wasActive);
        EXPECT_EQ(Snap()["shown"], wasActive);
        EXPECT_EQ(line->objPanelAnimation->IsPlaying(line->slideInAnimName), wasActive);
    }
}

}  // namespace
}  // namespace garmora

namespace garmora {
namespace {

// A copy of the three files the line reads, one fault each, names the file and the field.
TEST(ObjectiveContent, AFaultInTheCanvasItsClipsOrItsTermsNamesTheFileAndField) {
    namespace fs = std::filesystem;
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // Each `from` must appear in the shipped file exactly as written, spaces included. The faults
    // cover a number out of range, a wrong type, names of a clip and a term that do not exist, and
    // a renamed node that leaves a controller field unfilled.
    const Case cases[] = {
        {"\"tickTime\": 0.6", "\"tickTime\": -1", "ui/objective_canvas.json: values.tickTime: must be a number of real seconds, 0 to 10"},
        {"\"slideOutTime\": 0.4", "\"slideOutTime\": \"soon\"", "ui/objective_canvas.json: values.slideOutTime:"},
        {"\"slideInAnimName\": \"ObjectiveSlideIn\"", "\"slideInAnimName\": \"Nowhere\"",
         "ui/objective_canvas.json: values.slideInAnimName: no clip \"Nowhere\" in anim/clips"},
        {"\"Objective/Urgent\"", "\"Objective/Hurry\"",
         "ui/objective_canvas.json: values.localizedString_Urgent: no term \"Objective/Hurry\" in localization"},
        {"\"color_Urgent\": \"#FF3B30\"", "\"color_Urgent\": 7", "ui/objective_canvas.json: values.color_Urgent"},
        {"\"name\": \"Tick\"", "\"name\": \"Check\"", "ObjectiveController.tick"},
    };
    // The shipped files give no errors, so whatever a case reports comes from its own fault.
    EXPECT_TRUE(ObjectiveContentErrors(GARMORA_SOURCE_ASSETS).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // A new copy for each case keeps faults from adding up and leaves the source assets
        // untouched. The whole tree is copied because the check also looks up clips and
        // localization terms.
        testsupport::TempDir assets;
        fs::copy(GARMORA_SOURCE_ASSETS, assets.path(), fs::copy_options::recursive);
        const fs::path file = assets.path() / "ui" / "objective_canvas.json";
        std::string text = *eng::ReadTextFile(file);
        const std::size_t at = text.find(c.from);
        // Stops the test if the shipped file has changed its wording, as there would then be
        // nothing to break.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before the check reads the file.
        std::ofstream(file, std::ios::trunc) << text;
        const std::vector<std::string> errors = ObjectiveContentErrors(assets.path());
        // One fault may produce several errors, so it is enough that one of them contains the
        // expected words.
        bool named = false;
        for (const std::string& e : errors) named = named || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(named) << (errors.empty() ? std::string("no error") : errors.front());
    }
}

}  // namespace
}  // namespace garmora
