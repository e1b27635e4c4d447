// The small parts of the store's day: the on/off switch, the lamps' glow with expansions, the
// day's settings file and the sign's kinds in the store layout.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "foundation/state/PreferenceTable.h"
#include "foundation/ui/ToggleSwitch.h"
#include "player_stock/store/InteriorLightsController.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "store_operation/day/DayCycleSettings.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// Tests small pieces one by one, mostly on an engine that is opened without booting the store. The
// switch fixture puts a toggle on a slider, counts its on and off events and lets frames pass to
// watch the handle move. The parser tests hand in text and read back errors next to the resulting
// values, so they also show what survives a refusal. One layout test boots the real store and
// checks the references that its sign and lamps need.
class Switch : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = game.Open();
        eng::GameObject* canvas = eng::ui::CreateCanvas(e, "HUD");
        slider = eng::ui::CreateSlider(canvas->transform(), "Track", {200, 60});
        // The toggle sits on the slider's own object and gets its reference by hand, since no
        // scene is loaded to wire it.
        toggle = slider->gameObject()->AddComponent<ToggleSwitch>();
        toggle->_slider = slider;
        // Counting events apart from the state lets a test tell a real change from a repeated or
        // silent one.
        toggle->onToggleOn.AddListener([this] { ++ons; });
        toggle->onToggleOff.AddListener([this] { ++offs; });
        driver = std::make_unique<eng::PlayDriver>(e);
        // One frame lets the new components start before a test taps the switch.
        driver->Frames(1);
    }
    GameplayGame game;
    eng::ui::Slider* slider = nullptr;
    ToggleSwitch* toggle = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
    int ons = 0, offs = 0;
};

TEST_F(Switch, TapsRaiseAnEventOnlyOnARealChangeAndTheHandleSlidesThere) {
    toggle->Toggle();
    EXPECT_EQ(ons, 1);
    driver->Wait(0.25);
    // A wide band instead of exactly 0.5, because the number of frames that fit in the wait shifts
    // the handle a little.
    EXPECT_GT(slider->value(), 0.2f);
    EXPECT_LT(slider->value(), 0.8f) << "half way through its ease-in-out slide";
    // Together with the first wait this makes 0.55 s, just past the half-second slide, so the
    // handle must rest exactly on 1.
    driver->Wait(0.3);
    EXPECT_EQ(slider->value(), 1.f);
    toggle->SetStateAndStartAnimation(true);
    EXPECT_EQ(ons, 1) << "already on";
    toggle->Toggle();
    EXPECT_EQ(offs, 1);

    // Without useToggleOff a tap on a switch that is on does nothing.
    toggle->useToggleOff = false;
    // The switch is off at this point, so the first tap turns it on and raises the second on
    // event; the next tap is the one that gets ignored.
    toggle->Toggle();
    toggle->Toggle();
    EXPECT_TRUE(toggle->CurrentValue);
    EXPECT_EQ(ons, 2);
    EXPECT_EQ(offs, 1);
}

TEST_F(Switch, ShowingAStoredStateRaisesNothingAndSlidesFromTheFarEnd) {
    toggle->ChangeHandleState(true);
    EXPECT_EQ(ons, 0);
    driver->Frames(1);
    // The handle does not jump to the stored state: it starts near 0 and has barely moved after
    // one frame.
    EXPECT_LT(slider->value(), 0.2f);
    driver->Wait(0.6);
    EXPECT_EQ(slider->value(), 1.f);
    toggle->ChangeHandleState(false);
    driver->Wait(0.6);
    EXPECT_EQ(slider->value(), 0.f);
    EXPECT_EQ(offs, 0);
    // The curve meets its middle and its end exactly, which the exact comparisons with 0 and 1
    // after a slide depend on.
    EXPECT_EQ(ToggleSwitch::SlideEase(0.5f), 0.5f);
    EXPECT_EQ(ToggleSwitch::SlideEase(1.f), 1.f);
}

TEST(InteriorLights, ExpansionLampsLightOnlyOnceBought) {
    GameplayGame game;
    eng::Engine& e = game.Open();
    // Makes each glow inactive, so a lamp found lit was lit by the controller.
    auto lamp = [&](const char* name) {
        eng::GameObject* glow = e.CreateObject(name);
        glow->SetActive(false);
        return InteriorLight{glow};
    };
    auto* c = e.CreateObject("Lights")->AddComponent<InteriorLightsController>();
    c->defaultInteriorLightsHolder.interiorLights = {lamp("Base1"), lamp("Base2")};
    // A holder's place in the list is tied to the number of expansions bought: holder 0 needs at
    // least 1, holder 1 at least 2. With 1 bought, the first lights and the second stays dark.
    c->interiorLightsHolders.resize(2);
    c->interiorLightsHolders[0].interiorLights = {lamp("Expansion1")};
    c->interiorLightsHolders[1].interiorLights = {lamp("Expansion2")};
    // The rows run in order on the same lamps. The last one switches off from the fully lit state
    // of the row before, so it proves that lamps really go out.
    const struct {
        int bought;
        bool state;
        bool base, first, second;
    } cases[] = {{0, true, true, false, false}, {1, true, true, true, false}, {2, true, true, true, true},
                 {2, false, false, false, false}};
    for (const auto& k : cases) {
        // Written before each call on one controller, so the number must be read again on every
        // switch and not kept from the start.
        eng::Prefs().SetInt("currentExpansion", k.bought);
        c->SetInteriorLight(k.state);
        // Looks at the second base lamp, which would stay dark if the controller handled just the
        // first of a holder.
        EXPECT_EQ(c->defaultInteriorLightsHolder.interiorLights[1].LightGlow->activeSelf(), k.base) << k.bought;
        EXPECT_EQ(c->interiorLightsHolders[0].interiorLights[0].LightGlow->activeSelf(), k.first) << k.bought;
        EXPECT_EQ(c->interiorLightsHolders[1].interiorLights[0].LightGlow->activeSelf(), k.second) << k.bought;
    }
}

TEST(DayCycleSettingsFile, RefusesADayThatCannotRun) {
    // The cases cover the value, the order of the hours, unknown names, wrong types and a text
    // that is no object. An endTime of 30 comes after the default start but lies outside 0..24,
    // and it shares the message for a wrong order.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"dayDuration": 0})", "day.json: dayDuration: must be above 0"},
        {R"({"dayDuration": -5})", "day.json: dayDuration: must be above 0"},
        {R"({"startTime": 20, "endTime": 18})", "day.json: endTime: must be after startTime"},
        {R"({"startTime": 9, "endTime": 9})", "day.json: endTime: must be after startTime"},
        {R"({"endTime": 30})", "day.json: endTime: must be after startTime, both within 0..24"},
        {R"({"dayLength": 60})", "day.json: dayLength: unknown field"},
        {R"({"dayDuration": "long"})", "day.json: dayDuration: must be a number"},
        {"[1]", "day.json: must be an object"},
    };
    for (const auto& c : cases) {
        const DayCycleSettingsLoad load = ParseDayCycleSettings(c.text, "day.json");
        ASSERT_FALSE(load.ok()) << c.text;
        // Matches the start of the message, so a row may leave out the end, such as the note on
        // the range 0..24.
        EXPECT_EQ(load.errors.front().rfind(c.error, 0), 0u) << load.errors.front();
        // Holds even for the rows that give a duration of their own: a refused -5 must not reach
        // the settings.
        EXPECT_EQ(load.settings.dayDuration, 120.f) << "the defaults stay";
    }
    const DayCycleSettingsLoad fine = ParseDayCycleSettings(R"({"dayDuration": 60, "startTime": 8, "endTime": 20})", "d");
    EXPECT_TRUE(fine.ok());
    EXPECT_EQ(fine.settings.dayDuration, 60.f);
    EXPECT_EQ(fine.settings.endTime, 20.f);
}

TEST(PreferenceTable, ValuesFromOutsideMustFitTheKeysType) {
    // The key fixes the type. A numbered key is accepted with digits after its name and refused
    // with a letter. 99999999999 does not fit a 32-bit whole number, and 1e40 is beyond the
    // largest float, so both are refused instead of being cut to fit.
    const struct {
        const char* assignment;
        const char* error;  // empty: accepted
    } cases[] = {
        {"TutorialCompleted=1", ""},
        {"playerCash=12.5", ""},
        {"hiredCashierName=Ann Lee", ""},
        {"endDayTutShown=1", ""},
        {"productLicenses3=1", ""},
        {"currentDay=-2", ""},
        {"currentDay=2.5", "'currentDay' takes a whole number, not '2.5'"},
        {"currentDay=99999999999", "'currentDay' takes a whole number"},
        {"energy=", "'energy' takes a whole number"},
        {"playerCash=inf", "'playerCash' takes a number"},
        {"playerCash=1e40", "'playerCash' takes a number"},
        {"productLicensesX=1", "'productLicensesX' is not a preference of the game"},
        {"unknownKey=1", "'unknownKey' is not a preference of the game"},
        {"=1", "is not KEY=VALUE"},
    };
    for (const auto& c : cases) {
        const std::string error = CheckPreference(c.assignment);
        if (*c.error == '\0')
            EXPECT_EQ(error, "") << c.assignment;
        else
            EXPECT_EQ(error.find(c.error) != std::string::npos, true) << c.assignment << ": " << error;
    }
    GameplayGame game;
    game.Open();
    EXPECT_EQ(WritePreference(eng::Prefs(), "playerCash=12.5"), "");
    // The text splits at the first equals sign, so a later one stays part of the value.
    EXPECT_EQ(WritePreference(eng::Prefs(), "hiredCashierName=Ann=Lee"), "");
    EXPECT_EQ(eng::Prefs().GetFloat("playerCash"), 12.5f);
    EXPECT_EQ(eng::Prefs().GetString("hiredCashierName"), "Ann=Lee");
    EXPECT_NE(WritePreference(eng::Prefs(), "shopLevel=high"), "");
    EXPECT_FALSE(eng::Prefs().HasKey("shopLevel")) << "a refused value is not written";
}

TEST(StoreLayoutSign, TheRealStoreHasOneSignWithBothFacesAndTheLampGlows) {
    GameplayGame game;
    game.Boot();
    StoreLayout* store = StoreLayout::Find();
    ASSERT_NE(store, nullptr);
    ASSERT_NE(store->openCloseSign, nullptr);
    ASSERT_NE(store->signOpenFace, nullptr);
    ASSERT_NE(store->signClosedFace, nullptr);
    ASSERT_NE(store->storeFrontPlayerPos, nullptr);
    // Equal colours would make the open and the closed sign look the same.
    EXPECT_NE(store->signRedColor, store->signGreenColor);
    ASSERT_FALSE(store->lightGlows.empty());
    EXPECT_EQ(store->lightGlows[0].size(), 4u);
    for (eng::GameObject* glow : store->lightGlows[0]) EXPECT_FALSE(glow->activeSelf()) << "dark by day";
}

TEST(StoreLayoutSign, OnlyTheSignTakesItsColoursAndOneSignAtMost) {
    // Several mistakes share one layout: a second sign, a prop with a sign's colour and a face
    // without its text. The parser has to collect them all instead of stopping at the first.
    const std::string base = R"({"materials": [], "objects": [
        {"kind": "openCloseSign", "name": "Sign", "position": [0, 0, 0], "size": [1, 1, 1], "color": [0, 0, 0],
         "redColor": [1, 0, 0], "greenColor": [0, 1, 0]},
        {"kind": "openCloseSign", "name": "Sign2", "position": [0, 0, 0], "size": [1, 1, 1], "color": [0, 0, 0]},
        {"kind": "prop", "name": "Box", "position": [0, 0, 0], "size": [1, 1, 1], "color": [0, 0, 0],
         "redColor": [1, 0, 0]},
        {"kind": "signOpenFace", "name": "Open", "position": [0, 0, 0]}]})";
    const StoreLayoutLoad load = ParseStoreLayout(base, "t.json");
    // Searches every error for a fragment, so the order of the messages does not matter.
    auto has = [&](const std::string& text) {
        for (const auto& e : load.errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("t.json: objects[2].redColor: only the open/close sign has a redColor"));
    EXPECT_TRUE(has("needs at most one openCloseSign of the first store, found 2"));
    // Accepts either wording, as long as the missing text of object 3 is reported.
    EXPECT_TRUE(has("t.json: objects[3]: missing field \"text\"") || has("objects[3].text"));
    // The counterpart to the prop: the same field on a sign must raise no error.
    EXPECT_FALSE(has("objects[0].redColor"));
}

}  // namespace
}  // namespace garmora
