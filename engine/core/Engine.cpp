/*
 * Runs the scene: it owns the objects, wakes and starts their components, and drives each frame in
 * a fixed order. Step advances the clocks, then runs starts, fixed steps, updates, routines,
 * delayed calls and late updates, and at the end destroys what was queued and switches scenes.
 * Destruction and scene loads asked for during a frame are only noted, so callbacks can go on
 * using the objects they hold. Components are tracked by raw pointers beside shared alive flags,
 * and dead objects are freed only after the lists have let go of them.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/FrameProfile.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/SaveHealth.h"
#include "engine/persist/Preferences.h"

namespace eng {
namespace {
Engine* g_current = nullptr;

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
    // Engines nest: each remembers the one before it and restores it when destroyed, so they must
    // be destroyed in the reverse order of their creation.
    previous_ = g_current;
    g_current = this;
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    localClock_ = options_.headless ? LocalClock::Manual(options_.wallClockStart.value_or(LocalClock::SystemNow()))
                                    : LocalClock::System();
    data_ = std::make_unique<DataFolder>(options_.dataDir.empty() ? DataFolder::DefaultPath() : options_.dataDir);
    SaveHealth::Reset();
    data_->RemoveStaleTemporaries();
}

Engine::~Engine() {
    // Tear the scene down as the platform does when the process ends: disable and destroy callbacks.
    tearingDown_ = true;
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.push_back(o.get());
    for (GameObject* r : roots) DestroyNow(r);
    ReleaseDestroyed();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    invokes_.clear();
    modules_.clear();
    prefs_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    if (!g_current) {
        std::fprintf(stderr, "no engine is running\n");
        std::abort();
    }
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

DataFolder& Engine::data() { return *data_; }
Preferences& Engine::prefs() {
    // Opened on first use; the frame, pause and quit code tests prefs_ first, so a run that never
    // asks for preferences never opens the file.
    if (!prefs_) prefs_ = std::make_unique<Preferences>(data_->PathOf("prefs.sqlite"));
    return *prefs_;
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextObjectId_++));
    GameObject* go = objects_.back().get();
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent,
                                const std::function<void(GameObject&)>& configure) {
    // Components added by build and configure land on an inactive object, so RegisterComponent
    // does not wake them, and configure can set fields that Awake will read. The final SetActive
    // gives the finished copy the prefab's own state.
    GameObject* go = CreateObject(prefab.name, parent);
    go->activeSelf_ = false;  // nothing wakes until the copy is complete
    go->RefreshActiveInHierarchy();
    if (prefab.build) prefab.build(*go);
    if (configure) configure(*go);
    go->SetActive(prefab.active);
    return go;
}

GameObject* Engine::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent,
                                const std::function<void(GameObject&)>& configure) {
    return Instantiate(prefab, parent, [&](GameObject& go) {
        go.transform()->SetPositionAndRotation(position, rotation);
        if (configure) configure(go);
    });
}

// With a delay the target is held by a Ref and looked at again in EndOfFrame: a delay of 2 asked
// for at game time 10 falls due at the end of the first frame that reaches 12. Otherwise the whole
// subtree is marked at once, so the Find functions skip it from now on, while only its root is
// queued.
void Engine::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyPending_) return;
    if (delay > 0) {
        timedDestroys_.push_back({Ref<GameObject>(go), time_.timeAsDouble + delay});
        return;
    }
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (GameObject* g : tree) g->destroyPending_ = true;
    destroyQueue_.emplace_back(go, go->alive_);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    c->destroyPending_ = true;
    componentDestroyQueue_.push_back(c);
}

void Engine::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* t = go->transform();
    while (t->parent()) t = t->parent();
    // SwitchScene looks at roots only, so the flag goes to the topmost ancestor and keeps its
    // whole tree.
    t->gameObject()->persistent_ = true;
}

GameObject* Engine::Find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyPending_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- lifecycle

void Engine::RegisterComponent(Component* c) {
    // The creation number orders the frame lists and breaks ties in ExecutionOrder. While a scene
    // is being built nothing wakes here: BuildSceneNow does it in one sorted batch. On an inactive
    // object the component waits for ActivateTree.
    c->order_ = nextComponentOrder_++;
    components_.push_back(c);
    if (buildingScene_ || !c->owner_->activeInHierarchy()) return;
    WakeComponent(c);
}

void Engine::WakeComponent(Component* c) {
    if (c->awoken_ || c->destroyPending_) return;
    // Set before the call, so that an Awake which activates something cannot wake this component
    // again. The conditions are tested afterwards because Awake may have switched off or destroyed
    // the component or its object.
    c->awoken_ = true;
    Guarded("Awake", c, [&] { c->Awake(); });
    if (c->enabled_ && c->isActiveAndEnabled()) EnableComponent(c);
}

// enableCalled_ pairs the callbacks: OnEnable runs once until OnDisable has run. A component that
// has not started is queued for RunStarts and joins the frame lists there; one that has started
// may have been dropped from them while off, so it joins again here.
void Engine::EnableComponent(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.push_back(c);
    }
    if (c->started_) AddToFrameLists(c);
    Guarded("OnEnable", c, [&] { c->OnEnable(); });
}

// The component stays in the frame lists; the next pass finds it inactive and drops it.
void Engine::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    Guarded("OnDisable", c, [&] { c->OnDisable(); });
}

void Engine::ActivateTree(GameObject* go) {
    if (buildingScene_) return;
    // Components of the object first, then its children; each rechecks in case a callback deactivated it.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        if (!go->activeInHierarchy()) return;
        Component* c = go->components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->awoken_)
            WakeComponent(c);
        else if (c->enabled_)
            EnableComponent(c);
    }
    std::vector<Transform*> kids = go->transform()->children();
    for (Transform* k : kids)
        if (k->gameObject()->activeSelf_ && go->activeInHierarchy()) ActivateTree(k->gameObject());
}

void Engine::DeactivateTree(GameObject* go) {
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        DisableComponent(c);
        // Routines end for good when the object goes inactive, while delayed calls are left alone
        // and still run. Switching off only the component stops neither.
        StopRoutines(c);
    }
    std::vector<Transform*> kids = go->transform()->children();
    for (Transform* k : kids)
        if (k->gameObject()->activeSelf_) DeactivateTree(k->gameObject());
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // Every queued component leaves the list: those still active and enabled start now, the
    // others queue again when they are next enabled.
    std::vector<Component*> ready = std::move(pendingStart_);
    pendingStart_.clear();
    for (Component* c : ready)
        if (c) c->startQueued_ = false;
    std::erase_if(ready, [](Component* c) { return !c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled(); });
    if (ready.empty()) return;
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
        if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
        return a->order_ < b->order_;
    });
    // The whole batch joins the frame lists before the first Start runs, so those still active get
    // their first updates in this same frame.
    for (Component* c : ready) {
        c->started_ = true;
        AddToFrameLists(c);
    }
    for (Component* c : ready) {
        if (!*c->alive_ || c->destroyPending_) continue;
        Guarded("Start", c, [&] { c->Start(); });
    }
}

void Engine::AddToFrameLists(Component* c) {
    const std::pair<std::vector<Component*>*, Component::FrameCall> lists[] = {
        {&fixedUpdaters_, Component::kFixedUpdateCall},
        {&updaters_, Component::kUpdateCall},
        {&lateUpdaters_, Component::kLateUpdateCall}};
    for (auto [list, call] : lists) {
        if (c->unhandledFrame_ & call) continue;
        if (c->inFrameLists_ & call) {
            c->frameDrop_ &= static_cast<std::uint8_t>(~call);  // it stays after all
            continue;
        }
        c->inFrameLists_ |= call;
        // Keeps the list sorted by creation number, which the binary search in
        // ForEachLiveComponent needs: into 3, 7, 9 a component numbered 8 goes between 7 and 9.
        // frameListChanges_ counts insertions so that a running pass notices that positions moved.
        auto at = std::upper_bound(list->begin(), list->end(), c->order_,
                                   [](std::uint64_t order, const Component* k) { return order < k->order_; });
        list->insert(at, c);
        ++frameListChanges_;
    }
}

template <class F>
void Engine::ForEachLiveComponent(std::vector<Component*>& list, Component::FrameCall call, F&& f) {
    // In creation order, as each is reached: one enabled by an earlier callback of the pass
    // runs in it when it comes later. Components made during the pass wait (they have not started).
    const std::uint64_t newest = nextComponentOrder_;
    bool drops = false;
    std::size_t i = 0;
    // Entries are only flagged during the pass and erased after it, so the list can grow but not
    // shrink under the loop. Because it is sorted, the first number at or above newest ends the
    // pass.
    while (i < list.size()) {
        Component* c = list[i];
        if (c->order_ >= newest) break;
        if (c->isActiveAndEnabled()) {
            const std::uint64_t changes = frameListChanges_, order = c->order_;
            f(c);
            if (c->unhandledFrame_ & call) {
                c->frameDrop_ |= call;
                drops = true;
            }
            // With 3 and 7 in the list, if the callback of 7 lets 5 in, 7 moves to index 2 and the
            // pass goes on from index 3: 7 is not run twice and 5 waits for the next pass. A 9 let
            // in instead would still run.
            if (changes != frameListChanges_) {
                // Something joined the list: go on after this one, wherever it now is.
                i = static_cast<std::size_t>(
                    std::upper_bound(list.begin(), list.end(), order,
                                     [](std::uint64_t o, const Component* k) { return o < k->order_; }) -
                    list.begin());
                continue;
            }
        } else {
            c->frameDrop_ |= call;
            drops = true;
        }
        ++i;
    }
    // A component flagged earlier in the pass and then enabled again had its flag cleared by
    // AddToFrameLists, so it stays.
    if (drops)
        std::erase_if(list, [call](Component* c) {
            if (!(c->frameDrop_ & call)) return false;
            c->frameDrop_ &= static_cast<std::uint8_t>(~call);
            c->inFrameLists_ &= static_cast<std::uint8_t>(~call);
            return true;
        });
}

// ---------------------------------------------------------------- frame loop

// A component callback, timed by component type when a profile is attached.
#define GM_COMPONENT_CALL(what, call)                                                              \
    [this](Component* c) {                                                                         \
        if (!profile_ || !profile_->detailed) return Guarded(what, c, [&] { c->call(); });                             \
        const auto t0 = FrameProfile::Clock::now();                                                \
        Guarded(what, c, [&] { c->call(); });                                                     \
        profile_->AddComponent(typeid(*c), FrameProfile::Clock::now() - t0);                       \
    }

template <class F>
void Engine::ForEachModule(F&& f) {
    for (auto& m : modules_) {
        if (!profile_ || !profile_->detailed) {
            f(*m);
            continue;
        }
        const auto t0 = FrameProfile::Clock::now();
        f(*m);
        profile_->AddModule(typeid(*m), FrameProfile::Clock::now() - t0);
    }
}

void Engine::Step(float realDt) {
    using Phase = FrameProfile::Phase;
    if (realDt < 0) realDt = 0;
    inFrame_ = true;
    time_.frameCount++;
    const auto frameStart = profile_ ? FrameProfile::Clock::now() : FrameProfile::Clock::time_point{};
    if (profile_) profile_->CountFrame();
    // Only game time is capped and scaled. With a cap of 0.1 and a time scale of 0.5, a frame of
    // 0.5 seconds moves unscaled time and the local clock by 0.5 but game time by 0.05.
    const float clamped = std::min(realDt, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTimeAsDouble += realDt;
    localClock_.Advance(realDt);
    time_.deltaTime = clamped * time_.timeScale;
    time_.timeAsDouble += time_.deltaTime;

    {
        PhaseTimer timer(profile_, Phase::Starts);
        // What was destroyed between frames is gone before this frame's callbacks.
        FlushDestroyed();
        if (prefs_) prefs_->PollWriter();  // a failed preference commit is reported here
        ForEachModule([](Module& m) { m.BeginFrame(); });
        RunStarts();
    }

    {
        PhaseTimer timer(profile_, Phase::FixedSteps);
        // Game time is saved up and spent in whole fixed steps: with 0.05 saved and a step of
        // 0.02, two steps run and 0.01 is carried over. The small tolerance lets a step run when
        // rounding leaves the sum just short of it.
        fixedAccumulator_ += time_.deltaTime;
        int steps = 0;
        const double fixed = time_.fixedDeltaTime;
        while (fixedAccumulator_ + 1e-7 >= fixed && steps < 16) {
            time_.inFixedStep = true;
            time_.fixedTime += fixed;
            ForEachLiveComponent(fixedUpdaters_, Component::kFixedUpdateCall, GM_COMPONENT_CALL("FixedUpdate", FixedUpdate));
            ForEachModule([&](Module& m) { m.FixedStep(static_cast<float>(fixed)); });
            time_.inFixedStep = false;
            fixedAccumulator_ -= fixed;
            ++steps;
        }
        // After a long frame at most 16 steps run and the backlog is cut to one step: 0.5 seconds
        // at 0.02 would need 25, so 0.18 is left over and becomes 0.02. Otherwise the debt could
        // grow from frame to frame.
        if (steps == 16) fixedAccumulator_ = std::min(fixedAccumulator_, fixed);
    }

    { PhaseTimer timer(profile_, Phase::Update); ForEachLiveComponent(updaters_, Component::kUpdateCall, GM_COMPONENT_CALL("Update", Update)); }
    { PhaseTimer timer(profile_, Phase::Routines); RunRoutines(); }
    { PhaseTimer timer(profile_, Phase::Invokes); RunInvokes(); }
    { PhaseTimer timer(profile_, Phase::ModulesUpdate); ForEachModule([](Module& m) { m.Update(); }); }
    { PhaseTimer timer(profile_, Phase::LateUpdate); ForEachLiveComponent(lateUpdaters_, Component::kLateUpdateCall, GM_COMPONENT_CALL("LateUpdate", LateUpdate)); }
    { PhaseTimer timer(profile_, Phase::ModulesLate); ForEachModule([](Module& m) { m.LateUpdate(); }); }
    { PhaseTimer timer(profile_, Phase::EndOfFrame); EndOfFrame(); }
    inFrame_ = false;
    if (profile_) profile_->AddFrame(FrameProfile::Clock::now() - frameStart);
}

#undef GM_COMPONENT_CALL

bool Engine::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void Engine::StepSeconds(float seconds, float dt) {
    // Measured in unscaled time, so a time scale of 0 does not hold it up; dt must be above zero
    // for the loop to end. The margin absorbs rounding: from 0, one second at 0.02 takes 50 steps
    // although the summed floats fall just short of 1.
    const double end = time_.unscaledTimeAsDouble + seconds - 1e-6;
    while (time_.unscaledTimeAsDouble < end) Step(dt);
}

void Engine::SetApplicationPause(bool paused) {
    paused_ = paused;
    // A copy is walked, because a callback may create components and move the vector's storage;
    // null entries are the places of components already destroyed.
    std::vector<Component*> list(components_.begin(), components_.end());
    for (Component* c : list)
        if (c && *c->alive_ && c->awoken_ && c->isActiveAndEnabled())
            Guarded("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    for (auto& m : modules_) m->OnApplicationPause(paused);
    // The app may be ended while paused: what the pause wrote, the files queued during play and
    // the keys written directly since the last save all reach the disk now.
    if (paused) {
        data_->Flush();
        if (prefs_) {
            prefs_->Save();
            prefs_->Flush();
        }
    }
}

void Engine::SetApplicationFocus(bool focused) {
    std::vector<Component*> list(components_.begin(), components_.end());
    for (Component* c : list)
        if (c && *c->alive_ && c->awoken_ && c->isActiveAndEnabled())
            Guarded("OnApplicationFocus", c, [&] { c->OnApplicationFocus(focused); });
}

// Later calls return at once. The callbacks come before the flush so that what they write is
// included. Objects stay alive here: the destructor tears them down.
void Engine::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    std::vector<Component*> list(components_.begin(), components_.end());
    for (Component* c : list)
        if (c && *c->alive_ && c->awoken_ && c->isActiveAndEnabled())
            Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    data_->Flush();
    if (prefs_) {
        prefs_->Save();
        prefs_->Flush();
    }
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || !owner->owner_->activeInHierarchy() || owner->destroyPending_) {
        GM_WARN("routine not started: ", owner ? owner->name() : std::string("?"), " is inactive");
        return {};
    }
    const std::uint64_t id = nextRoutineId_++;
    routines_.push_back({id, owner, owner->alive_, routine.Release()});
    // The routine runs to its first suspension before this returns. It may start other routines
    // and so move routines_ in memory, which is why the handle is copied and the entry is looked
    // up again by id. The depth counter keeps CleanRoutines from freeing a coroutine that is still
    // executing.
    Routine::Handle h = routines_.back().handle;
    ++routineDepth_;
    const bool done = Routine::Advance(h);
    --routineDepth_;
    if (done)
        for (auto& r : routines_)
            if (r.id == id) r.stopped = true;
    return {id};
}

// Only marks the entry, so a routine may stop itself; CleanRoutines frees the coroutine later.
void Engine::StopRoutine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r.id == h.id) r.stopped = true;
}

void Engine::StopRoutines(const Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.stopped = true;
}

std::size_t Engine::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.stopped; }));
}

void Engine::RunRoutines() {
    // The count is fixed first: a routine started during the pass has already run its opening
    // stretch and goes on next frame. Entries are reached by index since the vector may grow.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped) continue;
        // The alive flag must be tested first, as owner may dangle once it is false.
        if (!*routines_[i].ownerAlive || !routines_[i].owner->owner_->activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        ++routineDepth_;
        const bool done = Routine::Advance(h);
        --routineDepth_;
        if (done) routines_[i].stopped = true;
    }
    CleanRoutines();
}

void Engine::CleanRoutines() {
    if (routineDepth_ > 0) return;
    for (auto& r : routines_)
        if (r.stopped && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return r.stopped; }),
                    routines_.end());
}

// Delays count game time, and a negative one counts as zero. A call added during Update with no
// delay still runs in this frame's RunInvokes, while one added by another delayed call waits for
// the next frame.
void Engine::AddInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> fn) {
    if (!owner || !fn) return;
    invokes_.push_back({owner, owner->alive_, name, time_.timeAsDouble + std::max(0.f, delay), rate, std::move(fn)});
}

// A null name cancels each call of the owner. Entries are marked, not removed, so a delayed call
// may cancel itself while RunInvokes is in its loop.
void Engine::CancelInvokes(const Component* owner, const std::string* name) {
    for (auto& i : invokes_)
        if (i.owner == owner && (!name || i.name == *name)) i.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string* name) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& i) {
        return !i.cancelled && *i.ownerAlive && i.owner == owner && (!name || i.name == *name);
    });
}

void Engine::RunInvokes() {
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        if (!*invokes_[i].ownerAlive) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.timeAsDouble + 1e-9 < invokes_[i].next) continue;
        // Copied because the call may grow invokes_ and move its own entry. The entry is also
        // updated before the call, so a cancel made from inside it holds.
        std::function<void()> fn = invokes_[i].fn;
        Component* owner = invokes_[i].owner;
        // A repeat is counted from its planned time, not the present one, so it does not drift:
        // due at 1.0 with a rate of 0.5 and run at 1.02, it is next due at 1.5. An entry runs at
        // most once per frame, even when it is behind.
        if (invokes_[i].rate < 0)
            invokes_[i].cancelled = true;
        else
            invokes_[i].next += std::max(invokes_[i].rate, 1e-4f);
        Guarded("delayed call", owner, fn);
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const PendingInvoke& i) { return i.cancelled; }),
                   invokes_.end());
}

// ---------------------------------------------------------------- end of frame

void Engine::EndOfFrame() {
    // Due targets join the destroy queue before the flush below, so they go in this frame. A
    // target that died earlier leaves its Ref empty and is dropped.
    for (auto& t : timedDestroys_)
        if (t.target && time_.timeAsDouble + 1e-9 >= t.at) {
            Destroy(t.target.Get());
            t.target.Reset();
        }
    timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                        [](const TimedDestroy& t) { return !t.target; }),
                         timedDestroys_.end());

    FlushDestroyed();

    if (!pendingScene_.empty()) {
        // The name is taken out before the switch, so a load requested by the new scene while it
        // wakes is kept for the end of the next frame. When LoadScene is called several times in
        // one frame, the last call wins.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchScene(name);
    }
    if (asyncLoad_) {
        auto load = asyncLoad_;
        // From 0, progress goes 0.3, 0.6, 0.9 at successive frame ends, so the switch comes at the
        // third at the earliest, and it waits at 0.9 until activation is allowed. asyncLoad_ is
        // cleared before the switch so that the new scene can request another load.
        load->progress = std::min(0.9f, load->progress + 0.3f);
        if (load->progress >= 0.9f && load->allowSceneActivation) {
            asyncLoad_.reset();
            SwitchScene(load->scene);
            load->progress = 1.f;
            load->isDone = true;
        }
    }
    ForEachModule([](Module& m) { m.EndFrame(); });
}

void Engine::FlushDestroyed() {
    // Callbacks may queue more destruction, so each queue is moved aside before it is walked and
    // the loop repeats until both are empty. Dead objects keep their memory until
    // ReleaseDestroyed, because the component queue may still point into them.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        // A queued object may already be gone with a destroyed parent.
        for (auto& [g, alive] : objs)
            if (*alive) DestroyNow(g);
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) DestroyComponentNow(c);
    }
    ReleaseDestroyed();
    if (componentHoles_) {
        componentHoles_ = false;
        std::erase(components_, nullptr);
    }
    CleanRoutines();
}

// Works in passes over the whole tree: all components are disabled, then OnDestroy runs on those
// that woke, then the alive flags fall. Each OnDestroy thus still finds the rest of its tree in
// place. Modules hear of an object before its own flag falls, and the root is unhooked from its
// parent before any memory is released.
void Engine::DestroyNow(GameObject* go) {
    if (!*go->alive_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    for (GameObject* g : tree) {
        g->destroyPending_ = true;
        for (auto& c : g->components_) {
            c->destroyPending_ = true;
            DisableComponent(c.get());
        }
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->awoken_) Guarded("OnDestroy", c.get(), [&] { c->OnDestroy(); });
    for (GameObject* g : tree) {
        for (auto& m : modules_) m->OnObjectDestroyed(*g);
        for (auto& c : g->components_) {
            *c->alive_ = false;
            StopRoutines(c.get());
            CancelInvokes(c.get(), nullptr);
        }
        *g->alive_ = false;
    }
    if (Transform* p = go->transform()->parent()) p->DetachChild(go->transform());
    go->transform()->parent_ = nullptr;
    released_.insert(released_.end(), tree.begin(), tree.end());
}

void Engine::ReleaseDestroyed() {
    if (released_.empty()) return;
    // Reads the alive flag through the component, so the lists must be purged before the objects
    // are deleted.
    auto gone = [](Component* c) { return !c || !*c->alive_; };
    for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &pendingStart_})
        std::erase_if(*list, gone);
    // The engine's list lets go of them; released_ holds each subtree parents first, so freeing
    // it backwards frees children before their parents and no transform outlives what points at it.
    for (auto& o : objects_)
        if (!*o->alive_) static_cast<void>(o.release());
    std::erase(objects_, nullptr);
    std::vector<GameObject*> doomed = std::move(released_);
    released_.clear();
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
}

// Leaves a null in components_, which FlushDestroyed closes up later, but erases from the frame
// lists at once, so it must not run during a pass over them. The last erase frees the component; c
// is not to be used after it.
void Engine::DestroyComponentNow(Component* c) {
    GameObject* g = c->owner_;
    if (!g || !*c->alive_) return;
    DisableComponent(c);
    if (c->awoken_) Guarded("OnDestroy", c, [&] { c->OnDestroy(); });
    *c->alive_ = false;
    StopRoutines(c);
    CancelInvokes(c, nullptr);
    std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
    componentHoles_ = true;
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &pendingStart_}) std::erase(*list, c);
    auto& v = g->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, std::function<void(Engine&)> build, bool resetsStatics) {
    scenes_[name] = SceneEntry{std::move(build), resetsStatics};
}

// Outside a frame the switch is immediate, and the Awake calls of a registered scene have run when
// this returns. During a frame it is left to EndOfFrame.
void Engine::LoadScene(const std::string& name) {
    if (inFrame_)
        pendingScene_ = name;
    else
        SwitchScene(name);
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    asyncLoad_ = std::make_shared<AsyncSceneLoad>();
    asyncLoad_->scene = name;
    return asyncLoad_;
}

void Engine::SwitchScene(const std::string& name) {
    // Roots marked persistent stay with their whole tree. The others get their OnDisable and
    // OnDestroy callbacks before anything of the new scene is built.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->persistent_) roots.push_back(o.get());
    tearingDown_ = true;
    for (GameObject* r : roots) DestroyNow(r);
    ReleaseDestroyed();
    tearingDown_ = false;
    componentHoles_ = false;
    std::erase(components_, nullptr);
    BuildSceneNow(name);
}

void Engine::SetStaticsReset(std::function<void(StaticScope)> reset) {
    // Installing the reset also runs it once, for the Engine scope; scenes registered with
    // resetsStatics run it again for the Scene scope before they are built.
    staticsReset_ = std::move(reset);
    ResetRegisteredStatics();
    if (staticsReset_) staticsReset_(StaticScope::Engine);
}

void Engine::BuildSceneNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        GM_ERROR("scene '", name, "' is not registered");
        return;
    }
    activeScene_ = name;
    if (it->second.resetsStatics) {
        ResetRegisteredStatics();
        if (staticsReset_) staticsReset_(StaticScope::Scene);
    }
    // What the build registers lies from this index on, so the wake list leaves out components
    // that were there before. The flag keeps RegisterComponent and ActivateTree from waking
    // anything until the whole scene stands.
    const std::size_t first = components_.size();
    buildingScene_ = true;
    try {
        it->second.build(*this);
    } catch (...) {
        // Without this a failed build would leave the flag set and objects made later would not
        // wake.
        buildingScene_ = false;
        throw;
    }
    buildingScene_ = false;
    std::vector<Component*> wake;
    for (std::size_t i = first; i < components_.size(); ++i)
        if (components_[i] && !components_[i]->awoken_) wake.push_back(components_[i]);
    // Lower ExecutionOrder goes first, then creation order: components made with orders 0, 0, -10
    // wake as third, first, second.
    std::stable_sort(wake.begin(), wake.end(), [](Component* a, Component* b) {
        if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
        return a->order_ < b->order_;
    });
    std::vector<AliveToken> alive;
    // The flags are copied before the first Awake so that the loop can tell a dead component
    // without touching it. An enabled component gets OnEnable right after its own Awake, before
    // the next one wakes. Those on inactive objects are passed over until ActivateTree reaches
    // them.
    for (Component* c : wake) alive.push_back(c->alive_);
    for (std::size_t i = 0; i < wake.size(); ++i)
        if (*alive[i] && wake[i]->owner_->activeInHierarchy()) WakeComponent(wake[i]);
}

void Engine::SortModules() {
    // The sort is stable, so modules of equal priority keep their present order; lower values run
    // first.
    std::stable_sort(modules_.begin(), modules_.end(),
                     [](const std::unique_ptr<Module>& a, const std::unique_ptr<Module>& b) {
                         return a->Priority() < b->Priority();
                     });
}

// ---------------------------------------------------------------- Time

float Time::time() { return static_cast<float>(Engine::Current().time().timeAsDouble); }
// Gives the fixed step while fixed steps run, so the same movement code works in FixedUpdate and
// in Update.
float Time::deltaTime() {
    const auto& t = Engine::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTimeAsDouble); }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return unscaledTime(); }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// Negative values become 0, which stops game time. The change reaches deltaTime with the next
// Step, as this frame's value was worked out at its start.
void Time::setTimeScale(float s) { Engine::Current().time().timeScale = std::max(0.f, s); }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
std::int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace eng
