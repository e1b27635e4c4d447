// Component callback order across creation, activation, scene loads and destruction.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/core/Statics.h"
#include "support/TempDir.h"

namespace {

// Points at the running test's log. It is null outside the fixture's SetUp and TearDown, and
// probes then stay silent.
std::vector<std::string>* g_log = nullptr;

// Writes each callback as "tag.Callback" into the shared log, so that one list shows the order
// across several objects.
class Probe : public eng::Component {
public:
    explicit Probe(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    // Lower values wake and start first; Update does not follow them.
    int ExecutionOrder() const override { return order_; }

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override {
        // Only the first Update is logged, so the expected lists do not depend on how many frames
        // a test steps.
        if (!updatedOnce_) Say("Update");
        updatedOnce_ = true;
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }

private:
    void Say(const char* what) {
        if (g_log) g_log->push_back(tag_ + "." + what);
    }
    std::string tag_;
    int order_;
    bool updatedOnce_ = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // The members go in reverse order, so the log is gone before the engine. Components that the
    // engine destroys on its way out would write into a dead vector if the pointer were not
    // cleared here.
    void TearDown() override { g_log = nullptr; }
    testsupport::TempDir dir;
    // Declared after the directory it works in, so it is built after it and destroyed before it.
    eng::Engine engine{eng::EngineOptions{dir.path()}};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Awake and OnEnable have already run when AddComponent returns. Start waits for the next step,
// where it comes right before the first Update.
TEST_F(LifecycleTest, CreatedActiveWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* go = engine.CreateObject("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable"}));
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    auto* go = engine.CreateObject("b");
    // Switched off before the component is added, since adding it to an active object would wake
    // it at once.
    go->SetActive(false);
    go->AddComponent<Probe>("b");
    engine.Step(1 / 60.f);
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    // Off and on again without a step between: Awake runs at the first activation alone, OnEnable
    // at both, and Start waits until a frame is stepped.
    go->SetActive(false);
    go->SetActive(true);
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"b.Awake", "b.OnEnable", "b.OnDisable", "b.OnEnable", "b.Start", "b.Update"}));
}

// Waking depends on the object being active, whether or not the component is enabled. OnEnable,
// Start and Update need both.
TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorStarts) {
    auto* go = engine.CreateObject("c");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>("c");
    p->setEnabled(false);
    go->SetActive(true);
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"c.Awake"}));
    // Enabling it later does not run Awake again; it picks up at OnEnable and starts in the next
    // step.
    p->setEnabled(true);
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, DestroyedInTheFrameItWasCreatedNeverStartsAndDiesAtFrameEnd) {
    auto* go = engine.CreateObject("d");
    go->AddComponent<Probe>("d");
    // The reference turns false once the object is gone. The plain pointer cannot tell and must
    // not be used after the step below.
    eng::Ref<eng::GameObject> ref(go);
    engine.Destroy(go);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    engine.Step(1 / 60.f);
    EXPECT_FALSE(ref);
    // A full frame was stepped, but an object already marked for destruction gets neither Start
    // nor Update in it. OnDisable and OnDestroy still run, as it had been woken and enabled.
    EXPECT_EQ(log, (Log{"d.Awake", "d.OnEnable", "d.OnDisable", "d.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildrenAndSkipsUnwokenOnes) {
    auto* parent = engine.CreateObject("p");
    parent->AddComponent<Probe>("p");
    auto* child = engine.CreateObject("k", parent->transform());
    child->AddComponent<Probe>("k");
    auto* sleeper = engine.CreateObject("s", parent->transform());
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>("s");
    eng::Ref<eng::GameObject> childRef(child), sleeperRef(sleeper);
    log.clear();
    engine.Destroy(parent);
    engine.Step(1 / 60.f);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(sleeperRef);
    // OnDisable goes through the whole tree, parent first, before the first OnDestroy. The sleeper
    // is destroyed too but leaves no line: it never woke, so it has nothing to undo.
    EXPECT_EQ(log, (Log{"p.OnDisable", "k.OnDisable", "p.OnDestroy", "k.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneWakesByExecutionOrderAfterItIsBuiltAndReplacesTheOld) {
    engine.RegisterScene("one", [](eng::Engine& e) {
        e.CreateObject("late")->AddComponent<Probe>("late", 10);
        e.CreateObject("early")->AddComponent<Probe>("early", -10);
        // Logged at the end of the build function and yet the first line of the log: the scene's
        // components wake once the function has returned, so they can find each other whatever the
        // order of creation.
        g_log->push_back("built");
    });
    engine.RegisterScene("two", [](eng::Engine& e) { e.CreateObject("next")->AddComponent<Probe>("next"); });
    auto* keeper = engine.CreateObject("keeper");
    keeper->AddComponent<Probe>("keeper");
    // Without this the keeper would go when the first scene is loaded.
    engine.DontDestroyOnLoad(keeper);
    log.clear();
    engine.LoadScene("one");
    engine.Step(1 / 60.f);
    // Three orders in one list. Waking goes by execution order, each component's Awake and
    // OnEnable together. Start does too, and the keeper joins with order 0, between -10 and 10, as
    // no frame had been stepped since it was made. Update goes by creation: keeper, late, early.
    EXPECT_EQ(log, (Log{"built", "early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable", "early.Start",
                        "keeper.Start", "late.Start", "keeper.Update", "late.Update", "early.Update"}));
    log.clear();
    engine.LoadScene("two");
    // No step is needed: the load itself takes the old scene down before the new one wakes. Here
    // each object is disabled and destroyed in one go, in creation order, unlike the tree
    // destroyed above.
    EXPECT_EQ(log, (Log{"late.OnDisable", "late.OnDestroy", "early.OnDisable", "early.OnDestroy", "next.Awake",
                        "next.OnEnable"}));
    EXPECT_NE(engine.Find("keeper"), nullptr);
}

TEST_F(LifecycleTest, BackgroundLoadHoldsAtNinetyPercentUntilReleased) {
    engine.RegisterScene("big", [](eng::Engine& e) { e.CreateObject("thing"); });
    auto load = engine.LoadSceneAsync("big");
    // Must be set before the first step, or the scene could be switched in before the test has
    // looked at it.
    load->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Step(1 / 60.f);
    // Ten frames are stepped and the progress still stands at 0.9. The scene has not been built,
    // which is why its object cannot be found.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine.Find("thing"), nullptr);
    load->allowSceneActivation = true;
    // One step after the release is enough to build the scene, make it the active one and finish
    // the load.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(engine.Find("thing"), nullptr);
    EXPECT_EQ(engine.activeScene(), "big");
}

TEST_F(LifecycleTest, TemplateFieldsAreSetBeforeWakeUp) {
    struct Card : eng::Component {
        int price = 0;
        // The start value tells failures apart: -1 means Awake never ran, 0 that it ran before the
        // price was set.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = price; }
    };
    eng::Prefab prefab{"card", [](eng::GameObject& go) { go.AddComponent<Card>(); }};
    // The callback runs between the prefab's own build function, which adds the Card, and the
    // wake-up, so Awake already sees 42.
    auto* go = engine.Instantiate(prefab, nullptr, [](eng::GameObject& g) { g.GetComponent<Card>()->price = 42; });
    EXPECT_EQ(go->GetComponent<Card>()->seenAtAwake, 42);
    // A prefab marked inactive gives an object that exists with its components but has not woken.
    prefab.active = false;
    auto* hidden = engine.Instantiate(prefab);
    EXPECT_FALSE(hidden->GetComponent<Card>()->awoken());
}

// The instance pointer outlives a single engine, so OnDestroy has to release it, or a later test
// would start with a pointer to a dead object. Both calls pass the component itself, so the holder
// and a duplicate can be told apart.
struct Service : eng::Component {
    static inline Service* Instance = nullptr;
    void Awake() override { eng::ClaimInstance(Instance, this); }
    void OnDestroy() override { eng::ReleaseInstance(Instance, this); }
};

TEST_F(LifecycleTest, LaterDuplicateOfALongLivedServiceIsDiscarded) {
    engine.RegisterScene("s", [](eng::Engine& e) { e.CreateObject("second")->AddComponent<Service>(); });
    auto* first = engine.CreateObject("first");
    first->AddComponent<Service>();
    // The first service is not marked to outlive scenes in this test, so claiming the instance
    // must be what keeps it.
    engine.LoadScene("s");
    // The duplicate is created and wakes like any other object. The step lets its destruction take
    // effect, after which it cannot be found.
    engine.Step(1 / 60.f);
    ASSERT_NE(Service::Instance, nullptr);
    EXPECT_EQ(Service::Instance->name(), "first");
    EXPECT_EQ(engine.Find("second"), nullptr);
    engine.LoadScene("s");
    engine.Step(1 / 60.f);
    EXPECT_EQ(Service::Instance->name(), "first") << "survives the scene change";
}

struct Manager : eng::SceneSingleton<Manager> {};

TEST_F(LifecycleTest, SceneSingletonFindsTheFirstActiveAndForgetsADestroyedOne) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* off = engine.CreateObject("off");
    off->SetActive(false);
    off->AddComponent<Manager>();
    // The inactive manager is not found, and the null answer must not be remembered, since the
    // same call has to find the active one below.
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* on = engine.CreateObject("on");
    auto* m = on->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), m);
    engine.Destroy(on);
    engine.Step(1 / 60.f);
    // The earlier call returned the destroyed manager, so a remembered pointer would now dangle.
    // The inactive one is still no substitute.
    EXPECT_EQ(Manager::Instance(), nullptr);
}

// Process-wide state of a game, reset by the engine.
struct GameStatics {
    static inline eng::StaticEvent<> changed;
    static inline int sceneCounter = 1;
    static inline std::string engineName = "declared";
};
// Filled at program start, after the members above and before any test runs, so what it restores
// is the value from the declaration: 1 here and "declared" below.
const eng::DeclaredValues kSceneStatics = eng::DeclaredValues().Add(GameStatics::sceneCounter);
const eng::DeclaredValues kEngineStatics = eng::DeclaredValues().Add(GameStatics::engineName);

// The reset runs when it is set, with Engine scope, and before each load of a scene registered as
// resetting, with Scene scope. Both restore the scene's values; the engine's values come back just
// with the first.
TEST_F(LifecycleTest, StaticsResetWhenTheResetIsSetAndBeforeEveryResettingScene) {
    std::vector<eng::StaticScope> runs;
    engine.RegisterScene("Menu", [](eng::Engine& e) { e.CreateObject("MenuRoot"); });
    engine.RegisterScene("Play", [](eng::Engine& e) { e.CreateObject("PlayManager")->AddComponent<Manager>(); }, true);
    // Its address serves as the key of the subscription; the value is not used.
    int listener = 0;
    auto dirty = [&] {
        GameStatics::changed.Subscribe(&listener, [] {});
        GameStatics::sceneCounter = 7;
        GameStatics::engineName = "changed";
    };

    // Done before the reset is set, so its first run has something to undo.
    dirty();
    engine.SetStaticsReset([&](eng::StaticScope scope) {
        runs.push_back(scope);
        kSceneStatics.Restore();
        if (scope == eng::StaticScope::Engine) kEngineStatics.Restore();
    });
    EXPECT_EQ(runs, (std::vector{eng::StaticScope::Engine}));
    // The callback above does not touch the event. The engine clears such events itself along with
    // the reset.
    EXPECT_FALSE(GameStatics::changed.HasSubscriber(&listener));
    EXPECT_EQ(GameStatics::sceneCounter, 1);
    EXPECT_EQ(GameStatics::engineName, "declared");

    dirty();
    // The reset does not run for this scene, so the subscription and the counter of 7 live on.
    engine.LoadScene("Menu");  // not a resetting scene
    EXPECT_TRUE(GameStatics::changed.HasSubscriber(&listener));
    EXPECT_EQ(GameStatics::sceneCounter, 7);

    engine.LoadScene("Play");
    ASSERT_NE(Manager::Instance(), nullptr);
    EXPECT_EQ(runs, (std::vector{eng::StaticScope::Engine, eng::StaticScope::Scene}));
    EXPECT_FALSE(GameStatics::changed.HasSubscriber(&listener));
    EXPECT_EQ(GameStatics::sceneCounter, 1);
    EXPECT_EQ(GameStatics::engineName, "changed");  // kept from one scene to the next

    // A reload finds the new scene's manager, never the cached one.
    engine.LoadScene("Play");
    EXPECT_NE(Manager::Instance(), nullptr);
    // The search goes through the objects that exist now, so equality shows that the instance
    // belongs to the scene just loaded.
    EXPECT_EQ(Manager::Instance(), engine.FindObjectOfType<Manager>());
}

TEST(TransformTree, ReparentingKeepsWorldPoseOrLocalPose) {
    testsupport::TempDir dir;
    eng::Engine engine{eng::EngineOptions{dir.path()}};
    auto* parent = engine.CreateObject("parent");
    parent->transform()->setPosition({10, 0, 0});
    parent->transform()->setRotation(eng::Euler(0, 90, 0));
    parent->transform()->setLocalScale({2, 2, 2});
    auto* a = engine.CreateObject("a");
    a->transform()->setPosition({10, 0, 5});
    // With true the world pose is kept and the local one worked out anew. Under a parent scaled by
    // 2 the local scale becomes 1 / 2 = 0.5.
    a->transform()->SetParent(parent->transform(), true);
    EXPECT_NEAR(glm::distance(a->transform()->position(), eng::Vec3(10, 0, 5)), 0, 1e-4);
    EXPECT_NEAR(a->transform()->localScale().x, 0.5f, 1e-5);
    auto* b = engine.CreateObject("b");
    b->transform()->setPosition({0, 0, 1});
    // With false the local values stay and the world pose changes: (0, 0, 1) is scaled to 2 and
    // turned onto x, and the parent's (10, 0, 0) makes it (12, 0, 0).
    b->transform()->SetParent(parent->transform(), false);
    // Local (0,0,1) under a parent turned 90 degrees and scaled 2 sits 2 m to the parent's right.
    EXPECT_NEAR(glm::distance(b->transform()->position(), eng::Vec3(12, 0, 0)), 0, 1e-4);
    EXPECT_EQ(parent->transform()->Find("b"), b->transform());
}

// A reader that remembers the clock asks whether a transform moved since: a move of the
// transform itself, of any ancestor, or a new parent always says yes, watched or not; only
// watched transforms advance the watched clock, wherever they hang after a reparenting.
TEST(TransformTree, ChangeStampsFollowEveryMoveOfAnAncestor) {
    testsupport::TempDir dir;
    eng::Engine engine{eng::EngineOptions{dir.path()}};
    auto* store = engine.CreateObject("store");
    auto* shelf = engine.CreateObject("shelf", store->transform());
    auto* tag = engine.CreateObject("tag", shelf->transform());
    auto* slot = engine.CreateObject("slot", tag->transform());
    auto* cart = engine.CreateObject("cart");
    slot->transform()->Watch();
    // Strictly greater: a stamp equal to the remembered clock belongs to a move that the reader
    // has already seen.
    auto movedAfter = [](std::uint64_t since, const eng::GameObject* g) { return g->transform()->changeStamp() > since; };

    std::uint64_t t = eng::Transform::ChangeClock();
    store->transform()->setPosition({1, 0, 0});
    EXPECT_TRUE(movedAfter(t, slot));
    EXPECT_TRUE(movedAfter(t, tag));  // unwatched: read up its parents
    EXPECT_GT(eng::Transform::WatchedClock(), t);
    // The cart hangs under nothing that moved, so a move elsewhere must not count for it.
    EXPECT_FALSE(movedAfter(t, cart));

    // Moving what holds no watched transform leaves the watched clock where it was.
    t = eng::Transform::ChangeClock();
    cart->transform()->setPosition({0, 0, 3});
    // A child of the store beside the shelf. Its turn concerns neither the slot nor any of the
    // slot's ancestors.
    auto* loose = engine.CreateObject("loose", store->transform());
    loose->transform()->setLocalRotation(eng::Euler(0, 30, 0));
    EXPECT_LE(eng::Transform::WatchedClock(), t);
    EXPECT_FALSE(movedAfter(t, slot));

    // The watched branch goes onto the cart: the cart's moves reach it, the store's no longer do.
    tag->transform()->SetParent(cart->transform(), true);
    // Read after the reparenting, which counts as a move itself and would hide what the next steps
    // do.
    t = eng::Transform::ChangeClock();
    store->transform()->setPosition({5, 0, 0});
    EXPECT_LE(eng::Transform::WatchedClock(), t);
    EXPECT_FALSE(movedAfter(t, slot));
    cart->transform()->setPosition({0, 0, 4});
    EXPECT_TRUE(movedAfter(t, slot));
    EXPECT_GT(eng::Transform::WatchedClock(), t);

    // Two watches need two unwatches.
    slot->transform()->Watch();
    // The slot is watched since the start of the test, so this takes back the second watch and
    // leaves the first in force.
    slot->transform()->Unwatch();
    t = eng::Transform::ChangeClock();
    cart->transform()->setPosition({0, 0, 5});
    EXPECT_GT(eng::Transform::WatchedClock(), t);
    slot->transform()->Unwatch();
    t = eng::Transform::ChangeClock();
    cart->transform()->setPosition({0, 0, 6});
    EXPECT_LE(eng::Transform::WatchedClock(), t);
    // Watching affects the shared watched clock alone. The slot's own stamp still shows the cart's
    // move.
    EXPECT_TRUE(movedAfter(t, slot));
}

// The child's own flag stays on; what changes is the state it gets from its parent. Find goes by
// that state and skips it.
TEST(TransformTree, DeactivatedParentHidesChildrenFromFind) {
    testsupport::TempDir dir;
    eng::Engine engine{eng::EngineOptions{dir.path()}};
    auto* parent = engine.CreateObject("parent");
    auto* child = engine.CreateObject("child", parent->transform());
    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(engine.Find("child"), nullptr);
}

// Each step changes the tree; every object's active-in-hierarchy must then equal what its chain of
// own flags says (active itself and every ancestor active).
TEST(TransformTree, ActiveInHierarchyFollowsEveryActivationAndReparenting) {
    testsupport::TempDir dir;
    eng::Engine engine{eng::EngineOptions{dir.path()}};
    auto* root = engine.CreateObject("root");
    auto* mid = engine.CreateObject("mid", root->transform());
    auto* leaf = engine.CreateObject("leaf", mid->transform());
    auto* other = engine.CreateObject("other");
    // Works the answer out from the own flags on each call, climbing from the object to its root,
    // so it does not lean on anything the engine keeps up to date.
    auto expected = [](const eng::GameObject* g) {
        for (const eng::Transform* t = g->transform(); t; t = t->parent())
            if (!t->gameObject()->activeSelf()) return false;
        return true;
    };
    // Made inactive below the leaf, it follows the leaf through all the moves and must read
    // inactive until the last step sets its own flag.
    auto* made = engine.Instantiate(eng::Prefab{"made", {}, false}, leaf->transform());
    // Each step starts from the state the one before it left, so the order matters: the leaf can
    // move under an inactive parent just because "other off" came earlier.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"mid off", [&] { mid->SetActive(false); }},
        {"leaf off under an inactive parent", [&] { leaf->SetActive(false); }},
        {"mid on, leaf still off", [&] { mid->SetActive(true); }},
        {"leaf on", [&] { leaf->SetActive(true); }},
        {"other off", [&] { other->SetActive(false); }},
        {"leaf moves under the inactive other", [&] { leaf->transform()->SetParent(other->transform()); }},
        {"other on", [&] { other->SetActive(true); }},
        {"root off", [&] { root->SetActive(false); }},
        {"leaf back under the inactive root's child", [&] { leaf->transform()->SetParent(mid->transform(), false); }},
        {"leaf to the top", [&] { leaf->transform()->SetParent(nullptr); }},
        {"made on", [&] { made->SetActive(true); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // All five are checked after each step, not just the object that was changed, since one
        // switch can alter a whole branch or must leave it alone.
        for (const eng::GameObject* g : {root, mid, leaf, other, made})
            EXPECT_EQ(g->activeInHierarchy(), expected(g)) << g->name() << " after: " << what;
    }
}

// Per-frame callbacks reach exactly the live components that have them, in creation order, whether
// they started with the scene, late, or after a while inactive.
TEST_F(LifecycleTest, FrameCallbacksReachLiveComponentsInCreationOrder) {
    struct Ticker : eng::Component {
        explicit Ticker(std::string t) : tag(std::move(t)) {}
        std::string tag;
        void Update() override { g_log->push_back(tag); }
    };
    struct Quiet : eng::Component {};  // no per-frame callbacks at all
    auto* a = engine.CreateObject("a");
    a->AddComponent<Ticker>("a");
    a->AddComponent<Quiet>();
    auto* b = engine.CreateObject("b");
    b->SetActive(false);
    b->AddComponent<Ticker>("b");
    auto* c = engine.CreateObject("c");
    auto* ct = c->AddComponent<Ticker>("c");
    // Disabled before its first frame, so it is awake but has not started. Together with the
    // inactive b this leaves a alone to tick in the two steps below.
    ct->setEnabled(false);
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"a", "a"}));
    log.clear();
    b->SetActive(true);
    ct->setEnabled(true);
    engine.Step(1 / 60.f);
    // Both join in the step right after they are switched on, each at the place its creation gave
    // it, so b comes before c.
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    log.clear();
    // Deactivated before its first frame: it starts (and ticks) only once active again.
    auto* d = engine.CreateObject("d");
    d->AddComponent<Probe>("d");
    d->SetActive(false);
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"d.Awake", "d.OnEnable", "d.OnDisable", "a", "b", "c"}));
    log.clear();
    d->SetActive(true);
    b->SetActive(false);
    engine.Destroy(a);
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    // The destroyed a does not tick in the frame that removes it. The start of d comes before all
    // updates of the frame, but c, created earlier, updates first. The second frame shows c alone
    // because a Probe logs one Update.
    EXPECT_EQ(log, (Log{"d.OnEnable", "d.Start", "c", "d.Update", "c"}));
}

// A component enabled by another's Update runs in that same pass when it comes later in creation
// order, and from the next frame when it came earlier.
TEST_F(LifecycleTest, ComponentEnabledDuringAPassRunsWhenTheWalkReachesIt) {
    struct Ticker : eng::Component {
        explicit Ticker(std::string t) : tag(std::move(t)) {}
        std::string tag;
        std::function<void()> onUpdate;
        void Update() override {
            g_log->push_back(tag);
            // The callback is taken out of the member before it is called, so it runs once, and it
            // is not destroyed while it is still running.
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    auto* early = engine.CreateObject("early")->AddComponent<Ticker>("early");
    auto* mid = engine.CreateObject("mid")->AddComponent<Ticker>("mid");
    auto* late = engine.CreateObject("late")->AddComponent<Ticker>("late");
    // All three start here, so the pass under test deals with enabling alone and not with first
    // starts.
    engine.Step(1 / 60.f);
    early->setEnabled(false);
    late->setEnabled(false);
    engine.Step(1 / 60.f);
    log.clear();
    mid->onUpdate = [&] {
        early->setEnabled(true);
        late->setEnabled(true);
    };
    engine.Step(1 / 60.f);
    // The walk had passed early when mid switched it on, so early waits for the next frame, while
    // late was still ahead and runs in this one.
    EXPECT_EQ(log, (Log{"mid", "late"}));
    log.clear();
    engine.Step(1 / 60.f);
    EXPECT_EQ(log, (Log{"early", "mid", "late"}));
}

TEST(EulerAngles, RoundTripAndAxisConventions) {
    for (eng::Vec3 e : {eng::Vec3{10, 20, 30}, eng::Vec3{350, 90.5f, 0}, eng::Vec3{0, 270, 45}}) {
        eng::Quat q = eng::Euler(e);
        eng::Quat back = eng::Euler(eng::EulerAngles(q));
        // The two rotations are compared and not their angles, since different triples can name
        // the same rotation: 350 and -10 degrees of pitch, for one.
        EXPECT_LT(eng::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    eng::Vec3 f = eng::Euler(0, 90, 0) * eng::Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, 1, 1e-5) << "yaw 90 turns forward to the right";
    // Forward is +z. Turned by 30 degrees about x it gets a height of -sin 30 = -0.5.
    eng::Vec3 down = eng::Euler(30, 0, 0) * eng::Vec3{0, 0, 1};
    EXPECT_LT(down.y, 0) << "positive pitch looks down";
}

}  // namespace
