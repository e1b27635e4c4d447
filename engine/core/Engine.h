#pragma once
// The engine: owns the scene objects, the frame loop, the clock, scenes, routines, delayed calls,
// modules, the data folder and the preference store. One engine is current at a time; game code
// reaches it through Engine::Current() (and the Time, Random and Find helpers built on it).
//
// One frame (Step):
//   modules BeginFrame -> Start of new components -> fixed steps (FixedUpdate, modules FixedStep)
//   -> Update -> routines -> delayed calls -> modules Update -> LateUpdate -> modules LateUpdate
//   -> destruction of what was destroyed -> pending scene change -> modules EndFrame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/core/Module.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace eng {

class DataFolder;
class FrameProfile;
class Preferences;

struct EngineOptions {
    std::filesystem::path dataDir;  // empty: the user's data folder ($XDG_DATA_HOME/garmora)
    std::uint64_t seed = 12345;
    float fixedDeltaTime = 0.02f;
    bool headless = true;
    // Headless: where the local clock starts (none: now). The window follows the system clock.
    std::optional<LocalTime> wallClockStart;
};

// A template: a factory that builds an object from asset data.
struct Prefab {
    std::string name;
    std::function<void(GameObject&)> build;
    bool active = true;  // the state the copy is left in
};

// A scene being loaded in the background. progress reaches 0.9 and holds there while
// allowSceneActivation is false; the scene activates at the end of a frame, then isDone.
struct AsyncSceneLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& Current();
    static bool HasCurrent();

    const EngineOptions& options() const { return options_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Random& random() { return random_; }
    // The local wall clock; headless it moves with the frames' real time.
    LocalClock& localClock() { return localClock_; }
    const LocalClock& localClock() const { return localClock_; }
    DataFolder& data();
    Preferences& prefs();

    // ---- frame loop
    // Advances one frame by realDt seconds of real time.
    void Step(float realDt);
    // Runs frames of a fixed step until the predicate holds or maxFrames ran; true if it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.f / 60.f);
    void StepSeconds(float seconds, float dt = 1.f / 60.f);
    // Adds every later frame's timings to profile (null: none); the profile outlives its use.
    void SetFrameProfile(FrameProfile* profile) { profile_ = profile; }
    // App pause and focus, as when the player leaves the app and comes back.
    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);
    bool applicationPaused() const { return paused_; }
    // OnApplicationQuit on every component, then the preference store is saved and its writer drained.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a copy from a template. configure runs before the copy is activated.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                            const std::function<void(GameObject&)>& configure = {});
    GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr, const std::function<void(GameObject&)>& configure = {});
    // Destroys at the end of this frame (or after delay game seconds), with its children.
    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c);
    // Keeps a root object (and its children) alive across scene changes.
    void DontDestroyOnLoad(GameObject* go);

    GameObject* Find(const std::string& name) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- scenes
    // A scene that resetsStatics (the gameplay scene) runs the statics reset before it is built.
    void RegisterScene(const std::string& name, std::function<void(Engine&)> build, bool resetsStatics = false);
    // The game's reset of its process-wide state: run with StaticScope::Engine when it is set (a
    // new engine starts from declared values, as a new process does) and with StaticScope::Scene
    // before each scene that resets statics; the self-registered statics (static events,
    // singleton caches) are reset first each time.
    void SetStaticsReset(std::function<void(StaticScope)> reset);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Replaces the current scene at the end of this frame (at once when called outside a frame).
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return activeScene_; }
    // True while a scene is destroyed as a whole (a scene change, the engine's end): OnDestroy
    // callbacks then must not reach other scene objects, which may already be gone.
    bool tearingDown() const { return tearingDown_; }
    // Builds a scene at once, with wake-up held until it is fully built (used by LoadScene).
    void BuildSceneNow(const std::string& name);

    // ---- modules
    template <class T, class... A>
    T* AddModule(A&&... args) {
        auto m = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = m.get();
        modulesByType_[std::type_index(typeid(T))] = raw;
        modules_.push_back(std::move(m));
        SortModules();
        return raw;
    }
    template <class T>
    T* GetModule() const {
        auto it = modulesByType_.find(std::type_index(typeid(T)));
        return it == modulesByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- routines and delayed calls (used through Component)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopRoutines(const Component* owner);
    std::size_t RunningRoutineCount() const;
    void AddInvoke(Component* owner, const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvokes(const Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string* name) const;

private:
    friend class GameObject;
    friend class Component;

    struct RunningRoutine {
        std::uint64_t id;
        Component* owner;
        AliveToken ownerAlive;
        Routine::Handle handle;
        bool stopped = false;
    };
    struct PendingInvoke {
        Component* owner;
        AliveToken ownerAlive;
        std::string name;
        double next;
        float rate;  // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<GameObject> target;
        double at;
    };

    void RegisterComponent(Component* c);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunStarts();
    void RunRoutines();
    void CleanRoutines();
    void RunInvokes();
    void EndOfFrame();
    void FlushDestroyed();
    // Runs the destruction callbacks of go's tree and marks it gone; the memory is freed (and
    // the engine's lists compacted) by ReleaseDestroyed, once for a whole batch.
    void DestroyNow(GameObject* go);
    void ReleaseDestroyed();
    void DestroyComponentNow(Component* c);
    void SwitchScene(const std::string& name);
    void SortModules();
    template <class F>
    void ForEachLiveComponent(std::vector<Component*>& list, Component::FrameCall call, F&& f);
    template <class F>
    void ForEachModule(F&& f);
    // A started component that is active and enabled joins the lists of the callbacks it may handle.
    void AddToFrameLists(Component* c);

    EngineOptions options_;
    TimeState time_;
    Random random_;
    LocalClock localClock_;
    std::unique_ptr<DataFolder> data_;
    std::unique_ptr<Preferences> prefs_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null where destroyed
    // The started, active and enabled components that may handle each per-frame callback, in
    // creation order. One found not to handle it, or no longer active and enabled, leaves the
    // list after the pass that finds it so (an inactive one joins again when enabled).
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    std::uint64_t frameListChanges_ = 0;  // insertions into those lists
    bool componentHoles_ = false;         // components_ holds nulls to remove
    std::vector<Component*> pendingStart_;  // enabled, active and not yet started
    std::vector<std::pair<GameObject*, AliveToken>> destroyQueue_;
    std::vector<GameObject*> released_;  // destroyed objects waiting for ReleaseDestroyed, parents first
    std::vector<Component*> componentDestroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<RunningRoutine> routines_;
    std::vector<PendingInvoke> invokes_;
    std::vector<std::unique_ptr<Module>> modules_;
    std::map<std::type_index, Module*> modulesByType_;
    struct SceneEntry {
        std::function<void(Engine&)> build;
        bool resetsStatics = false;
    };
    std::map<std::string, SceneEntry> scenes_;
    std::function<void(StaticScope)> staticsReset_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<AsyncSceneLoad> asyncLoad_;
    bool buildingScene_ = false;  // wake-up is held until the scene is fully built
    bool tearingDown_ = false;    // the whole scene is being destroyed (scene change, shutdown)
    int routineDepth_ = 0;
    std::uint64_t nextObjectId_ = 1;
    std::uint64_t nextComponentOrder_ = 1;
    std::uint64_t nextRoutineId_ = 1;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    FrameProfile* profile_ = nullptr;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    Engine* previous_ = nullptr;
};

// Game code's short forms for the current engine.
inline GameObject* Instantiate(const Prefab& p, Transform* parent = nullptr,
                               const std::function<void(GameObject&)>& configure = {}) {
    return Engine::Current().Instantiate(p, parent, configure);
}
inline void Destroy(GameObject* go, float delay = 0) { Engine::Current().Destroy(go, delay); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
