// The frame profile: the frames it saw, the component types and modules it timed, and nothing
// once detached.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "support/TempDir.h"

namespace {

struct Ticker : eng::Component {
    int updates = 0, lates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};
struct Stepper : eng::Module {
    void Update() override {}
};

// The result points into the vector passed in, so the caller must keep that vector alive while
// using it. It is null when no line has the name.
const eng::FrameProfile::Line* Named(const std::vector<eng::FrameProfile::Line>& lines, const std::string& name) {
    auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.name == name; });
    return it == lines.end() ? nullptr : &*it;
}

TEST(FrameProfile, TimesComponentsByTypeAndModulesWhileAttached) {
    testsupport::TempDir dir;
    eng::Engine engine{eng::EngineOptions{dir.path()}};
    engine.time().fixedDeltaTime = 1 / 60.f;  // one fixed step a frame
    engine.AddModule<Stepper>();
    auto* a = engine.CreateObject("a")->AddComponent<Ticker>();
    engine.CreateObject("b")->AddComponent<Ticker>();
    engine.Step(1 / 60.f);  // the Starts

    eng::FrameProfile profile;
    // The engine is given the address of a local that is destroyed before the engine is, so it
    // must be detached again before the test ends.
    engine.SetFrameProfile(&profile);
    for (int i = 0; i < 3; ++i) engine.Step(1 / 60.f);
    engine.SetFrameProfile(nullptr);
    engine.Step(1 / 60.f);

    EXPECT_EQ(profile.frames(), 3);
    // One step before the profile was attached, three with it and one after: the component ran in
    // all five, the profile counted three.
    EXPECT_EQ(a->updates, 5);
    const auto components = profile.Components();
    const auto modules = profile.Modules();
    const auto* ticker = Named(components, "Ticker");
    ASSERT_NE(ticker, nullptr);
    EXPECT_EQ(ticker->calls, 2 * 3 * 2) << "two tickers, three frames, Update and LateUpdate (no FixedUpdate of their own)";
    const auto* stepper = Named(modules, "Stepper");
    ASSERT_NE(stepper, nullptr);
    // A lower bound, because a module may be called for more than Update in a frame.
    EXPECT_GE(stepper->calls, 3);
    const auto phases = profile.Phases();
    ASSERT_EQ(phases.size(), static_cast<size_t>(eng::FrameProfile::Phase::Count));
    EXPECT_EQ(phases[2].name, "Update");

    EXPECT_EQ(profile.frameMicros.size(), 3u);

    // Without the detail: the frames and phases only.
    profile.Reset();
    // Reset has dropped the three earlier frames, so the counts below belong to the single step
    // that follows, and the empty lists show that no types or modules were timed in it.
    profile.detailed = false;
    engine.SetFrameProfile(&profile);
    engine.Step(1 / 60.f);
    engine.SetFrameProfile(nullptr);
    EXPECT_EQ(profile.frames(), 1);
    EXPECT_EQ(profile.frameMicros.size(), 1u);
    EXPECT_TRUE(profile.Components().empty());
    EXPECT_TRUE(profile.Modules().empty());
}

}  // namespace
