/*
 * These tests step a headless engine by fixed frame times and compare clip poses, play state and
 * event calls with values worked out from two inline clips. The fixture builds Box, Hinge and Lid
 * as parent, child and grandchild, with the event log and the player both on Box. A test plays a
 * clip, steps frames, then reads the lid's local height as a measure of clip time. The time scale
 * is set through static calls, so a test that sets it to zero puts it back to one. The two
 * ClipLibrary tests at the end use a library alone, without an engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/ClipEvents.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

namespace {

using eng::Vec3;
using eng::anim::ClipPlayer;
using eng::json::Json;

// Records the events that reach it.
class EventLog : public eng::Component, public eng::anim::ClipEventReceiver {
public:
    EventLog() {
        // The int is part of the recorded text because both clips call the same function: "Clack
        // 7" can only come from LidOpen and "Clack 1" only from Spin.
        OnClipEvent("Clack", [this](int n) { calls.push_back("Clack " + std::to_string(n)); });
    }
    std::vector<std::string> calls;
};

// A box with a lid under a hinge: "LidOpen" swings the lid 90 degrees in 0.5 s and clacks at its
// end, "Spin" turns the hinge for ever and clacks at 0.25 s of each turn.
class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        module_ = engine_.GetModule<eng::anim::AnimationModule>();
        // LidOpen raises the lid from y 1 to y 2 in 0.5 s, so its height is 1 + 2t: 1.5 at 0.25 s,
        // 1.7 at 0.35 s. Spin has no track for the lid, which keeps its local height while Spin
        // plays.
        module_->clips().LoadDocument(Json::parse(R"({"clips": [
            {"name": "LidOpen", "tracks": [
                {"node": "Lid", "rotation": [[0, 0, 0, 0], [0.5, -90, 0, 0]], "position": [[0, 0, 1, 0], [0.5, 0, 2, 0]]}],
             "events": [{"time": 0.5, "function": "Clack", "int": 7}]},
            {"name": "Spin", "loop": true, "length": 1, "tracks": [
                {"node": "Hinge", "rotation": [[0, 0, 0, 0], [1, 0, 359, 0]]}],
             "events": [{"time": 0.25, "function": "Clack", "int": 1}]}
        ]})"), "test.json");
        box_ = engine_.CreateObject("Box");
        hinge_ = engine_.CreateObject("Hinge", box_->transform());
        lid_ = engine_.CreateObject("Lid", hinge_->transform());
        log_ = box_->AddComponent<EventLog>();
        player_ = box_->AddComponent<ClipPlayer>();
        // One frame passes before the test body, so the new components have been through a step
        // before a clip is played.
        engine_.Step(1.f / 60);
    }
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    float LidHeight() const { return lid_->transform()->localPosition().y; }

    // Must stay above engine_: members are built in the order they are declared, and Options()
    // reads dir_.path() while engine_ is being built. The folder also outlives the engine, since
    // destruction runs the other way.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    eng::anim::AnimationModule* module_ = nullptr;
    eng::GameObject* box_ = nullptr;
    eng::GameObject* hinge_ = nullptr;
    eng::GameObject* lid_ = nullptr;
    EventLog* log_ = nullptr;
    ClipPlayer* player_ = nullptr;
};

TEST_F(ClipPlayerTest, PosesNamedDescendantsOnGameTimeAndHoldsTheEnd) {
    ASSERT_TRUE(player_->Play("LidOpen"));
    // Five frames of 0.05 s bring the clip to half its length: height 1 + 2 * 0.25 = 1.5 and half
    // of the -90 degree turn.
    engine_.StepSeconds(0.25f, 0.05f);
    EXPECT_NEAR(LidHeight(), 1.5f, 1e-3f);
    EXPECT_NEAR(eng::Angle(lid_->transform()->localRotation(), eng::Euler(-45, 0, 0)), 0.f, 0.1f);

    eng::Time::setTimeScale(0);  // a paused game holds the pose
    engine_.StepSeconds(1.f, 0.05f);
    EXPECT_NEAR(LidHeight(), 1.5f, 1e-3f);
    EXPECT_TRUE(player_->IsPlaying("LidOpen"));
    eng::Time::setTimeScale(1);

    // Only 0.25 s of the clip are left, so this second runs well past its end. The pose must stop
    // at the last keys, not run on or fall back to the first.
    engine_.StepSeconds(1.f, 0.05f);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_NEAR(LidHeight(), 2.f, 1e-4f);
    EXPECT_NEAR(eng::Angle(lid_->transform()->localRotation(), eng::Euler(-90, 0, 0)), 0.f, 0.1f);
}

TEST_F(ClipPlayerTest, PlayGoesOnWhilePlayingAndRestartsOnceStopped) {
    player_->Play("LidOpen");
    engine_.StepSeconds(0.25f, 0.05f);
    player_->Play("LidOpen");  // already playing: not rewound
    engine_.StepSeconds(0.1f, 0.05f);
    // 0.25 s and 0.1 s add up to 0.35 s, which gives 1.7. Had the second Play rewound the clip,
    // the height would be 1.2.
    EXPECT_NEAR(LidHeight(), 1.7f, 1e-3f);

    player_->Stop("LidOpen");
    EXPECT_NEAR(LidHeight(), 1.7f, 1e-3f);  // stopping leaves the pose
    player_->Play("LidOpen");
    engine_.StepSeconds(0.1f, 0.05f);
    // After Stop the clip starts from zero: 0.1 s gives 1.2, where going on from 0.35 s would give
    // 1.9.
    EXPECT_NEAR(LidHeight(), 1.2f, 1e-3f);
}

// The module only advances clips that play: one that ended, or was played while its player
// was off, must still be picked up again.
TEST_F(ClipPlayerTest, AnEndedClipPlaysAgainAndOnePlayedWhileOffStartsOnEnable) {
    player_->Play("LidOpen");
    engine_.StepSeconds(1.f, 0.05f);
    ASSERT_FALSE(player_->isPlaying());
    player_->Play("LidOpen");
    engine_.StepSeconds(0.25f, 0.05f);
    EXPECT_NEAR(LidHeight(), 1.5f, 1e-3f);
    // One call for two plays: the first reached the event at 0.5 s, while the second is only at
    // 0.25 s.
    EXPECT_EQ(log_->calls, std::vector<std::string>{"Clack 7"});

    player_->setEnabled(false);
    player_->Play("Spin");
    engine_.StepSeconds(0.1f, 0.05f);
    EXPECT_NEAR(LidHeight(), 1.5f, 1e-3f);
    // The clip's time must not build up while the player is off. Once it is on again, 0.25 s of
    // frames give a time of 0.25, not 0.35.
    EXPECT_EQ(player_->time(), 0.0);
    player_->setEnabled(true);
    engine_.StepSeconds(0.25f, 0.05f);
    EXPECT_TRUE(player_->IsPlaying("Spin"));
    EXPECT_NEAR(player_->time(), 0.25, 1e-3);
}

// Events have to be found between the start and end of a step, since a frame may jump over them.
// Spin at 0.3 s steps from 1.2 to 1.5 and must still fire at 1.25; with its events at 0.25 and
// 2.25 that makes three calls in 2.4 s.
TEST_F(ClipPlayerTest, EventsFireOncePerPassWhateverTheStep) {
    struct Case {
        const char* clip;
        float dt;
        float seconds;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"LidOpen", 1.f / 60, 2.f, {"Clack 7"}},
        {"LidOpen", 0.3f, 2.f, {"Clack 7"}},
        {"LidOpen", 1.f, 3.f, {"Clack 7"}},  // frames as long as the game allows
        {"Spin", 1.f / 60, 2.5f, {"Clack 1", "Clack 1", "Clack 1"}},
        {"Spin", 0.3f, 2.4f, {"Clack 1", "Clack 1", "Clack 1"}},
        {"Spin", 0.25f, 1.f, {"Clack 1"}},  // a step ending exactly on the event's time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " " + std::to_string(c.dt));
        log_->calls.clear();
        // Play does not rewind a clip that is playing, and Spin loops, so without this Stop one
        // Spin case would go on from where the last one left off.
        player_->Stop();
        player_->Play(c.clip);
        // Adding 0.5 rounds to the nearest frame count. A float quotient just under a whole
        // number, as 2.4 / 0.3 may be, would otherwise lose a frame.
        const int frames = static_cast<int>(c.seconds / c.dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine_.Step(c.dt);
        EXPECT_EQ(log_->calls, c.calls);
    }
}

TEST_F(ClipPlayerTest, NothingFiresAtTimeScaleZero) {
    eng::Time::setTimeScale(0);
    player_->Play("Spin");
    engine_.StepSeconds(2.f, 0.05f);
    EXPECT_TRUE(log_->calls.empty());
    eng::Time::setTimeScale(1);
}

TEST_F(ClipPlayerTest, UnknownNamesAreLoggedAndChangeNothing) {
    player_->Play("LidOpen");
    engine_.StepSeconds(0.25f, 0.05f);
    // Clears what was logged earlier, so a match below can only come from the failed Play.
    eng::Log::ClearCaptured();
    EXPECT_FALSE(player_->Play("LidShut"));
    EXPECT_TRUE(player_->IsPlaying("LidOpen"));
    bool logged = false;
    for (auto& l : eng::Log::Captured()) logged = logged || l.text.find("no clip \"LidShut\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ClipPlayerTest, SampleShowsAPoseWithoutPlaying) {
    // The pose is there as soon as Sample returns, with no step between. Time 0.5 is also the time
    // of the clip's event, which must not fire now or in the frames that follow.
    ASSERT_TRUE(player_->Sample("LidOpen", 0.5f));
    EXPECT_NEAR(LidHeight(), 2.f, 1e-4f);
    EXPECT_FALSE(player_->isPlaying());
    engine_.StepSeconds(1.f, 0.05f);
    EXPECT_TRUE(log_->calls.empty());
}

TEST(ClipLibrary, ReportsEveryFaultWithItsPath) {
    struct Case {
        const char* doc;
        const char* error;
    };
    const std::vector<Case> cases{
        {R"({"clips": [{"tracks": []}]})", "c.json: clips[0]: missing field \"name\""},
        {R"({"clips": [{"name": "A", "tracks": [{"node": "N", "rotation": [[0, 1, 2]]}]}]})",
         "c.json: clips[0].tracks[0].rotation[0]: must be [time, x, y, z], not [0,1,2]"},
        {R"({"clips": [{"name": "A", "tracks": [{"node": "N", "position": [[0.5, 0, 0, 0], [0.5, 1, 0, 0]]}]}]})",
         "c.json: clips[0].tracks[0].position[1]: key times must rise"},
        {R"({"clips": [{"name": "A", "tracks": [{"node": "N"}]}]})",
         "c.json: clips[0].tracks[0]: keys nothing (give \"position\", \"rotation\" or \"scale\")"},
        {R"({"clips": [{"name": "A", "length": 0.2, "tracks": [{"node": "N", "scale": [[0, 1, 1, 1], [0.5, 2, 2, 2]]}]}]})",
         "c.json: clips[0].length: must reach the last key and event (0.500000 s)"},
        {R"({"clips": [{"name": "A", "tracks": [], "events": [{"time": 0.1, "function": "F", "int": 1.5}]}]})",
         "c.json: clips[0].events[0].int: must be a whole number"},
        {R"({"clips": [{"name": "A", "tracks": []}]})", "c.json: clips[0]: lasts no time (give \"length\" or later keys)"},
        {R"({"clips": [{"name": "A", "lenght": 1, "tracks": []}]})", "c.json: clips[0]: unknown field \"lenght\""},
        {R"({"clips": [{"name": "A", "length": 1, "tracks": []}, {"name": "A", "length": 1, "tracks": []}]})",
         "c.json: clips[1].name: clip \"A\" is already defined in c.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // Clip names are unique within a library and the cases reuse "A", so each case gets a
        // library of its own.
        eng::anim::ClipLibrary lib;
        lib.LoadDocument(Json::parse(c.doc), "c.json");
        ASSERT_FALSE(lib.errors().empty());
        // Only the first error is compared, so order matters where a document has two faults: with
        // "lenght" the clip also lasts no time, yet the unknown field must be named first.
        EXPECT_EQ(lib.errors().front(), c.error);
    }
}

TEST(ClipLibrary, TheContentsClipsLoadCleanly) {
    eng::anim::ClipLibrary lib;
    lib.LoadFolder(eng::AssetsDir() / "anim" / "clips");
    // Comparing with an empty list, instead of asking empty(), makes a failure print the errors
    // themselves.
    EXPECT_EQ(lib.errors(), std::vector<std::string>{});
}

}  // namespace
