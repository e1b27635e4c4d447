#include "app/WindowRunner.h"

#include <SDL.h>
#include <imgui.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <memory>
#include <string>

#include "app/DesktopInput.h"
#include "app/FixedSteps.h"
#include "player_stock/player/DesktopControls.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/services/LocalNotificationService.h"
#include "scene/PauseMenu.h"
#include "app/Runner.h"
#include "app/Screenshot.h"
#include "engine/Setup.h"
#include "engine/backend/FontAtlas.h"
#include "engine/backend/GlRenderer.h"
#include "engine/backend/Offscreen.h"
#include "engine/backend/SdlAudioOutput.h"
#include "engine/backend/UiOverlay.h"
#include "engine/audio/AudioModule.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Assets.h"
#include "engine/platform/Device.h"
#include "engine/platform/Toast.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolderLock.h"
#include "engine/persist/Preferences.h"
#include "engine/persist/SaveHealth.h"
#include "engine/render/RenderSystem.h"
#include "scene/GameScenes.h"

namespace garmora::app {
namespace {

constexpr const char* kWindowTitle = "Garmora - W/A/S/D walk, the mouse looks, E uses, Escape pauses";
constexpr const char* kHowToPlay =
    "how to play: W/A/S/D or the arrow keys walk; the mouse looks (the window holds the pointer while no panel is "
    "open); left click taps what the crosshair aims at; E uses, F opens a box, G throws it, R takes back, Tab opens "
    "the store, Q and the wheel turn furniture, Enter confirms; F3 shows the frame rate; F12 the debug panel; Escape pauses";
constexpr double kMinFrameSeconds = 1.0 / 60.0;
constexpr double kFrameLogSeconds = 60.0;

// The window's frame times: the F3 readout (over the last half second) and a debug line once a
// minute.
class FrameMeter {
public:
    void Add(double seconds) {
        shownSum_ += seconds;
        ++shownFrames_;
        if (shownSum_ >= 0.5) {
            shownMs_ = shownSum_ * 1000.0 / shownFrames_;
            shownSum_ = 0;
            shownFrames_ = 0;
        }
        logSum_ += seconds;
        logWorst_ = std::max(logWorst_, seconds);
        ++logFrames_;
        if (logSum_ >= kFrameLogSeconds) {
            GM_DEBUG("window: ", logFrames_, " frames in the last minute, frame time ", logSum_ * 1000.0 / logFrames_,
                     " ms on average, ", logWorst_ * 1000.0, " ms at worst");
            logSum_ = logWorst_ = 0;
            logFrames_ = 0;
        }
    }
    std::string Readout() const {
        char line[64];
        std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", shownMs_ > 0 ? 1000.0 / shownMs_ : 0.0, shownMs_);
        return line;
    }

private:
    double shownSum_ = 0, shownMs_ = 0;
    int shownFrames_ = 0;
    double logSum_ = 0, logWorst_ = 0;
    int logFrames_ = 0;
};

void NoWindow(const char* what, const char* why) {
    std::fprintf(stderr, "garmora: %s (%s); run with --headless to play without a window\n", what, why);
}

// Starts SDL's video on a real display: X11 when DISPLAY is set, Wayland when WAYLAND_DISPLAY
// is, or the driver named in SDL_VIDEODRIVER. SDL's own fall-back to an invisible off-screen
// driver would leave the player with no window at all, so it does not count.
bool StartVideo(std::string& why) {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return false;
    }
    std::vector<const char*> drivers;
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced) drivers.push_back(nullptr);
    else {
        if (const char* d = std::getenv("WAYLAND_DISPLAY"); d && *d) drivers.push_back("wayland");
        if (const char* d = std::getenv("DISPLAY"); d && *d) drivers.push_back("x11");
    }
    if (drivers.empty()) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    for (const char* d : drivers) {
        if (SDL_VideoInit(d) == 0) return true;
        why = SDL_GetError();
    }
    return false;
}

// Owns SDL's video, the window and its GL context.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;

    ~Window() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_VideoQuit();
        SDL_Quit();
    }
};

}  // namespace

int RunWindow(const RunOptions& o) {
    Window w;
    if (std::string why; !StartVideo(why)) {
        NoWindow("no display found", why.c_str());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    w.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
        NoWindow("cannot open a window", SDL_GetError());
        return 1;
    }
    w.gl = SDL_GL_CreateContext(w.window);
    if (!w.gl) {
        NoWindow("cannot create an OpenGL 3.3 context", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(w.window, w.gl);
    // Synchronised to the display where it can be; a virtual display's swap returns at once, so
    // every frame is also paced to at most 60 per second.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    std::fprintf(stderr, "garmora: %s\n", kHowToPlay);
    std::string refusal;
    const std::unique_ptr<eng::DataFolderLock> lock = LockDataFolder(o, refusal);
    if (!lock) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Garmora cannot start", refusal.c_str(), w.window);
        return 1;
    }
    ReportDataFolder(o);

    eng::EngineOptions eo;
    eo.dataDir = o.dataDir;
    eo.seed = o.seed;
    eo.headless = false;
    eng::Engine engine(eo);
    eng::InstallHeadlessModules(engine);
    try {
        engine.prefs();
    } catch (const eng::PreferencesUnavailable& e) {
        std::fprintf(stderr, "garmora: %s\n", e.what());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Garmora cannot start", e.what(), w.window);
        return 1;
    }
    WritePrefOptions(engine, o);
    ApplyDeviceOptions(engine, o);
    if (auto* opener = engine.GetModule<eng::UrlOpener>()) opener->launch = true;
    // Notifications that fire while the window is away go to the desktop; a click brings it back.
    eng::DesktopNotifications desktopNotifications("Garmora");
    if (auto* notes = engine.GetModule<eng::svc::LocalNotificationService>()) {
        notes->AttachDesktop(&desktopNotifications);
        SDL_Window* window = w.window;
        notes->onClicked = [window] {
            SDL_RestoreWindow(window);
            SDL_RaiseWindow(window);
        };
    }
    eng::Device* device = engine.GetModule<eng::Device>();
    if (SDL_DisplayMode mode; device && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        device->refreshRate = mode.refresh_rate;
    if (float ddpi = 0; device && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        device->screenDpi = ddpi;
    auto* rs = engine.GetModule<eng::RenderSystem>();

    // Sound through the mixer; with no audio device the silent output stays.
    if (auto* audio = engine.GetModule<eng::audio::AudioModule>()) {
        std::string why;
        if (auto out = eng::gl::SdlAudioOutput::Open(&why)) audio->SetOutput(std::move(out));
        else GM_WARN("audio: no audio device (", why, "); the game plays silently");
    }

    eng::gl::FontAtlas font;
    // One upload of every picture, shared by the 3D view and the interface.
    eng::gl::TextureFolder pictures(eng::PictureFolders());
    pictures.LoadAll();
    eng::gl::GlRenderer renderer(font, pictures);
    rs->SetRenderer(&renderer);

    // The UI and the save-failure banner are painted over the 3D view through ImGui draw lists.
    eng::gl::UiOverlay overlay(font, pictures);
    // A failed save is shown once, for a while, at the top of the window.
    const Uint64 shownFor = SDL_GetPerformanceFrequency() * 10;
    Uint64 saveFailureShownAt = 0;
    FrameMeter meter;
    bool showFrameRate = false;
    auto banner = [&](ImDrawList& dl, float width, float height) {
        if (showFrameRate) {
            const std::string text = meter.Readout();
            const float size = 18.f;
            const ImVec2 ts = font.font()->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str());
            const ImVec2 at(width - ts.x - 16.f, height - ts.y - 12.f);
            dl.AddRectFilled(ImVec2(at.x - 6.f, at.y - 4.f), ImVec2(at.x + ts.x + 6.f, at.y + ts.y + 4.f), IM_COL32(0, 0, 0, 160));
            dl.AddText(font.font(), size, at, IM_COL32_WHITE, text.c_str());
        }
        // The platform's toast: one short line near the bottom, over everything.
        if (const auto* toast = engine.GetModule<eng::Toast>(); toast && !toast->Current().empty()) {
            const std::string text = toast->Current();
            const float size = 22.f;
            const ImVec2 ts = font.font()->CalcTextSizeA(size, FLT_MAX, 0.f, text.c_str());
            const ImVec2 at((width - ts.x) * 0.5f, height - ts.y - 90.f);
            dl.AddRectFilled(ImVec2(at.x - 18.f, at.y - 10.f), ImVec2(at.x + ts.x + 18.f, at.y + ts.y + 10.f),
                             IM_COL32(40, 40, 40, 220), 18.f);
            dl.AddText(font.font(), size, at, IM_COL32_WHITE, text.c_str());
        }
        if (auto failure = eng::SaveHealth::FirstFailure()) {
            const Uint64 now = SDL_GetPerformanceCounter();
            if (!saveFailureShownAt) saveFailureShownAt = now;
            if (now - saveFailureShownAt < shownFor) {
                const std::string text = "Progress cannot be saved: " + *failure;
                const float size = 22.f;
                const ImVec2 ts = font.font()->CalcTextSizeA(size, width - 40.f, width - 40.f, text.c_str());
                dl.AddRectFilled(ImVec2(0, 0), ImVec2(width, ts.y + 20.f), IM_COL32(140, 20, 20, 220));
                dl.AddText(font.font(), size, ImVec2(20.f, 10.f), IM_COL32_WHITE, text.c_str(), nullptr, width - 40.f);
            }
        }
    };

    // Screenshots read back a frame drawn into a target of the window's size.
    eng::gl::RenderTarget shotTarget;
    struct ProviderReset {
        ~ProviderReset() { SetScreenshotProvider({}); }
    } providerReset;
    SetScreenshotProvider([&](eng::Engine& e, const std::string& path) {
        if (path.empty()) {
            GM_ERROR("screenshot: no file name given");
            return false;
        }
        auto* sys = e.GetModule<eng::RenderSystem>();
        const eng::Vec2 size = sys->viewportSize();
        if (!shotTarget.Resize(static_cast<int>(size.x), static_cast<int>(size.y))) return false;
        renderer.SetTargetFramebuffer(shotTarget.framebuffer());
        renderer.Draw(sys->BuildFrame());
        glBindFramebuffer(GL_FRAMEBUFFER, shotTarget.framebuffer());
        overlay.Paint(e, shotTarget.width(), shotTarget.height(), e.time().unscaledDeltaTime);
        renderer.SetTargetFramebuffer(0);
        const bool ok = eng::gl::WritePng(path, shotTarget.ReadPixels());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (ok) GM_INFO("screenshot: wrote ", path);
        return ok;
    });

    DesktopInput desktop(engine, LoadDesktopControls(eng::AssetsDir()).controls);
    PauseMenu pauseMenu(engine);
    auto setPaused = [&](bool paused) {
        desktop.ReleaseAll();
        engine.SetApplicationPause(paused);
        pauseMenu.Show(paused);
    };
    RegisterGameScenes(engine);
    engine.LoadScene(SceneToBoot(o));

    FixedSteps steps(o.step);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    bool pausedByMinimize = false;
    Uint64 nextRouteCheck = 0;
    int swapInterval = 1;
    while (running && !engine.quitRequested()) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(w.window, &ww, &wh);
        SDL_GL_GetDrawableSize(w.window, &dw, &dh);
        if (dw > 0 && dh > 0) rs->SetViewportSize(dw, dh);
        desktop.SetSizes(ww, wh, dw, dh);

        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            // A full-screen ad covers a paused app and takes the clicks itself.
            const bool covered = eng::ads::LocalAdNetwork::Covering(engine);
            if (!engine.applicationPaused() || covered) desktop.Handle(ev);
            switch (ev.type) {
                case SDL_QUIT: running = false; break;
                case SDL_MOUSEBUTTONUP:
                    // The pause panel's buttons: the game is not stepping, so the click is read here.
                    if (engine.applicationPaused() && !covered && !pausedByMinimize &&
                        ev.button.button == SDL_BUTTON_LEFT) {
                        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
                        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.f;
                        const eng::Vec2 at{static_cast<float>(ev.button.x) * sx, static_cast<float>(dh) - static_cast<float>(ev.button.y) * sy};
                        const PauseMenu::Choice choice = pauseMenu.Click(at);
                        if (choice == PauseMenu::Choice::Resume) setPaused(false);
                        if (choice == PauseMenu::Choice::Settings) setPaused(false), PauseMenu::OpenSettings();
                        if (choice == PauseMenu::Choice::Quit) running = false;  // the app's quit below saves
                    }
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.keysym.sym == SDLK_F3 && !ev.key.repeat) showFrameRate = !showFrameRate;
                    // Escape is the platform's back key: it pauses the app and brings it back.
                    if (ev.key.keysym.sym == SDLK_ESCAPE && !ev.key.repeat && !covered) {
                        setPaused(!engine.applicationPaused());
                        pausedByMinimize = false;
                    }
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetApplicationFocus(true);
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        desktop.ReleaseAll();
                        engine.SetApplicationFocus(false);
                    }
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !engine.applicationPaused()) {
                        engine.SetApplicationPause(true);
                        pausedByMinimize = true;
                    }
                    if (ev.window.event == SDL_WINDOWEVENT_RESTORED && pausedByMinimize) {
                        engine.SetApplicationPause(false);
                        pausedByMinimize = false;
                    }
                    break;
                default: break;
            }
        }
        desktop.Update();
        // Reachability: a default route, looked at every two seconds unless the run said offline.
        if (device && !o.offline && SDL_GetTicks64() >= nextRouteCheck) {
            device->internetReachable = eng::HasDefaultRoute();
            nextRouteCheck = SDL_GetTicks64() + 2000;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(std::min(0.25, static_cast<double>(now - last) / freq));
        last = now;
        // The game steps as headless does (also while an ad covers the paused app); the frame's
        // input is taken by the first of its steps.
        if (engine.applicationPaused() && !eng::ads::LocalAdNetwork::Covering(engine)) {
            steps.Forget();
        } else {
            for (int n = steps.StepsFor(dt); n > 0 && !engine.quitRequested(); --n) {
                engine.Step(static_cast<float>(steps.step()));
                if (engine.applicationPaused() && !eng::ads::LocalAdNetwork::Covering(engine)) break;
            }
        }
        // The display and power settings the game asked for.
        if (device) {
            if (device->neverSleep && SDL_IsScreenSaverEnabled()) SDL_DisableScreenSaver();
            if (device->vSyncCount != swapInterval) {
                swapInterval = device->vSyncCount;
                SDL_GL_SetSwapInterval(swapInterval > 0 ? 1 : 0);
            }
        }

        rs->Render();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        overlay.Paint(engine, dw, dh, dt, banner);
        SDL_GL_SwapWindow(w.window);
        meter.Add(static_cast<double>(dt));
        // At most the target frame rate (the display's once the game set it; else 60), whatever
        // the swap did.
        const double minFrame = device && device->targetFrameRate > 0 ? 1.0 / device->targetFrameRate : kMinFrameSeconds;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < minFrame) SDL_Delay(static_cast<Uint32>((minFrame - spent) * 1000.0));
    }
    shotTarget.Free();
    rs->SetRenderer(nullptr);
    // Leaving the app: the pause callbacks run (that is when the game saves), then quit.
    engine.SetApplicationPause(true);
    engine.Quit();
    return 0;
}

}  // namespace garmora::app
