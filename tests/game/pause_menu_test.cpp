// The window's pause panel: built from its canvas file, it tells which button a click hit while
// the game stands still, and hides again on resume.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "scene/PauseMenu.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

TEST(PauseMenu, AClickOnResumeOrQuitIsTheChoiceAndElsewhereNothing) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.Boot();
    auto* ui = e.GetModule<eng::ui::UiSystem>();
    PauseMenu menu(e);
    EXPECT_EQ(menu.Click({640, 360}), PauseMenu::Choice::None) << "not shown yet";
    menu.Show(true);
    // Showing the panel and pausing the engine are separate steps, and hiding and resuming below
    // are too. No frame is stepped in between, so clicks are resolved without the game running.
    e.SetApplicationPause(true);
    EXPECT_EQ(ui->OpenCanvasNames().back(), "PauseCanvas");
    // Takes the centre of the element's actual rectangle, so the test holds when the canvas file
    // moves a button.
    const auto at = [&](const char* path) { return ui->ScreenRectOf(ui->Find("PauseCanvas/Panel/" + std::string(path))).center(); };
    EXPECT_EQ(menu.Click(at("ResumeBttn")), PauseMenu::Choice::Resume);
    EXPECT_EQ(menu.Click(at("SettingsBttn")), PauseMenu::Choice::Settings);
    EXPECT_EQ(menu.Click(at("QuitBttn")), PauseMenu::Choice::Quit);
    EXPECT_EQ(menu.Click(at("Title")), PauseMenu::Choice::None);
    EXPECT_EQ(menu.Click({5, 5}), PauseMenu::Choice::None) << "the dimmed screen around the panel";
    std::vector<const eng::ui::Text*> texts = ui->VisibleTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const eng::ui::Text* t) { return t->text() == "Paused"; }));
    menu.Show(false);
    e.SetApplicationPause(false);
    // The same button that gave Resume above now gives nothing, so the answer depends on the panel
    // being shown, not just on the position.
    EXPECT_EQ(menu.Click(at("ResumeBttn")), PauseMenu::Choice::None);
    for (const std::string& name : ui->OpenCanvasNames()) EXPECT_NE(name, "PauseCanvas");
}

TEST(PauseMenu, SettingsResumesThenShowsTheSettingsPanel) {
    testsupport::GameplayGame game;
    eng::Engine& e = game.Boot();
    auto* ui = e.GetModule<eng::ui::UiSystem>();
    // Static, so it needs no menu object. The panel is looked for after one engine step, which
    // requires the game to be running rather than paused.
    PauseMenu::OpenSettings();
    e.Step(1.f / 60.f);
    const std::vector<std::string> open = ui->OpenCanvasNames();
    EXPECT_NE(std::find(open.begin(), open.end(), "SettingsCanvas"), open.end());
}

}  // namespace
}  // namespace garmora
