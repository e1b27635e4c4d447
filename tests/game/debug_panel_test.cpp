// The frame-time overlay, its time-scale buttons, the decimal check and the debug panel's crash
// confirmation.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/InputField.h"
#include "foundation/misc/DebugHooks.h"
#include "foundation/misc/DebugPanel.h"
#include "foundation/misc/FPSDisplay.h"
#include "store_operation/checkout/CheckoutNumbers.h"
#include "store_operation/customers/CustomersManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

// Matches a substring at exactly the given level, anywhere in the lines captured since the last
// clear. Callers clear the capture first, otherwise a line from an earlier step could satisfy a
// check or break a negative one.
bool Logged(eng::LogLevel level, const std::string& text) {
    const auto& lines = eng::Log::Captured();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const eng::LogLine& l) { return l.level == level && l.text.find(text) != std::string::npos; });
}

TEST(FPSDisplay, ASteadyFiftyFramesASecondReads20MsAnd50Fps) {
    eng::Engine engine;
    auto* fps = engine.CreateObject("Fps")->AddComponent<FPSDisplay>();
    // The smoothed time starts at 0 and closes a tenth of the gap each frame, so the run must be
    // long enough to settle: the gap of 20 ms falls below the 0.01 ms tolerance after about 73
    // frames.
    for (int i = 0; i < 300; ++i) engine.Step(0.02f);
    EXPECT_EQ(fps->text, "20.0 ms (50 fps)");
    EXPECT_NEAR(fps->msec, 20.f, 0.01f);
}

TEST(FPSDisplay, TheFrameTimeIsSmoothedOverFrames) {
    eng::Engine engine;
    auto* fps = engine.CreateObject("Fps")->AddComponent<FPSDisplay>();
    engine.Step(0.02f);
    EXPECT_NEAR(fps->deltaTime, 0.002f, 1e-6f) << "a tenth of the way from 0";
    EXPECT_EQ(FPSDisplay::Format(2.f, 500.f), "2.0 ms (500 fps)");
    EXPECT_EQ(FPSDisplay::Format(16.66f, 60.02f), "16.7 ms (60 fps)");
    // Both inputs are exact in binary, so they are true ties; rounding halves to even would give
    // 20.2 and 50 instead.
    EXPECT_EQ(FPSDisplay::Format(20.25f, 50.5f), "20.3 ms (51 fps)") << "halves round away from zero";
}

TEST(FPSDisplay, TheTimeScaleButtonsStepAndWrapToOne) {
    eng::Engine engine;
    auto* fps = engine.CreateObject("Fps")->AddComponent<FPSDisplay>();
    engine.Step(0.02f);
    fps->YScaleStep = 0.5f;
    fps->MaxTimeScale = 2.f;
    // Each press continues from the scale the previous one left: 1 + 0.5 = 1.5, then 2, which is
    // still allowed because it equals the maximum; 2.5 would pass it, so the scale returns to 1.
    for (float expected : {1.5f, 2.f, 1.f, 1.5f}) {
        fps->ShuffleTimeScaleAtYScaleStep();
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), expected);
    }
    // The loop above ends at 1.5, and the whole steps below are counted from 1.
    eng::Time::setTimeScale(1.f);
    fps->MaxTimeScaleSingle = 3.f;
    for (float expected : {2.f, 3.f, 1.f}) {
        fps->ShuffleTimeScaleSingleStep();
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), expected);
    }
}

TEST(DotCommaCompare, ReadsTheFieldInTheDevicesNumberFormat) {
    const struct {
        char separator;
        const char* input;
        // The other separator makes the input invalid, so "2,5" under '.' is rejected and not read
        // as 2 or 25. Empty text is invalid too.
        bool ok;
    } cases[] = {{'.', "2.5", true}, {',', "2,5", true}, {'.', "2,5", false}, {',', "abc", false}, {'.', "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        eng::Engine engine;
        eng::GameObject* go = engine.CreateObject("Check");
        auto* field = go->AddComponent<eng::ui::InputField>();
        field->SetTextWithoutNotify(c.input);
        auto* check = go->AddComponent<DotCommaCompare>();
        check->inputField = field;
        SetDecimalSeparator(c.separator);
        // Without this, the message of an earlier case could answer for this one.
        eng::Log::ClearCaptured();
        check->ReadDecimalInput();
        // The two checks together demand exactly one outcome per input, either the value or the
        // warning.
        EXPECT_EQ(Logged(eng::LogLevel::Info, "Decimal Input: "), c.ok);
        EXPECT_EQ(Logged(eng::LogLevel::Warning, "Invalid decimal input."), !c.ok);
    }
    // The separator is set outside the engine object, so it would carry over into later tests.
    SetDecimalSeparator('.');
}

TEST(DebugPanel, HiddenUntilToggledAndEachCrashWaitsForItsConfirmation) {
    testsupport::GameplayGame game;
    game.BootWithPrefs({{"TutorialCompleted", 1}});
    DebugPanel* panel = DebugPanel::Instance();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->shown()) << "a normal start shows no debug panel";
    eng::Log::ClearCaptured();
    ToggleDebugPanel();
    EXPECT_TRUE(panel->shown());
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "I have been Enabled"));

    eng::Log::ClearCaptured();
    panel->crashExitBttn->onClick.Invoke();
    EXPECT_TRUE(panel->confirm->activeSelf());
    EXPECT_FALSE(Logged(eng::LogLevel::Warning, "sudden exit")) << "nothing runs on the first tap";
    panel->noBttn->onClick.Invoke();
    EXPECT_FALSE(panel->confirm->activeSelf());
    // Invoking the event directly reaches the button although its dialog is closed, which shows
    // that No dropped the pending action and did not merely hide the dialog.
    panel->yesBttn->onClick.Invoke();
    EXPECT_FALSE(Logged(eng::LogLevel::Warning, "sudden exit")) << "a cancelled crash stays cancelled";

    panel->crashExitBttn->onClick.Invoke();
    panel->yesBttn->onClick.Invoke();
    EXPECT_TRUE(Logged(eng::LogLevel::Warning, "sudden exit"));

    // The flag is static and outlives this game, so its value is kept here and put back after the
    // toggle is checked.
    const bool before = CustomersManager::isDebugActive;
    panel->customersDebugBttn->onClick.Invoke();
    EXPECT_NE(CustomersManager::isDebugActive, before);
    CustomersManager::isDebugActive = before;
    ToggleDebugPanel();
    EXPECT_FALSE(panel->shown());
    EXPECT_TRUE(Logged(eng::LogLevel::Error, "I have been Disabled"));
}

}  // namespace
}  // namespace garmora
