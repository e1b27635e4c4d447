/*
 * Starts the game from its run options and turns the outcome into an exit code. Run checks the
 * scene name and the content, then hands over to RunHeadless or RunWindow. The headless path locks
 * the data folder, boots an engine, drives it by script, frame count or game time, then pauses,
 * quits and dumps the state. A script can end the engine and boot another within the same run, so
 * boot steps are split into those done once and those done each time.
 */
#include "app/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

#include "app/RunOptionChecks.h"
#include "app/Screenshot.h"
#include "app/Script.h"
#include "app/WindowRunner.h"

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/persist/SaveHealth.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/DataFolderLock.h"
#include "engine/Setup.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalConsent.h"
#include "engine/services/LocalNotificationService.h"
#include "foundation/misc/DebugPanel.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/state/PreferenceTable.h"
#include "scene/ContentCheck.h"
#include "scene/GameScenes.h"

namespace garmora::app {
namespace {

// The network is the device's, not the app's: a script's "internet off" holds across restarts.
bool Reachable(eng::Engine& engine) {
    const eng::Device* device = engine.GetModule<eng::Device>();
    return !device || device->internetReachable;
}

// Order matters here: preferences and device options are in place before the scene loads, so the
// scene starts with them. online, when given, is the network state carried over from the engine
// before.
std::unique_ptr<eng::Engine> BootHeadless(const RunOptions& o, bool writePrefs, std::optional<bool> online = {}) {
    eng::EngineOptions eo;
    eo.dataDir = o.dataDir;
    eo.seed = o.seed;
    eo.headless = true;
    if (!o.wallClock.empty()) eo.wallClockStart = eng::ParseLocalTime(o.wallClock);
    auto engine = std::make_unique<eng::Engine>(eo);
    eng::InstallHeadlessModules(*engine);
    // Opened before anything plays: a store that is locked or unreadable stops the start here.
    engine->prefs();
    // Only the run's first boot writes these. Writing them again after a restart would overwrite
    // what the game has stored since.
    if (writePrefs) WritePrefOptions(*engine, o);
    ApplyDeviceOptions(*engine, o);
    // Comes after ApplyDeviceOptions, which sets the network from the offline option and would
    // undo the carried state.
    if (online)
        if (auto* device = engine->GetModule<eng::Device>()) device->internetReachable = *online;
    RegisterGameScenes(*engine);
    engine->LoadScene(SceneToBoot(o));
    return engine;
}

int RunHeadless(const RunOptions& o) {
    // Held over the script's restarts and kills: the same run boots the game again.
    std::string refusal;
    // Declared before the engine, so it is destroyed after it: the folder stays locked until the
    // engine is gone, also when an exception unwinds.
    const std::unique_ptr<eng::DataFolderLock> lock = LockDataFolder(o, refusal);
    if (!lock) return 1;
    ReportDataFolder(o);
    std::unique_ptr<eng::Engine> engine = BootHeadless(o, true);

    const float dt = static_cast<float>(o.step);
    ScriptRun scripted;
    scripted.scriptPath = o.script;
    scripted.dumpPath = o.dumpState;
    scripted.step = o.step;
    // The callbacks capture the engine's owner by reference, so after a restart they act on the
    // new engine.
    scripted.screenshot = [&engine](const std::string& path, std::string& error) {
        if (SaveScreenshot(*engine, path)) return true;
        error = "no screenshot written to " + path;
        return false;
    };
    scripted.scenes = SceneByRunName;
    scripted.sceneNames = RunSceneNames();
    // The system ends the left app: no quit steps run. The game boots again over the same data.
    scripted.restart = [&engine, &o](std::string&) -> eng::Engine* {
        engine->SetApplicationFocus(false);
        engine->SetApplicationPause(true);
        const bool online = Reachable(*engine);
        // The old engine goes before the new one is made, so two never share the data folder. Its
        // network state has to be read before this.
        engine.reset();
        engine = BootHeadless(o, false, online);
        // The caller gets a plain pointer to go on with; ownership stays here, and pointers to the
        // old engine are dead.
        return engine.get();
    };
    // Killed: no pause callbacks, and what the preference store had not committed is lost.
    scripted.kill = [&engine, &o](std::string&) -> eng::Engine* {
        // Abandon has to come before the engine is destroyed, so its going leaves the uncommitted
        // changes unwritten.
        engine->prefs().Abandon();
        const bool online = Reachable(*engine);
        engine.reset();
        engine = BootHeadless(o, false, online);
        return engine.get();
    };
    int code = 0;
    // A script wins over a frame count, and a frame count over seconds. A count of 0 is valid and
    // runs no step; a negative one means not given.
    if (!o.script.empty()) {
        code = PlayScript(*engine, scripted);
    } else if (o.frames >= 0) {
        for (int i = 0; i < o.frames && !engine->quitRequested(); ++i) engine->Step(dt);
    } else {
        const double seconds = o.seconds >= 0 ? o.seconds : 10.0;
        // The small margin absorbs rounding in the summed steps: a clock at 9.9999999999 counts as
        // 10 and does not run an extra step.
        while (engine->time().timeAsDouble + 1e-9 < seconds && !engine->quitRequested()) {
            engine->Step(dt);
            // With the time scale at 0 game time stands still and the loop would never end. For a
            // 10 second run it gives up once unscaled time passes 610 seconds.
            if (engine->time().timeScale <= 0 && engine->time().unscaledTimeAsDouble > seconds + 600) break;
        }
    }
    // Taken before the pause and quit steps, so it shows the game as it was running. A failure
    // sets the code only if it is still 0, which keeps the script's own code.
    if (!o.screenshot.empty() && !SaveScreenshot(*engine, o.screenshot) && code == 0) code = 1;
    // Leaving the app: the pause callbacks run (that is when the game saves), then quit.
    engine->SetApplicationPause(true);
    engine->Quit();
    // Dumped after quitting, so the state includes what the pause and quit steps changed.
    if (!DumpState(*engine, scripted) && code == 0) code = 1;
    // A run that could not keep the player's progress did not succeed (the reason was printed).
    if (eng::SaveHealth::Failed() && code == 0) code = 1;
    ReleaseScreenshots();
    return code;
}

// An unknown --scene name: the names it could be, exit code 2.
bool CheckSceneOption(const RunOptions& o) {
    // No name given is fine, as SceneToBoot then picks one. For an unknown name SceneByRunName
    // gives an empty string.
    if (o.scene.empty() || !SceneByRunName(o.scene).empty()) return true;
    std::fprintf(stderr, "garmora: --scene: no scene \"%s\" (the scenes are %s)\n", o.scene.c_str(), RunSceneNames().c_str());
    return false;
}

}  // namespace

// A refused entry is logged and the others still apply; the run goes on.
void WritePrefOptions(eng::Engine& engine, const RunOptions& o) {
    if (o.prefs.empty()) return;
    for (const std::string& p : o.prefs)
        if (const std::string why = WritePreference(engine.prefs(), p); !why.empty())
            GM_ERROR("--pref ", p, ": ", why);
    // Saved at once, so the values do not hang on a later save by the game.
    engine.prefs().Save();
}

// Runs on every headless boot, restarts included, because these settings live in the engine's
// modules and go with them. A module the engine does not have is skipped.
void ApplyDeviceOptions(eng::Engine& engine, const RunOptions& o) {
    if (auto* network = engine.GetModule<eng::ads::LocalAdNetwork>()) {
        using Fill = eng::ads::LocalAdNetwork::Fill;
        using Source = eng::ads::LocalAdNetwork::Source;
        for (const std::string& entry : o.ads) {
            // "mediation=nofill" has eq at 9 and sets that source alone, while a plain "nofill"
            // uses the call without a source. Entries apply in order, so a later one can replace
            // an earlier one.
            const std::size_t eq = entry.find('=');
            const std::string answer = eq == std::string::npos ? entry : entry.substr(eq + 1);
            // Unknown answers would end as Fill, and unknown names below as AppOpen;
            // checks::AdsFill is what refuses them.
            const Fill fill = answer == "nofill" ? Fill::NoFill : answer == "fail" ? Fill::Fail : Fill::Fill;
            if (eq == std::string::npos) {
                network->SetFill(fill);
                continue;
            }
            const std::string name = entry.substr(0, eq);
            network->SetFill(name == "mediation" ? Source::Mediation : name == "secondary" ? Source::Secondary
                                                                                          : Source::AppOpen,
                             fill);
        }
    }
    // ReadScreenSize tests the form only; the smallest and largest sizes are ScreenSize's rule.
    if (int w = 0, h = 0; !o.screen.empty() && checks::ReadScreenSize(o.screen, w, h))
        if (auto* render = engine.GetModule<eng::RenderSystem>()) render->SetViewportSize(w, h);
    DebugPanel::shownAtStart = o.debugPanel;
    // A negative size means the option was not given and keeps the device's own value; 0 is
    // written as it is.
    if (auto* device = engine.GetModule<eng::Device>(); device && o.deviceRamMb >= 0)
        device->systemMemoryMB = o.deviceRamMb;
    if (auto* device = engine.GetModule<eng::Device>()) device->internetReachable = !o.offline;
    if (auto* consent = engine.GetModule<eng::svc::LocalConsent>())
        eng::svc::LocalConsent::ParseStatus(o.consent.empty() ? "notrequired" : o.consent, consent->configured);
    if (auto* notes = engine.GetModule<eng::svc::LocalNotificationService>()) {
        // No dialog headless unless asked for: a play test meets only what it asks.
        eng::svc::LocalNotificationService::ParseAnswer(
            o.notifications.empty() ? (o.headless ? "allow" : "ask") : o.notifications, notes->answer);
        // Comes after the permission answer is set, so the service already has it when the
        // notification opens the game.
        if (!o.openedFromNotification.empty()) notes->OpenFromNotification(o.openedFromNotification);
    }
    if (auto* backend = engine.GetModule<eng::svc::RemoteBackendOptions>()) {
        backend->valuesFile = o.remoteValues;
        // Without the option the backend keeps the fetch result it already has.
        if (!o.remoteFetch.empty()) eng::svc::RemoteBackendOptions::ParseFetch(o.remoteFetch, backend->fetch);
        BackendCall::ServeRunPreferences(*backend, o.prefs);
    }
}

// The lock and the report both ask here, so the folder that is named is the one that is locked.
std::filesystem::path DataFolderOf(const RunOptions& o) {
    return o.dataDir.empty() ? eng::DataFolder::DefaultPath() : std::filesystem::path(o.dataDir);
}

// Null means stop, with the reason in refusal and already printed. A folder that could not be
// locked only gives a warning: the lock object is still returned and the game starts.
std::unique_ptr<eng::DataFolderLock> LockDataFolder(const RunOptions& o, std::string& refusal) {
    auto lock = std::make_unique<eng::DataFolderLock>(DataFolderOf(o));
    switch (lock->state()) {
        case eng::DataFolderLock::State::Held: break;
        case eng::DataFolderLock::State::InUse:
            refusal = lock->message();
            std::fprintf(stderr, "garmora: %s\n", refusal.c_str());
            return nullptr;
        case eng::DataFolderLock::State::Unlocked:
            std::fprintf(stderr, "garmora: %s; another game started on it would not be stopped\n",
                         lock->message().c_str());
            break;
    }
    return lock;
}

void ReportDataFolder(const RunOptions& o) {
    if (!o.dataDir.empty()) {
        std::fprintf(stderr, "garmora: data folder: %s\n", o.dataDir.c_str());
        return;
    }
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const std::string dir = DataFolderOf(o).string();
    if (!set("XDG_DATA_HOME") && !set("HOME"))
        std::fprintf(stderr, "garmora: neither XDG_DATA_HOME nor HOME is set; preferences and saves go to %s\n", dir.c_str());
    else
        std::fprintf(stderr, "garmora: data folder: %s\n", dir.c_str());
}

// Expects a scene name that CheckSceneOption has passed. With none given, a headless run goes
// straight to gameplay and a window starts at the first scene.
std::string SceneToBoot(const RunOptions& o) {
    if (!o.scene.empty()) return SceneByRunName(o.scene);
    return o.headless ? kGameplayScene : FirstScene();
}

// Gives 2 for a bad scene name and 1 for broken content or an exception; otherwise the code is the
// runner's own.
int Run(const RunOptions& o) {
    if (!CheckSceneOption(o)) return 2;
    try {
        // All the content errors are printed before giving up, so they can be mended in one go.
        if (auto errors = ContentErrors(); !errors.empty()) {
            for (const std::string& e : errors) std::fprintf(stderr, "garmora: %s\n", e.c_str());
            std::fprintf(stderr, "garmora: the game's content has %zu error(s); not starting\n", errors.size());
            return 1;
        }
        if (o.headless) return RunHeadless(o);
        return RunWindow(o);
    } catch (const std::exception& e) {
        // A preference store that fails to open during boot ends here with its message, after
        // unwinding has released the engine and the lock.
        std::fprintf(stderr, "garmora: %s\n", e.what());
        return 1;
    }
}

}  // namespace garmora::app
