// The settings panel as a player uses it (opened from the HUD, switches tapped, the slider
// dragged), the switch group, the graphics presets and the quality table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/persist/TextFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/script/PlayDriver.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "foundation/settings/LayerCulling.h"
#include "foundation/settings/Quality.h"
#include "foundation/settings/QualityManager.h"
#include "foundation/settings/QualityTable.h"
#include "foundation/settings/SettingsCanvas.h"
#include "foundation/settings/SettingsScene.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/ToggleSwitchGroupManager.h"
#include "player_stock/player/PlayerController.h"
#include "progression/tutorial/TutorialController.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

using testsupport::GameplayGame;

// ---------------------------------------------------------------- the switch group

class Group : public ::testing::Test {
protected:
    // Three switches under one group, none on; the group wakes when the canvas is shown.
    void Make(bool allCanBeToggledOff, int count = 3) {
        eng::Engine& e = game.Open();
        canvas = eng::ui::CreateCanvas(e, "Panel");
        // The canvas is inactive before the group is added, so the group does not wake until its
        // setting and its switches are in place. Waking earlier would find no switches to
        // register.
        canvas->SetActive(false);
        group = canvas->AddComponent<ToggleSwitchGroupManager>();
        group->allCanBeToggledOff = allCanBeToggledOff;
        for (int i = 0; i < count; ++i) {
            auto* slider = eng::ui::CreateSlider(canvas->transform(), "S" + std::to_string(i), {100, 40});
            auto* s = slider->gameObject()->AddComponent<ToggleSwitch>();
            s->_slider = slider;
            // The index is captured by value because the loop variable is gone by the time an
            // event fires. Both listeners append to one list, so the tests can check the order of
            // events across switches.
            s->onToggleOn.AddListener([this, i] { events.push_back("on" + std::to_string(i)); });
            s->onToggleOff.AddListener([this, i] { events.push_back("off" + std::to_string(i)); });
            switches.push_back(s);
        }
        driver = std::make_unique<eng::PlayDriver>(e);
    }
    std::vector<bool> Values() const {
        std::vector<bool> v;
        for (const ToggleSwitch* s : switches) v.push_back(s->CurrentValue);
        return v;
    }
    // Members are destroyed in reverse order, so the driver, which is built on the engine, goes
    // before the game that owns that engine. Keep the game declared first.
    GameplayGame game;
    eng::GameObject* canvas = nullptr;
    ToggleSwitchGroupManager* group = nullptr;
    std::vector<ToggleSwitch*> switches;
    std::vector<std::string> events;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(Group, OneChoiceStaysOnAndATapOnItRaisesNothing) {
    Make(false);
    canvas->SetActive(true);
    driver->Frames(1);
    ASSERT_EQ(group->toggleSwitches().size(), 3u);
    EXPECT_EQ(Values(), (std::vector<bool>{true, false, false})) << "the first registered is switched on at start";
    // Drops whatever the start-up choice of the first switch raised, leaving just what the taps
    // cause.
    events.clear();
    switches[0]->Toggle();
    EXPECT_EQ(Values(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(events.empty());
    switches[2]->Toggle();
    EXPECT_EQ(Values(), (std::vector<bool>{false, false, true}));
    // The switch that loses its place reports off before the new one reports on, so a listener
    // never hears of two being on at once.
    EXPECT_EQ(events, (std::vector<std::string>{"off0", "on2"}));
}

TEST_F(Group, WhenAllMayBeOffTheOneThatIsOnTurnsEveryoneOff) {
    Make(true);
    canvas->SetActive(true);
    driver->Frames(1);
    EXPECT_EQ(Values(), (std::vector<bool>{false, false, false})) << "stays all off at start";
    switches[1]->Toggle();
    EXPECT_EQ(Values(), (std::vector<bool>{false, true, false}));
    switches[1]->Toggle();
    EXPECT_EQ(Values(), (std::vector<bool>{false, false, false}));
    // The list was not cleared after the start, so this also proves that a group left all off
    // raises nothing when it wakes.
    EXPECT_EQ(events, (std::vector<std::string>{"on1", "off1"}));
}

TEST_F(Group, ASingleSwitchIgnoresTaps) {
    Make(false, 1);
    canvas->SetActive(true);
    driver->Frames(1);
    events.clear();
    switches[0]->Toggle();
    // With one switch and none allowed off, the start turns it on and there is no other switch to
    // move the choice to, so it stays on without an event.
    EXPECT_TRUE(switches[0]->CurrentValue);
    EXPECT_TRUE(events.empty());
}

// ---------------------------------------------------------------- the panel

class Panel : public ::testing::Test {
protected:
    // A player past the tutorial, with a stored look sensitivity when one is given.
    void Boot(float sensitivity = -1) {
        eng::Engine& e = game.Open();
        // The preferences are written before the scene loads because its objects read them while
        // starting. A negative sensitivity means none is stored, and the panel then meets a
        // missing key.
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("LicenseTutPref", 1);
        if (sensitivity >= 0) eng::Prefs().SetFloat("cameraLookSensitivity", sensitivity);
        eng::Prefs().Save();
        e.LoadScene(kGameplayScene);
        e.Step(1.f / 60.f);
        driver = std::make_unique<eng::PlayDriver>(e);
        refs = ReferenceManager::Instance();
        // A failed ASSERT in this helper returns from Boot alone. The calling test carries on,
        // with the panel and audio pointers possibly still null.
        ASSERT_TRUE(driver->Click("settingsBttn"));
        driver->Frames(2);
        panel = e.FindObjectOfType<SettingsCanvas>();
        ASSERT_NE(panel, nullptr) << "the HUD's settings button shows the panel";
        audio = e.GetModule<eng::audio::AudioModule>()->silent();
    }
    // This is a running total, so a test has to subtract the count it took beforehand.
    std::size_t SliderSounds() const { return audio->CountOf("ui/price_slider"); }
    // A press at the slider's left end, then a drag to each fraction of its track in turn.
    void DragSlider(const std::vector<float>& fractions, std::vector<std::size_t>* sounds = nullptr) {
        auto* ui = game.engine().GetModule<eng::ui::UiSystem>();
        const eng::ui::Rect r = ui->ScreenRectOf(panel->camLookSensitivitySlider->gameObject());
        // Turns a fraction of the track into a screen point at the slider's mid height: 0 is the
        // left edge, 1 the right edge and 0.5 the middle.
        auto at = [&](float f) { return eng::Vec2{r.min.x + f * r.width(), r.center().y}; };
        // The first fraction is where the finger goes down, so the list must not be empty. Each
        // position gets its own frame, and one sound count is recorded after each; the release
        // adds none. Four fractions therefore give four counts.
        driver->Press(eng::PlayDriver::kTapFinger, at(fractions.front()));
        driver->Frames(1);
        if (sounds) sounds->push_back(SliderSounds());
        for (std::size_t i = 1; i < fractions.size(); ++i) {
            driver->Move(eng::PlayDriver::kTapFinger, at(fractions[i]));
            driver->Frames(1);
            if (sounds) sounds->push_back(SliderSounds());
        }
        // Releasing at the last position keeps the release itself from moving the slider any
        // further.
        driver->Release(eng::PlayDriver::kTapFinger, at(fractions.back()));
        driver->Frames(1);
    }
    GameplayGame game;
    std::unique_ptr<eng::PlayDriver> driver;
    ReferenceManager* refs = nullptr;
    SettingsCanvas* panel = nullptr;
    eng::audio::SilentOutput* audio = nullptr;
};

TEST_F(Panel, TheSliderSoundsOncePerThresholdOfTravelAndSetsTheSensitivity) {
    Boot(6);  // slider at 0
    ASSERT_FLOAT_EQ(panel->camLookSensitivitySlider->value(), 0.f);
    const std::size_t before = SliderSounds();
    std::vector<std::size_t> sounds;
    // The silent step to 0.3 must not move the mark. If it did, 0.35 would be just 0.05 away and
    // stay silent. Measured from 0 it is far enough to sound, and the way back from 0.35 to 0 is
    // again far enough for the second sound.
    DragSlider({0.f, 0.3f, 0.35f, 0.f}, &sounds);
    // Opening the panel may already have played this sound, so the baseline is taken off and the
    // list holds counts from this drag alone.
    for (std::size_t& s : sounds) s -= before;
    EXPECT_EQ(sounds, (std::vector<std::size_t>{0, 0, 1, 2}))
        << "0 to 0.3 is silent; 0.35 plays once and is the new mark; back to 0 plays again";

    // With a single fraction there is no move, just a press and release on one spot, and that sets
    // the slider. The track spans sensitivities 6 to 12, so the middle gives 6 + 0.5 * 6 = 9,
    // which must reach the preference and both look axes of the player.
    DragSlider({0.5f});
    EXPECT_FLOAT_EQ(eng::Prefs().GetFloat("cameraLookSensitivity"), 9.f);
    EXPECT_FLOAT_EQ(refs->PlayerController->sensx, 9.f);
    EXPECT_FLOAT_EQ(refs->PlayerController->sensy, 9.f);
    EXPECT_EQ(SettingsSnapshot()["label"], "0.5");
}

TEST_F(Panel, AStoredSensitivityOutsideTheSpanIsWrittenBackClamped) {
    Boot(30);
    // 30 is above the top of the span, 12, so the slider sits at its right end. Stored value,
    // player and label must all agree with the clamped 12, or the next start would read 30 again.
    EXPECT_FLOAT_EQ(panel->camLookSensitivitySlider->value(), 1.f);
    EXPECT_FLOAT_EQ(eng::Prefs().GetFloat("cameraLookSensitivity"), 12.f);
    EXPECT_FLOAT_EQ(refs->PlayerController->sensx, 12.f);
    EXPECT_EQ(SettingsSnapshot()["label"], "1.0");
}

TEST_F(Panel, MusicStopsAtOnceAndEachSwitchWritesItsPreference) {
    Boot();
    EXPECT_EQ(SettingsSnapshot()["musicPlaying"], true);
    ASSERT_TRUE(driver->Click("MusicToggle"));
    EXPECT_EQ(SettingsSnapshot()["musicPlaying"], false) << "within the tap's frame";
    // The default of -1 tells a missing key apart from a stored 0, so this passes just when the
    // tap really wrote the preference.
    EXPECT_EQ(eng::Prefs().GetInt("music", -1), 0);
    ASSERT_TRUE(driver->Click("MusicToggle"));
    EXPECT_EQ(SettingsSnapshot()["musicPlaying"], true);

    // Haptics off: the tap that turns them off gives no pulse; on: it does.
    auto* haptics = game.engine().GetModule<eng::Haptics>();
    // The earlier taps happened with haptics on, so their pulses are cleared to leave the list for
    // the two taps that follow.
    haptics->ClearCalls();
    ASSERT_TRUE(driver->Click("HapticsToggle"));
    EXPECT_EQ(eng::Prefs().GetInt("haptics", -1), 0);
    // The switch has to change the preference before the tap decides on its pulse. In the other
    // order, the tap that turns haptics off would still pulse and the one that turns them on would
    // not.
    EXPECT_TRUE(haptics->calls().empty());
    ASSERT_TRUE(driver->Click("HapticsToggle"));
    EXPECT_EQ(haptics->calls().size(), 1u);

    // Sound effects off: that tap is already silent.
    const std::size_t taps = audio->Played().size();
    ASSERT_TRUE(driver->Click("SfxToggle"));
    EXPECT_EQ(eng::Prefs().GetInt("sfx", -1), 0);
    // The total over all sounds is compared, so neither the tap sound nor another effect may slip
    // out in the tap that turns effects off.
    EXPECT_EQ(audio->Played().size(), taps);
    const nlohmann::json switches = SettingsSnapshot()["switches"];
    // Music and haptics are back on after two taps each and effects stay off after one. High is on
    // because no graphics level was chosen here and level 2 is the first-run one.
    EXPECT_EQ(switches, (nlohmann::json{{"music", true}, {"sfx", false}, {"haptics", true},
                                        {"low", false}, {"medium", false}, {"high", true}}));
}

TEST_F(Panel, AGraphicsSwitchTurnsTheOthersOffAndAppliesItsPresetAtOnce) {
    Boot();
    struct Case {
        const char* tap;
        int level;
        const char* preset;
        bool culling, glass;
    };
    // High is on at the start, so the first tap is a real change. Low comes round again at the end
    // to show that going from High back to Low restores culling and hides the glass, not just the
    // first switch away from High.
    for (const Case& c : {Case{"LowToggle", 0, "Low", true, false}, Case{"MediumToggle", 1, "Medium", true, true},
                          Case{"HighToggle", 2, "High", false, true}, Case{"LowToggle", 0, "Low", true, false}}) {
        ASSERT_TRUE(driver->Click(c.tap)) << c.tap;
        EXPECT_EQ(eng::Prefs().GetInt("graphics", -1), c.level) << c.tap;
        const nlohmann::json q = QualitySnapshot();
        EXPECT_EQ(q["level"], c.level) << c.tap;
        EXPECT_EQ(q["preset"], c.preset);
        EXPECT_EQ(q["layerCulling"], c.culling);
        EXPECT_EQ(q["glass"], c.glass);
        // All three switches are read each time, so a tap that turned its own switch on but left
        // the previous one on would fail.
        const nlohmann::json s = SettingsSnapshot()["switches"];
        EXPECT_EQ(s["low"], c.level == 0);
        EXPECT_EQ(s["medium"], c.level == 1);
        EXPECT_EQ(s["high"], c.level == 2);
    }
    // A tap on the switch that is on changes nothing.
    ASSERT_TRUE(driver->Click("LowToggle"));
    EXPECT_EQ(SettingsSnapshot()["switches"]["low"], true);
    EXPECT_EQ(eng::Prefs().GetInt("graphics", -1), 0);

    ASSERT_TRUE(driver->Click("CloseSettingsBttn"));
    EXPECT_EQ(SettingsSnapshot()["open"], false);
}

TEST_F(Panel, EachLinkButtonAsksTheOpenerForItsContactLink) {
    Boot();
    std::vector<std::string> asked;
    // The opener holds a reference to the local list, so it has to be taken out again before this
    // test returns, or a later link tap would write to a dead object.
    SetContactLinkOpener([&](const std::string& key) { asked.push_back(key); });
    // The loop uses EXPECT rather than ASSERT, so a missing button does not leave the test before
    // the opener is reset.
    for (const char* text : {"Terms of Service", "Privacy Policy", "Email Us", "Support"})
        EXPECT_TRUE(driver->Click(text)) << text;
    SetContactLinkOpener({});
    EXPECT_EQ(asked, (std::vector<std::string>{"termsOfService", "privacyPolicy", "mail", "support"}));
    EXPECT_TRUE(driver->ShowsTextOrName("Build ID: 113"));
}

// ---------------------------------------------------------------- quality

class Presets : public ::testing::Test {
protected:
    void SetUp() override {
        // No scene is loaded here. The camera, the manager and its presets are built by hand, so
        // the expected values depend on the numbers below and not on the shipped quality table.
        eng::Engine& e = game.Open();
        cam = e.CreateObject("Main")->AddComponent<eng::Camera>();
        cam->farClipPlane = 500;
        eng::GameObject* root = e.CreateObject("QualityManager");
        q = root->AddComponent<QualityManager>();
        q->layerCulling = root->AddComponent<LayerCulling>();
        q->layerCulling->mainCam = cam;
        // Layer 3 is listed twice on purpose, with 20 and then 25, to show which record counts.
        q->layerCulling->CullingLayerDatas = {{"A", 3, 20}, {"B", 5, 40}, {"A again", 3, 25}};
        const struct {
            int index, min, max;
            bool culling;
        } presets[] = {{0, 0, 3072, true}, {1, 4096, 6144, true}, {2, 6144, 1 << 20, false}};  // 3072..4096: a gap
        // Pointers to the manager's three fields let one loop fill Low, Medium and High in the
        // same order as the rows above.
        Quality** slots[] = {&q->quality_Low, &q->quality_Med, &q->quality_High};
        for (int i = 0; i < 3; ++i) {
            auto* p = root->AddComponent<Quality>();
            p->qualityIndex = presets[i].index;
            p->qualityMinMemory = presets[i].min;
            p->qualityMaxMemory = presets[i].max;
            p->useLayerCulling = presets[i].culling;
            *slots[i] = p;
        }
    }
    GameplayGame game;
    eng::Camera* cam = nullptr;
    QualityManager* q = nullptr;
};

TEST_F(Presets, TheDeviceMemoryPicksAPresetOnceAndAGapLeavesTheCurrentOne) {
    struct Case {
        int memory, graphics;
    };
    // The upper bound belongs to the preset: 3072 is still Low, and 6144, which lies on the edge
    // of both Medium and High, goes to Medium. 3500 falls in the gap between 3072 and 4096, so the
    // level stays at the 2 set before the call.
    for (const Case& c : {Case{2048, 0}, Case{3072, 0}, Case{3500, 2}, Case{4097, 1}, Case{6144, 1}, Case{6145, 2},
                          Case{8192, 2}}) {
        // The key marks that a choice was made. Without deleting it, every case after the first
        // would keep the level set just below.
        eng::Prefs().DeleteKey("SetInitialQuality");
        PrefsManager::setGraphicsSettings(2);
        q->systemMemory = c.memory;
        q->SetMemoryBasedQuality();
        EXPECT_EQ(PrefsManager::graphicsSettings(), c.graphics) << c.memory << " MB";
    }
    // Once it has chosen, a later call leaves the player's choice.
    PrefsManager::setGraphicsSettings(1);
    // 1024 MB would pick Low, level 0, if the choice were made again, so a remaining 1 shows that
    // the call did nothing.
    q->systemMemory = 1024;
    q->SetMemoryBasedQuality();
    EXPECT_EQ(PrefsManager::graphicsSettings(), 1);
    EXPECT_TRUE(eng::Prefs().HasKey("SetInitialQuality"));
}

TEST_F(Presets, CullingTakesTheLaterRecordAndSwitchingItOffUsesTheFarPlaneOfThatMoment) {
    q->SetQualityLevel(0);
    EXPECT_EQ(cam->layerCullDistances()[3], 25.f) << "the later record for a layer wins";
    EXPECT_EQ(cam->layerCullDistances()[5], 40.f);
    EXPECT_EQ(cam->layerCullDistances()[4], 0.f) << "left to the far plane";
    q->SetQualityLevel(2);
    // Switching culling off fills every layer with the camera's far plane, 500 from SetUp, rather
    // than leaving the 25 and 40 of the Low preset behind. Layers that had no record get the
    // distance too.
    for (float d : cam->layerCullDistances()) EXPECT_EQ(d, 500.f);
    EXPECT_EQ(game.engine().GetModule<eng::RenderSystem>()->qualityLevel(), 2);
}

TEST(QualityContent, TheShippedTableAndGlassPassAndAStoreWithoutTheGlassIsRefused) {
    EXPECT_TRUE(QualityContentErrors(eng::AssetsDir()).empty());
    testsupport::TempDir dir;
    // The settings are copied unchanged, so the sole difference from the shipped content is the
    // renamed glass object and exactly one error is expected.
    std::filesystem::copy(eng::AssetsDir() / "settings", dir.path() / "settings");
    std::filesystem::create_directories(dir.path() / "layout");
    std::string store = eng::ReadTextFile(eng::AssetsDir() / "layout" / "store.json").value();
    // 15 is the length of the old name, and just its first occurrence is replaced. If the store no
    // longer held that name, find would return npos and replace would throw, so the test cannot
    // pass on an unchanged file.
    store.replace(store.find("ShopWindowGlass"), 15, "ShopWindowPane");
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // the check reads it.
    std::ofstream(dir.path() / "layout" / "store.json") << store;
    const std::vector<std::string> errors = QualityContentErrors(dir.path());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "layout/store.json: objects: no \"ShopWindowGlass\" for the graphics presets to show or hide");
}

TEST(QualityAtTutorialEnd, TheFirstCompletionPicksThePresetTheDeviceMemorySuits) {
    GameplayGame game;
    eng::Engine& e = game.Open();
    // The memory size is set before the scene loads, so whatever reads it during start-up sees
    // 2048 as well.
    e.GetModule<eng::Device>()->systemMemoryMB = 2048;  // as --device-ram-mb 2048
    e.LoadScene(kGameplayScene);
    e.Step(1.f / 60.f);
    EXPECT_EQ(QualitySnapshot()["preset"], "High") << "a new player plays at the first-run level 2";
    EXPECT_EQ(QualitySnapshot()["memoryMb"], 2048);
    // Raising the event stands for finishing the tutorial. Until then the first-run High holds
    // even on 2048 MB; the event makes the memory-based choice, which stores level 0 and applies
    // Low with its far plane of 60 straight away.
    TutorialController::onTutorialComplete.Invoke();
    EXPECT_EQ(PrefsManager::graphicsSettings(), 0);
    EXPECT_EQ(QualitySnapshot()["preset"], "Low");
    EXPECT_EQ(QualitySnapshot()["far"], 60.0);
}

TEST(QualityTableFile, FaultsAreNamedByFileAndPointer) {
    // LAYER stands where a number belongs, so this text is not valid JSON until it is replaced.
    // Low ends at 3072 and Medium starts there, a shared edge that the table accepts.
    const std::string good = R"({"presets": [
        {"name": "Low", "qualityIndex": 0, "minMemory": 0, "maxMemory": 3072, "useLayerCulling": true, "mainCameraFar": 60, "transparentGlass": false},
        {"name": "Medium", "qualityIndex": 1, "minMemory": 3072, "maxMemory": 6144, "useLayerCulling": true, "mainCameraFar": 150, "transparentGlass": true},
        {"name": "High", "qualityIndex": 2, "minMemory": 6144, "maxMemory": 99999, "useLayerCulling": false, "mainCameraFar": 1000, "transparentGlass": true}],
      "cullingLayers": [{"layerName": "A", "layerIndex": 0, "cullDistance": 5}, {"layerName": "B", "layerIndex": 6, "cullDistance": 5},
                        {"layerName": "C", "layerIndex": LAYER, "cullDistance": 5}]})";
    // Works on a copy and replaces the first match alone, so the search text must pick out one
    // place: "maxMemory": 3072 occurs just in Low, while Medium has 3072 under minMemory.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The table has to pass with a valid layer first. Otherwise the cases below could fail for a
    // reason other than the one value they change.
    EXPECT_TRUE(ParseQualityTable(with("LAYER", "8"), kQualityFile).errors.empty());
    struct Case {
        std::string text, message;
    };
    for (const Case& c : {
             Case{with("LAYER", "40"), "settings/quality.json: /cullingLayers/2/layerIndex: 40 is outside 0 to 31"},
             Case{with("\"qualityIndex\": 1", "\"qualityIndex\": 2"),
                  "settings/quality.json: /presets/1/qualityIndex: 2 must be 1 (Medium)"},
             Case{with("\"maxMemory\": 3072", "\"maxMemory\": -1"),
                  "settings/quality.json: /presets/0/maxMemory: -1 is outside 0 to 1073741824"},
             Case{with("\"mainCameraFar\": 60", "\"mainCameraFar\": 0"),
                  "settings/quality.json: /presets/0/mainCameraFar: must be a number above 0"},
         }) {
        std::string text = c.text;
        // The cases that change a preset still contain LAYER, so it becomes a valid 8 here. In the
        // first case it is already 40, nothing is found and the bad layer stays.
        if (const auto at = text.find("LAYER"); at != std::string::npos) text.replace(at, 5, "8");
        const QualityTableLoad l = ParseQualityTable(text, kQualityFile);
        ASSERT_FALSE(l.errors.empty()) << c.message;
        // Just the first error is compared, because one wrong value may break more than one rule:
        // a maxMemory of -1 is out of range and also below its own minMemory of 0.
        EXPECT_EQ(l.errors.front(), c.message);
        EXPECT_TRUE(l.table.presets.empty()) << "a faulty table applies nothing";
    }
}

}  // namespace
}  // namespace garmora
