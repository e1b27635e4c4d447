// Routines, delayed calls, the two clocks and events.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

namespace {

// Checks coroutines, delayed calls, fixed steps, events and the random source against an engine
// stepped by hand. Host supplies routines that count their resumptions in ticks and set done at
// their end, so a test can start one, advance time with the fixture's Run and compare the
// counters. Run uses frames of 1/60 s, which is why the durations stop a little past or short of a
// due moment instead of right on it. The last two tests need no engine.
struct Host : eng::Component {
    int ticks = 0;
    bool done = false;
    eng::Routine CountGameSeconds(int n) {
        for (int i = 0; i < n; ++i) {
            co_await eng::WaitSeconds{1.f};
            ++ticks;
        }
        done = true;
    }
    eng::Routine CountRealSeconds(int n) {
        for (int i = 0; i < n; ++i) {
            co_await eng::WaitRealSeconds{1.f};
            ++ticks;
        }
        done = true;
    }
    eng::Routine Inner() {
        co_await eng::WaitSeconds{0.5f};
        ++ticks;
    }
    eng::Routine Outer() {
        co_await Inner();
        co_await Inner();
        done = true;
    }
    eng::Routine Immediate() {
        ++ticks;
        co_await eng::NextFrame{};
        ++ticks;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Host* MakeHost() { return engine.CreateObject("host")->AddComponent<Host>(); }
    void Run(float seconds) { engine.StepSeconds(seconds, 1 / 60.f); }
    // Must stay declared before engine: its path goes into the engine's options, and members are
    // destroyed in reverse order, so the folder outlives the engine.
    testsupport::TempDir dir;
    eng::Engine engine{eng::EngineOptions{dir.path()}};
};

TEST_F(RoutineTest, StartsAtOnceAndResumesNextFrame) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Immediate());
    // The part before the first co_await runs inside StartCoroutine itself, with no frame stepped
    // yet.
    EXPECT_EQ(h->ticks, 1);
    engine.Step(1 / 60.f);
    EXPECT_EQ(h->ticks, 2);
}

TEST_F(RoutineTest, GameSecondsStopAtTimeScaleZeroWhileRealSecondsGoOn) {
    Host* game = MakeHost();
    Host* real = MakeHost();
    game->StartCoroutine(game->CountGameSeconds(3));
    real->StartCoroutine(real->CountRealSeconds(3));
    Run(1.5f);
    EXPECT_EQ(game->ticks, 1);
    EXPECT_EQ(real->ticks, 1);
    eng::Time::setTimeScale(0);
    // The real-time routine is half a second into its second wait here and needs 1.5 s more, so 5
    // s is ample. The game-time one keeps its half-finished wait and completes in the 2 s after
    // the scale returns to 1.
    Run(5.f);
    EXPECT_EQ(game->ticks, 1);
    EXPECT_TRUE(real->done);
    eng::Time::setTimeScale(1);
    Run(2.f);
    EXPECT_TRUE(game->done);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Outer());
    // The first Inner ends at 0.5 s, leaving Outer inside the second one. That ends at about 1.0
    // s, before the 1.1 s reached by the next Run.
    Run(0.6f);
    EXPECT_EQ(h->ticks, 1);
    EXPECT_FALSE(h->done);
    Run(0.5f);
    EXPECT_EQ(h->ticks, 2);
    EXPECT_TRUE(h->done);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesForGood) {
    Host* h = MakeHost();
    h->StartCoroutine(h->CountGameSeconds(5));
    Run(1.1f);
    h->gameObject()->SetActive(false);
    // No frame runs between the two calls, so the stop has to happen in SetActive(false) and
    // reactivating must not revive the routine.
    h->gameObject()->SetActive(true);
    Run(3.f);
    EXPECT_EQ(h->ticks, 1);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopCoroutineAndDestroyEndRoutines) {
    Host* a = MakeHost();
    Host* b = MakeHost();
    auto handle = a->StartCoroutine(a->CountGameSeconds(5));
    b->StartCoroutine(b->CountGameSeconds(5));
    a->StopCoroutine(handle);
    engine.Destroy(b->gameObject());
    Run(2.f);
    EXPECT_EQ(a->ticks, 0);
    // b is not read after Destroy; the engine's count shows that its routine has ended.
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectIsRefused) {
    Host* h = MakeHost();
    h->gameObject()->SetActive(false);
    EXPECT_FALSE(h->StartCoroutine(h->Immediate()));
    EXPECT_EQ(h->ticks, 0);
}

TEST_F(RoutineTest, DelayedCallsByNameRunOnGameTimeAndCanBeCancelled) {
    Host* h = MakeHost();
    int fired = 0, repeats = 0, cancelled = 0;
    h->Invoke("Fire", 1.f, [&] { ++fired; });
    h->Invoke("Never", 1.f, [&] { ++cancelled; });
    // Due at 0.5, 1.5 and 2.5 s of game time: one call by 1.1 s, three by 3.1 s, since the 3 s at
    // scale zero add nothing.
    h->InvokeRepeating("Tick", 0.5f, 1.f, [&] { ++repeats; });
    EXPECT_TRUE(h->IsInvoking("Never"));
    h->CancelInvoke("Never");
    EXPECT_FALSE(h->IsInvoking("Never"));
    Run(0.9f);
    EXPECT_EQ(fired, 0);
    Run(0.2f);
    EXPECT_EQ(fired, 1);
    eng::Time::setTimeScale(0);
    Run(3.f);
    EXPECT_EQ(repeats, 1) << "game-time calls wait while time stands still";
    eng::Time::setTimeScale(1);
    Run(2.f);
    EXPECT_EQ(repeats, 3);
    h->CancelInvoke();
    EXPECT_FALSE(h->IsInvoking());
    Run(3.f);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(RoutineTest, FixedStepsFollowGameTime) {
    struct Physicsy : eng::Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* p = engine.CreateObject("p")->AddComponent<Physicsy>();
    Run(1.f);
    EXPECT_NEAR(p->steps, 50, 1);
    eng::Time::setTimeScale(0);
    int before = p->steps;
    Run(1.f);
    EXPECT_EQ(p->steps, before);
}

TEST(Events, UnsubscribingDuringRaiseIsSafeAndOwnerKeyed) {
    eng::Event<int> evt;
    int a = 0, b = 0;
    int ownerA, ownerB;
    evt.Subscribe(&ownerA, [&](int v) {
        a += v;
        // Removes B while the first Invoke is still going through the handlers, before B's turn,
        // so b stays 0. The second Invoke repeats the removal with nothing left to remove.
        evt.Unsubscribe(&ownerB);
    });
    evt.Subscribe(&ownerB, [&](int v) { b += v; });
    evt.Invoke(2);
    evt.Invoke(3);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 0);
    evt.Unsubscribe(&ownerA);
    evt.Invoke(1);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(evt.Count(), 0u);
}

TEST(RandomSource, SeededRangesStayInBounds) {
    eng::Random r(7), same(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 500; ++i) {
        int v = r.RangeInclusive(1, 3);
        EXPECT_EQ(v, same.RangeInclusive(1, 3));
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        sawLo |= v == 1;
        sawHi |= v == 3;
        int ex = r.Range(0, 4);
        // Each draw from r is repeated on same, otherwise the two sequences would drift apart and
        // the equality check would fail on the next pass.
        same.Range(0, 4);
        EXPECT_LT(ex, 4);
        EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.0001f);
        same.InsideUnitCircle();
    }
    EXPECT_TRUE(sawLo && sawHi);
    // An empty range gives its lower bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(r.Range(5, 5), 5);
}

}  // namespace
