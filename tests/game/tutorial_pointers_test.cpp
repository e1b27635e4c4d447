// The tutorial's pointers in the gameplay scene: the tutorial canvas and the guide's hands start
// hidden and are wired to their keys, and tap-pointed taps what the one visible pointer marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/script/Script.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "progression/tutorial/TutorialCanvas.h"
#include "scene/TutorialPointers.h"
#include "store_operation/checkout/CheckOutSystem.h"
#include "store_operation/checkout/InputKeyTut.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// Boots the gameplay scene with the tutorial already completed, so the tests put the canvas and
// its pointers into each state themselves through Show and PointAt. The first test reads how the
// scene is wired; the second drives the tap-pointed command through a script player.
class TutorialPointers : public ::testing::Test {
protected:
    void SetUp() override {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        // The argument true takes in inactive objects; without it the canvas, which starts
        // switched off, would not be found.
        tutorial = game.engine().FindObjectOfType<TutorialCanvas>(true);
        ASSERT_NE(tutorial, nullptr);
    }
    eng::GameObject* Named(const std::string& name) { return game.engine().Find(name); }
    // False for a missing object as well as for a hidden one, so a false result alone does not
    // prove that the name exists.
    bool Canvas(const std::string& name) { return Named(name) && Named(name)->activeInHierarchy(); }

    testsupport::GameplayGame game;
    TutorialCanvas* tutorial = nullptr;
};

TEST_F(TutorialPointers, EverythingStartsHiddenAndTheGuidesHandsSitOnTheirKeys) {
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
    // The null check must be an ASSERT, since the next line dereferences the pointer.
    for (eng::GameObject* p : tutorial->Pointers()) {
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->activeSelf()) << p->name();
    }
    EXPECT_FALSE(tutorial->welcomePanel->gameObject()->activeSelf());
    // Showing one panel also switches on the canvas that holds it, and hiding that panel again
    // below switches the canvas off.
    tutorial->Show(tutorial->welcomePanel->gameObject(), true);
    EXPECT_TRUE(tutorial->gameObject()->activeSelf());
    std::vector<std::string> texts;
    // Texts on inactive children are collected too, so an instruction is found even while its own
    // panel is hidden.
    for (const eng::ui::Text* t : tutorial->gameObject()->GetComponentsInChildren<eng::ui::Text>(true)) texts.push_back(t->text());
    for (const char* text : {"Welcome to your own clothing store!", "Tap to continue", "Drag on the screen to look around.",
                             "Use the joystick to walk."})
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    tutorial->Show(tutorial->welcomePanel->gameObject(), false);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());

    const CheckOutSystem* system = ReferenceManager::Instance()->CheckOutSystem;
    std::vector<std::string> cash, card;
    for (const InputKeyTut* k : system->inputKeysCash) {
        cash.push_back(k->keyValue);
        ASSERT_NE(k->keyHand, nullptr);
        EXPECT_FALSE(k->keyHand->activeSelf());
        // The target resolves while the hand is still inactive, so the wiring can be checked
        // without showing it.
        EXPECT_EQ(PointerTarget(k->keyHand), k->gameObject());
    }
    for (const InputKeyTut* k : system->inputKeysCard) card.push_back(k->keyValue);
    // Whole vectors are compared, so a missing, extra or reordered key fails as well as a wrong
    // value.
    EXPECT_EQ(cash, (std::vector<std::string>{"50", "20", "10", "5", "1", "0.5", "0.25", "0.1", "0.05", "0.01"}));
    EXPECT_EQ(card, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-4"}));
    for (const InputKeyTut* k : {system->inputKeyTutUndoCash, system->inputKeyTutOkCash, system->inputKeyTutResetCash,
                                 system->inputKeyTutUndoCard, system->inputKeyTutOkCard}) {
        ASSERT_NE(k, nullptr);
        ASSERT_NE(k->keyHand, nullptr);
    }
    EXPECT_EQ(system->inputKeyTutOkCard->keyValue, "-3");
    EXPECT_EQ(system->inputKeyTutUndoCash->keyValue, "-2");
}

TEST_F(TutorialPointers, TapPointedTapsWhatTheOnePointerMarksAndFailsOnNoneOrSeveral) {
    eng::ScriptPlayer script(game.engine());
    eng::ScriptOutcome out = script.PlaySource("tap-pointed 0.5\n");
    EXPECT_EQ(out.exitCode, eng::kScriptFailed);
    EXPECT_NE(out.message.find("no pointer shows"), std::string::npos) << out.message;

    // Two pointers at two elements: which to tap is not clear.
    tutorial->PointAt(tutorial->storeBtnHand, Named("settingsBttn"));
    // The two pointers need different targets here; two on the same button would count as one.
    tutorial->PointAt(tutorial->licenseTabHand, Named("storeBttn"));
    out = script.PlaySource("tap-pointed 0.2\n");
    EXPECT_EQ(out.exitCode, eng::kScriptFailed);
    EXPECT_NE(out.message.find("several pointers show: TutorialCanvas/licenseTabHand, TutorialCanvas/storeBtnHand"),
              std::string::npos)
        << out.message;
    // A negative argument is refused as a bad script, a different exit code from a valid command
    // that finds nothing clear to tap.
    EXPECT_EQ(script.PlaySource("tap-pointed -1\n").exitCode, eng::kScriptBad);

    // The hand over the store button, as the licence tutorial shows it, and a frame round the
    // same button count once: a tap opens the store.
    tutorial->PointAt(tutorial->licenseTabHand, nullptr);
    // This moves the hand from settingsBttn, where the several-pointers case left it; with
    // licenseTabHand cleared above, storeBttn is the only target left.
    tutorial->PointAt(tutorial->storeBtnHand, Named("storeBttn"));
    tutorial->PointAt(tutorial->uihighlighter, Named("storeBttn"));
    // The snapshot still lists both pointers, because only the tap merges those that share a
    // target.
    EXPECT_EQ(TutorialGuideSnapshot()["pointers"],
              (nlohmann::json{"TutorialCanvas/storeBtnHand", "TutorialCanvas/uihighlighter"}));
    // The store must be closed beforehand, or its being open at the end would not show that the
    // tap worked.
    ASSERT_FALSE(Canvas("StoreCanvas"));
    out = script.PlaySource("tap-pointed\n");
    EXPECT_EQ(out.exitCode, eng::kScriptOk) << out.message;
    game.engine().Step(1.f / 60.f);
    EXPECT_TRUE(Canvas("StoreCanvas"));
}

}  // namespace
}  // namespace garmora
