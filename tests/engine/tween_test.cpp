/*
 * Steps a headless engine by hand and checks what tweens do to a transform, a component field or a
 * plain callback. A test starts tweens on panel_, moves time on with Step, StepSeconds or
 * TimeWhen, and then compares the values and completion counters that its lambdas wrote. Because
 * the step is chosen by the test, the frame in which a tween must end can be worked out
 * beforehand. GoogleTest builds a new fixture for each test, so no tween or clock carries over
 * from one to the next. The ease tests at the end call the evaluation functions directly and need
 * no engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/Tweens.h"

namespace {

using eng::Vec3;
using namespace eng::tween;

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        obj_ = engine_.CreateObject("Panel");
        panel_ = obj_->transform();
    }
    ~TweenTest() override { std::filesystem::remove_all(dir_); }
    eng::EngineOptions Options() {
        // The test's name goes into the folder name, so different tests of this fixture do not
        // share data. GoogleTest has already set the current test when the fixture is constructed,
        // so current_test_info() can be used this early.
        dir_ = std::filesystem::temp_directory_path() /
               ("garmora_tween_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        eng::EngineOptions o;
        o.dataDir = dir_;
        return o;
    }
    // Steps until the predicate holds; returns the real time then (or -1).
    double TimeWhen(const std::function<bool()>& done, float dt, int maxFrames = 1000) {
        // The predicate is tested after a step and not before the first one, so the earliest
        // possible answer is one frame from now. The result is the clock of the frame that saw the
        // change, which can be later than the exact moment by up to one step.
        for (int i = 0; i < maxFrames; ++i) {
            engine_.Step(dt);
            if (done()) return engine_.time().unscaledTimeAsDouble;
        }
        return -1;
    }

    // Must stay declared before engine_: members are built in this order, and the call to
    // Options() that initialises engine_ assigns to dir_, which has to exist by then.
    std::filesystem::path dir_;
    eng::Engine engine_;
    eng::GameObject* obj_ = nullptr;
    eng::Transform* panel_ = nullptr;
};

// ------------------------------------------------------------------ timing

TEST_F(TweenTest, EndsExactlyAtItsEndTimeWhateverTheStep) {
    struct Case {
        float dt;
        int frames;  // first frame whose time reaches 0.45 s
    };
    // The frame count is 0.45 / dt rounded up: 27 at 1/60, 13.5 gives 14 at 1/30, 4.5 gives 5 at
    // 0.1, about 6.4 gives 7 at 0.07, and a single 1 s step passes the end at once.
    for (Case c : {Case{1.f / 60, 27}, Case{1.f / 30, 14}, Case{0.1f, 5}, Case{0.07f, 7}, Case{1.f, 1}}) {
        SCOPED_TRACE(c.dt);
        panel_->setLocalScale(Vec3{0});
        int completions = 0;
        Scale(panel_, 1.2f, 0.45f).SetUpdate(true).OnComplete([&] { ++completions; });
        // Runs the frames before the last one, in which the tween must still be short of its end.
        // With the 1 s step there are none and the loop is skipped.
        for (int i = 1; i < c.frames; ++i) {
            engine_.Step(c.dt);
            EXPECT_EQ(completions, 0) << "frame " << i;
            EXPECT_LT(panel_->localScale().x, 1.2f);
        }
        engine_.Step(c.dt);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(panel_->localScale(), Vec3{1.2f});  // bit for bit
        // Steps well past the end to show that a finished tween is dropped: the completion does
        // not run again and the target no longer counts as tweening.
        engine_.StepSeconds(0.5f, c.dt);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(IsTweening(panel_));
    }
}

TEST_F(TweenTest, GameTimeTweensStopAtTimeScaleZeroRealTimeTweensRun) {
    eng::GameObject* other = engine_.CreateObject("Hint");
    panel_->setLocalScale(Vec3{1});
    other->transform()->setLocalScale(Vec3{1});
    bool gameDone = false, realDone = false;
    Scale(panel_, 0.f, 0.45f).OnComplete([&] { gameDone = true; });
    Scale(other->transform(), 0.f, 0.45f).SetUpdate(true).OnComplete([&] { realDone = true; });
    // Both tweens are already running when game time stops. The 2 s stepped next are real time, so
    // the one with SetUpdate(true) finishes its 0.45 s while the other keeps its start value
    // exactly.
    engine_.time().timeScale = 0;
    engine_.StepSeconds(2.f);
    EXPECT_FALSE(gameDone);
    EXPECT_EQ(panel_->localScale(), Vec3{1});
    EXPECT_TRUE(realDone);
    EXPECT_EQ(other->transform()->localScale(), Vec3{0});
    engine_.time().timeScale = 1;
    // TimeWhen gives -1 when the predicate never holds, so a result above 0 means that the paused
    // tween resumed and finished.
    EXPECT_GT(TimeWhen([&] { return gameDone; }, 1.f / 60), 0);
    EXPECT_EQ(panel_->localScale(), Vec3{0});
}

TEST_F(TweenTest, ChainedFromCompletionLastsTheSumOfDurations) {
    // The pop of a panel: to 1.2 in 0.35 s, then to 1 in 0.1 s; 0.45 s in all even with big steps.
    for (float dt : {1.f / 60, 0.3f}) {
        SCOPED_TRACE(dt);
        panel_->setLocalScale(Vec3{0});
        bool done = false;
        const double start = engine_.time().unscaledTimeAsDouble;
        // The second tween starts inside the first one's completion and must take over the time
        // left in that frame. With 0.3 s steps the first ends at 0.35 s, seen in the frame at 0.6
        // s; the 0.25 s left over covers the second's 0.1 s, so both finish there. Starting from
        // the frame's time instead would delay the end to 0.9 s.
        Scale(panel_, 1.2f, 0.35f).OnComplete([&] { Scale(panel_, 1.f, 0.1f).OnComplete([&] { done = true; }); });
        // The clock runs on between the two cases, so the start time is subtracted.
        const double at = TimeWhen([&] { return done; }, dt) - start;
        EXPECT_NEAR(at, dt < 0.1f ? 0.45 : 0.6, 1e-5);  // the first frame at or after 0.45 s
        EXPECT_EQ(panel_->localScale(), Vec3{1});
    }
}

TEST_F(TweenTest, HintLineTimelineEndsAt2Point8Seconds) {
    // Pop to 1.2 in 0.35 s; then settle to 1 in 0.1 s while a second tween, 2 s later, grows to
    // 1.2 in 0.1 s; then shrink to 0 in 0.35 s.
    panel_->setLocalScale(Vec3{0});
    double hiddenAt = -1;
    const double t0 = engine_.time().timeAsDouble;
    // The ends add up from the exact moment of each completion: 0.35 s, then 2 s of delay to 2.35
    // s, 0.1 s of growth to 2.45 s, and 0.35 s of shrinking to 2.8 s. The settling tween and the
    // delayed one are created together on the same scale, so the delayed one must not write to it
    // while it waits.
    Scale(panel_, 1.2f, 0.35f).OnComplete([&] {
        Scale(panel_, 1.f, 0.1f);
        Scale(panel_, 1.2f, 0.1f).SetDelay(2.f).OnComplete([&] {
            Scale(panel_, 0.f, 0.35f).OnComplete([&] { hiddenAt = engine_.time().timeAsDouble - t0; });
        });
    });
    engine_.StepSeconds(1.f);
    EXPECT_EQ(panel_->localScale(), Vec3{1});  // at full size between 0.45 s and 2.35 s
    engine_.StepSeconds(2.f);
    EXPECT_NEAR(hiddenAt, 2.8, 1e-5);
    EXPECT_EQ(panel_->localScale(), Vec3{0});
}

TEST_F(TweenTest, DelayedTweenStartsFromTheValueAtTheEndOfItsDelay) {
    panel_->setLocalScale(Vec3{1.2f});
    Scale(panel_, 1.f, 0.1f);
    std::vector<float> seen;
    // The first tween brings the scale from 1.2 to 1 during this one's delay. The first recorded
    // value must be near 1, which also rules out updates during the delay: at 0.05 s the scale is
    // still on its way down.
    Scale(panel_, 1.5f, 0.1f).SetDelay(1.f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(panel_->localScale().x); });
    engine_.StepSeconds(1.05f, 0.05f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.front(), 1.f, 1e-5);  // not 1.2, where it was when it was made
    engine_.StepSeconds(0.2f, 0.05f);
    EXPECT_EQ(panel_->localScale().x, 1.5f);
}

// ------------------------------------------------------------------ kill

TEST_F(TweenTest, KillWithoutCompleteNeverRunsTheCompletion) {
    int completions = 0;
    Tween t = Move(panel_, Vec3{10, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    engine_.StepSeconds(0.5f);
    const Vec3 halfway = panel_->position();
    // Killing without completing leaves the target where the last step put it, neither at the
    // start nor at the end. The handle stays usable afterwards: it reports itself inactive, and a
    // later Kill(true) does not bring the completion back.
    t.Kill(false);
    engine_.StepSeconds(2.f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(panel_->position(), halfway);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);  // already gone: nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAndCanComplete) {
    eng::GameObject* other = engine_.CreateObject("Other");
    int panelDone = 0, otherDone = 0;
    Scale(panel_, 2.f, 1.f).OnComplete([&] { ++panelDone; });
    Move(panel_, Vec3{1, 2, 3}, 1.f).SetDelay(0.5f).OnComplete([&] { ++panelDone; });
    Scale(other->transform(), 3.f, 1.f).OnComplete([&] { ++otherDone; });
    engine_.StepSeconds(0.2f);
    // At 0.2 s the move is still in its 0.5 s delay, yet it counts as a tween of the panel.
    // Completing it puts the panel at its end position and runs its callback, so the count is 2
    // and both end values are reached without another step.
    EXPECT_EQ(Kill(panel_, true), 2);
    EXPECT_EQ(panelDone, 2);
    EXPECT_EQ(panel_->localScale(), Vec3{2});
    EXPECT_EQ(panel_->position(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(IsTweening(panel_));
    EXPECT_TRUE(IsTweening(other->transform()));
    engine_.StepSeconds(1.f);
    EXPECT_EQ(panelDone, 2);
    EXPECT_EQ(otherDone, 1);
}

TEST_F(TweenTest, KillInsideACompletionDropsTheTweensOfThatTarget) {
    // A hint shown again while its pop is running: every tween of the panel is killed first.
    int shrinkDone = 0;
    Scale(panel_, 1.2f, 0.1f).OnComplete([&] { Scale(panel_, 0.f, 0.35f).OnComplete([&] { ++shrinkDone; }); });
    // At 0.2 s the pop has ended at 0.1 s and the shrink made by its completion is 0.1 s into its
    // run. The Kill that follows must find this second tween by its target, or it would go on
    // shrinking the panel against the new pop.
    engine_.StepSeconds(0.2f);
    Kill(panel_);
    Scale(panel_, 1.2f, 0.35f);
    engine_.StepSeconds(1.f);
    EXPECT_EQ(shrinkDone, 0);
    EXPECT_EQ(panel_->localScale(), Vec3{1.2f});
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    int completions = 0, updates = 0;
    Move(panel_, Vec3{5, 0, 0}, 1.f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    engine_.StepSeconds(0.3f);
    const int before = updates;
    // Destruction takes effect at the end of a frame, so the tween may still update once more in
    // the next step, hence the allowance of before + 1. After that it is removed without running
    // its completion.
    engine_.Destroy(obj_);
    engine_.StepSeconds(2.f);  // the transform is freed at the end of the first of these frames
    EXPECT_EQ(completions, 0);
    EXPECT_LE(updates, before + 1);
    EXPECT_EQ(Tweens()->ActiveCount(), 0u);
}

// ------------------------------------------------------------------ targets

TEST_F(TweenTest, RotateShortestWayFullTurnAndQuaternion) {
    struct Case {
        Vec3 from, to;
        RotateMode mode;
        float midY;  // the yaw halfway
    };
    // The halfway yaw tells the modes apart. Going from 350 to 10 the short way passes 0, while a
    // full turn from 0 to 360 passes 180, although its start and end are the same rotation. From
    // 10 to 90 the middle is (10 + 90) / 2 = 50.
    for (Case c : {Case{{0, 350, 0}, {0, 10, 0}, RotateMode::Fast, 0}, Case{{0, 0, 0}, {0, 360, 0}, RotateMode::FullTurn, 180},
                   Case{{0, 10, 0}, {0, 90, 0}, RotateMode::FullTurn, 50}}) {
        SCOPED_TRACE(c.to.y);
        panel_->setEulerAngles(c.from);
        Rotate(panel_, c.to, 1.f, c.mode).SetEase(Ease::Linear);
        engine_.StepSeconds(0.5f, 0.05f);
        // Compared as an angle difference, because a yaw just under 360 is as good as one just
        // over 0.
        EXPECT_NEAR(eng::DeltaAngle(panel_->eulerAngles().y, c.midY), 0, 0.05f);
        engine_.StepSeconds(0.6f, 0.05f);
        EXPECT_NEAR(eng::Angle(panel_->rotation(), eng::Euler(c.to)), 0, 0.01f);
    }
    panel_->setLocalRotation(eng::kIdentityQuat);
    const eng::Quat target = eng::Euler(30, 60, 0);
    RotateLocalQuaternion(panel_, target, 0.3f);
    engine_.StepSeconds(0.4f);
    EXPECT_LT(eng::Angle(panel_->localRotation(), target), 1e-3f);
}

TEST_F(TweenTest, MovesOfAChildAreLocalOrWorld) {
    eng::GameObject* child = engine_.CreateObject("Item", panel_);
    panel_->setPosition(Vec3{10, 0, 0});
    // The parent stands at x = 10, so local (1, 0, 0) is world (11, 0, 0). The later move to world
    // (0, 0, 5) must end at local (-10, 0, 5); that result passes through the parent, so it is
    // compared with a tolerance.
    MoveLocal(child->transform(), Vec3{1, 0, 0}, 0.2f);
    engine_.StepSeconds(0.3f);
    EXPECT_EQ(child->transform()->localPosition(), (Vec3{1, 0, 0}));
    Move(child->transform(), Vec3{0, 0, 5}, 0.2f);
    engine_.StepSeconds(0.3f);
    EXPECT_NEAR(glm::distance(child->transform()->position(), Vec3{0, 0, 5}), 0, 1e-5f);
}

TEST_F(TweenTest, JumpArcsUpAndLandsOnTheEnd) {
    panel_->setPosition(Vec3{0});
    float peak = 0;
    // Steps of 0.035 s put the tenth frame at 0.35 s, the middle of the jump, so the sampled peak
    // can come within 0.01 of the full height of 0.7.
    Jump(panel_, Vec3{2, 0, 0}, 0.7f, 1, 0.7f).SetEase(Ease::Linear).OnUpdate([&] {
        peak = std::max(peak, panel_->position().y);
    });
    engine_.StepSeconds(0.8f, 0.035f);
    EXPECT_NEAR(peak, 0.7f, 0.01f);
    EXPECT_EQ(panel_->position(), (Vec3{2, 0, 0}));

    float lowInMiddle = 1;  // two jumps touch down halfway
    Jump(panel_, Vec3{0}, 1.f, 2, 1.f).SetEase(Ease::Linear).OnUpdate([&] {
        const float x = panel_->position().x;
        // With a linear ease x passes 1 at half time, where the first of two jumps lands. A single
        // jump would be near its peak of 1 there. The start value of 1 also makes the test fail if
        // no frame falls inside the band.
        if (x > 0.9f && x < 1.1f) lowInMiddle = std::min(lowInMiddle, panel_->position().y);
    });
    engine_.StepSeconds(1.1f, 0.01f);
    EXPECT_LT(lowInMiddle, 0.1f);
}

struct Gauge : eng::Component {
    float fill = 0;
};

TEST_F(TweenTest, FloatPropertyAndValueTweensReachTheirEnd) {
    auto* g = obj_->AddComponent<Gauge>();
    // The property carries its owner g along with the getter and setter. That is how IsTweening(g)
    // and Kill(g) further down can find a tween that otherwise only calls two lambdas.
    FloatProperty fill = PropertyOf(g, [g] { return g->fill; }, [g](float v) { g->fill = v; });
    Float(fill, 0.8f, 0.5f);
    std::vector<float> steps;
    Value(1.f, 0.f, 1.f, [&](float v) { steps.push_back(v); }).SetEase(Ease::OutCubic);
    engine_.StepSeconds(1.1f);
    EXPECT_EQ(g->fill, 0.8f);
    ASSERT_GT(steps.size(), 10u);
    EXPECT_EQ(steps.back(), 0.f);
    // Sorted when read backwards means that the value never rises on its way from 1 to 0.
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend()));
    // Killing by the component stops its property tweens.
    Float(fill, 0.f, 1.f);
    EXPECT_TRUE(IsTweening(g));
    // The count is 1 because the earlier tween of the same property ended at 0.5 s and is no
    // longer active.
    EXPECT_EQ(Kill(g), 1);
}

TEST_F(TweenTest, LoopsRestartAndYoyoCompleteOnceAtTheEnd) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // A yoyo turns round on each lap, so two laps end back at 0 and three end at 1. A restarting
    // tween ends at 1 whatever the count.
    for (Case c : {Case{LoopType::Restart, 3, 1}, Case{LoopType::Yoyo, 2, 0}, Case{LoopType::Yoyo, 3, 1}}) {
        SCOPED_TRACE(c.loops);
        float value = -1;
        int completions = 0;
        bool sawRestart = false;
        float last = 0;
        Value(0.f, 1.f, 0.2f, [&](float v) {
            // One 0.01 s frame moves the value by 0.05, so a fall of more than 0.5 can only be a
            // jump back to the start, which a yoyo must never show.
            if (v < last - 0.5f) sawRestart = true;
            last = value = v;
        }).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        // Stops 0.05 s before the last lap ends, for example at 0.55 s of 0.6 s, to show that the
        // ends of the earlier laps do not count as completion.
        engine_.StepSeconds(0.2f * c.loops - 0.05f, 0.01f);
        EXPECT_EQ(completions, 0);
        engine_.StepSeconds(0.2f, 0.01f);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(sawRestart, c.type == LoopType::Restart);
    }
    int steps = 0;
    // A count of -1 repeats without end: after 2 s, some twenty laps, the tween is still active
    // and has to be killed.
    Tween endless = Value(0.f, 1.f, 0.1f, [&](float) { ++steps; }).SetLoops(-1);
    engine_.StepSeconds(2.f);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    EXPECT_GT(steps, 100);
}

// ------------------------------------------------------------------ sequences

TEST_F(TweenTest, SequencePlacesTweensAndCallbacksOnOneTimeline) {
    eng::GameObject* other = engine_.CreateObject("Other");
    std::vector<std::pair<std::string, double>> log;
    // The name is copied into the returned closure, since the parameter is gone by the time the
    // tween calls it. The log is captured by reference and must outlive the sequence.
    auto note = [&](std::string what) {
        return [&, what] { log.emplace_back(what, engine_.time().timeAsDouble); };
    };
    const double t0 = engine_.time().timeAsDouble;
    // Append starts at the current end of the sequence, Join together with the tween before it,
    // and Insert at a given time. The move is the longest and sets the end to 0.4 s, where the
    // callback goes; the inserted tween runs from 0.1 to 0.2 s without moving that end, and the
    // interval extends it to 0.9 s. Entries that fall at the same time run in the order they were
    // added.
    NewSequence()
        .Append(Scale(panel_, 2.f, 0.2f).OnComplete(note("scale")))
        .Join(Move(panel_, Vec3{1, 0, 0}, 0.4f).OnComplete(note("move")))
        .AppendCallback(note("after move"))
        .Insert(0.1f, Scale(other->transform(), 0.f, 0.1f).OnComplete(note("other")))
        .AppendInterval(0.5f)
        .OnComplete(note("end"));
    engine_.StepSeconds(1.2f, 0.01f);
    const std::vector<std::pair<std::string, double>> want = {
        {"scale", 0.2}, {"other", 0.2}, {"move", 0.4}, {"after move", 0.4}, {"end", 0.9}};
    ASSERT_EQ(log.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(log[i].first, want[i].first);
        // The log holds the time of the frame and not the exact moment, so it may be late by one
        // 0.01 s step.
        EXPECT_NEAR(log[i].second - t0, want[i].second, 0.011) << want[i].first;
    }
    EXPECT_EQ(panel_->localScale(), Vec3{2});
    EXPECT_EQ(panel_->position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, EmptySequenceWithIntervalIsATimerAndLoopsReplayCallbacks) {
    int ticks = 0, done = 0;
    // The callback sits at the very end of the interval and must still run in every lap: at 0.5,
    // 1.0 and 1.5 s. The first check at 1.4 s therefore sees two ticks and the one at 1.6 s sees
    // three.
    NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++ticks; }).SetLoops(3).OnComplete([&] { ++done; });
    engine_.StepSeconds(1.4f, 0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(done, 0);
    engine_.StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(done, 1);

    // A restarting sequence plays its tweens again from their start values.
    panel_->setLocalScale(Vec3{0});
    std::vector<float> seen;
    NewSequence().Append(Scale(panel_, 1.f, 0.2f).SetEase(Ease::Linear)).SetLoops(2).OnUpdate([&] {
        seen.push_back(panel_->localScale().x);
    });
    engine_.StepSeconds(0.5f, 0.05f);
    ASSERT_GE(seen.size(), 8u);
    // Looks for a place where the scale falls from one frame to the next. If the second lap read
    // its start value afresh it would go from 1 to 1, and no fall would be found.
    EXPECT_TRUE(std::adjacent_find(seen.begin(), seen.end(), std::greater<>()) != seen.end());
    EXPECT_EQ(panel_->localScale().x, 1.f);
}

TEST_F(TweenTest, SequenceKilledWithCompleteRunsEverythingLeftOnce) {
    int a = 0, b = 0, end = 0;
    Sequence s = NewSequence()
                     .Append(Scale(panel_, 2.f, 0.5f).OnComplete([&] { ++a; }))
                     .AppendCallback([&] { ++b; })
                     .Append(Move(panel_, Vec3{3, 0, 0}, 0.5f))
                     .OnComplete([&] { ++end; });
    engine_.StepSeconds(0.2f);
    // At 0.2 s the first tween is still running and the rest has not begun. Completing must go
    // through all of it in one call: both callbacks, the move to its end, and the sequence's own
    // completion.
    s.Kill(true);
    EXPECT_EQ(a + b + end, 3);
    EXPECT_EQ(panel_->position(), (Vec3{3, 0, 0}));
    // The tweens inside belong to the sequence: killing by target leaves a running one alone.
    int inner = 0;
    NewSequence().Append(Scale(panel_, 1.f, 0.3f).OnComplete([&] { ++inner; }));
    EXPECT_EQ(Kill(panel_), 0);
    engine_.StepSeconds(0.4f);
    EXPECT_EQ(inner, 1);
}

TEST_F(TweenTest, BadInputIsRefusedWithoutCrashing) {
    int done = 0;
    // The counter ends at 1 because the tween without a target never runs its completion, while
    // the one with a negative duration still does.
    Move(nullptr, Vec3{1}, 1.f).OnComplete([&] { ++done; });
    Value(0, 1, 0.2f, nullptr);
    Scale(panel_, 3.f, -1.f).OnComplete([&] { ++done; });  // a bad duration ends at once
    Sequence s = NewSequence();
    s.Append(s);
    Tween t = Scale(panel_, 1.f, 1.f);
    s.Append(t);
    // A tween can belong to one sequence, so it stays with s, which took it first. Its pull back
    // towards 1 fits the final check that the scale is below 3.
    NewSequence().Append(t);  // already in a sequence
    engine_.StepSeconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(panel_->localScale().x < 3.f, true);
}

// ------------------------------------------------------------------ eases

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                   Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::OutBack, Ease::Flash,
                   Ease::InOutFlash}) {
        // Compared exactly, since a tween has to land on its end value to the last bit. The input
        // 2 stands for a step past the end and must be clamped to 1.
        EXPECT_EQ(Evaluate(e, 0.f), 0.f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f) << static_cast<int>(e);
        EXPECT_EQ(Evaluate(e, 2.f), 1.f) << static_cast<int>(e);
    }
    struct Mid {
        Ease e;
        float at, want;
    };
    // The values follow from the formulas: 0.5 squared is 0.25 and cubed 0.125, the Out forms are
    // 1 minus these, InOutCubic gives 4 x 0.25 cubed = 0.0625, and InSine gives 1 - cos(45
    // degrees).
    for (Mid m : {Mid{Ease::InQuad, 0.5f, 0.25f}, Mid{Ease::OutQuad, 0.5f, 0.75f}, Mid{Ease::InCubic, 0.5f, 0.125f},
                  Mid{Ease::OutCubic, 0.5f, 0.875f}, Mid{Ease::InOutSine, 0.5f, 0.5f}, Mid{Ease::InOutCubic, 0.25f, 0.0625f},
                  Mid{Ease::InSine, 0.5f, 0.29289f}}) {
        EXPECT_NEAR(Evaluate(m.e, m.at), m.want, 1e-4f) << static_cast<int>(m.e);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);  // overshoots, then settles
    // Three flashes: to the end, back, and to the end again.
    const EaseSpec flash{Ease::Flash, 3, nullptr};
    // Three flashes divide the time into thirds, so the value is 1 at 1/3, back to 0 at 2/3, and 1
    // again at the end.
    EXPECT_NEAR(Evaluate(flash, 1.f / 3), 1.f, 1e-4f);
    EXPECT_NEAR(Evaluate(flash, 2.f / 3), 0.f, 1e-4f);
}

TEST(TweenEase, CurveGoesThroughItsPointsWithoutOvershoot) {
    const EaseCurve curve({{1, 1}, {0, 0}, {0.5f, 0.9f}, {2, 5}});  // out of order; (2, 5) is dropped
    ASSERT_EQ(curve.points().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.9f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.f), 0.f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.f), 1.f);
    float prev = 0;
    // The points rise steeply to 0.9 and then flatten, where a plain smooth curve could swing
    // above 1. The samples must never fall and never exceed 1, apart from rounding.
    for (int i = 1; i <= 100; ++i) {
        const float v = curve.Evaluate(i / 100.f);
        EXPECT_GE(v, prev - 1e-6f);
        EXPECT_LE(v, 1.f + 1e-6f);
        prev = v;
    }
}

}  // namespace
