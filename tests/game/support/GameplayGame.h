#pragma once
// A gameplay scene booted headless in a temporary data folder, as the app boots it. Restart()
// leaves the app (pause, quit) and starts it again over the same folder.
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/Preferences.h"
#include "scene/GameScenes.h"
#include "scene/GameStatics.h"
#include "services/analytics/AnalyticsScene.h"
#include "foundation/state/GameConstants.h"
#include "engine/services/AnalyticsServices.h"
#include "support/TempDir.h"

namespace testsupport {

class GameplayGame {
public:
    GameplayGame() : dir_(std::in_place), path_(dir_->path()) { Clear(); }
    // Over a folder the test keeps (it is not removed).
    explicit GameplayGame(std::filesystem::path folder) : path_(std::move(folder)) { Clear(); }
    ~GameplayGame() { engine_.reset(); }

    // A fresh engine over the folder, without a scene (for tests that build their own). Unless
    // the test asks for a new install's variants, the game plays the big store with the standard
    // licences, as a save from before the variants does.
    eng::Engine& Open() {
        engine_.reset();
        eng::EngineOptions o;
        o.dataDir = path_;
        engine_ = std::make_unique<eng::Engine>(o);
        eng::InstallHeadlessModules(*engine_);
        garmora::RegisterGameScenes(*engine_);
        if (bigStore_) {
            for (const char* key : {"isSmallStoreActive", "isNewLicensesActive"})
                if (!eng::Prefs().HasKey(key)) eng::Prefs().SetInt(key, 0);
            eng::Prefs().Save();
        }
        return *engine_;
    }
    // The variants a new install is assigned (small store, new licences) from the next Open on.
    GameplayGame& NewInstallVariants() {
        bigStore_ = false;
        return *this;
    }
    // A fresh engine with only the long-lived analytics objects, no scene, its statics reset as a
    // new run's first scene resets them.
    eng::Engine& OpenAnalytics() {
        Open();
        garmora::ResetGameStatics(eng::StaticScope::Engine);
        garmora::EnsureAnalyticsServices(*engine_);
        return *engine_;
    }
    // Opens the engine and runs the gameplay scene's first frame.
    eng::Engine& Boot() {
        Open();
        engine_->LoadScene(garmora::kGameplayScene);
        engine_->Step(1.f / 60.f);
        return *engine_;
    }
    // The same with preferences written first (as a player who has played before).
    eng::Engine& BootWithPrefs(const std::vector<std::pair<std::string, int>>& prefs) {
        Open();
        for (const auto& [key, value] : prefs) eng::Prefs().SetInt(key, value);
        eng::Prefs().Save();
        engine_->LoadScene(garmora::kGameplayScene);
        engine_->Step(1.f / 60.f);
        return *engine_;
    }
    // The new run's local clock goes on from the moment the app was left.
    eng::Engine& Restart() {
        std::optional<eng::LocalTime> left;
        if (engine_) left = engine_->localClock().Now();
        Leave();
        Open();
        if (left) engine_->localClock().Set(*left);
        engine_->LoadScene(garmora::kGameplayScene);
        engine_->Step(1.f / 60.f);
        return *engine_;
    }
    // Ends the run as a crash would, without pausing or quitting.
    void Close() { engine_.reset(); }
    void Leave() {
        if (!engine_) return;
        engine_->SetApplicationPause(true);
        engine_->Quit();
        engine_.reset();
    }

    eng::Engine& engine() { return *engine_; }
    const std::filesystem::path& dir() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }
    // These three wait for the writes queued during play (one still queued would land later).
    void WriteFile(const std::string& name, const std::string& text) const {
        if (engine_) engine_->data().Flush();
        std::ofstream(File(name), std::ios::binary) << text;
    }
    std::string ReadFile(const std::string& name) const {
        if (engine_) engine_->data().Flush();
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const {
        if (engine_) engine_->data().Flush();
        return std::filesystem::exists(File(name));
    }

    // What the analytics services were told since the engine started (or ClearAnalytics).
    static const std::vector<eng::svc::AnalyticsRecord>& Analytics() {
        static const std::vector<eng::svc::AnalyticsRecord> none;
        const eng::svc::LocalAnalytics* a = eng::svc::LocalAnalytics::Instance();
        return a ? a->records() : none;
    }
    static void ClearAnalytics() {
        if (eng::svc::LocalAnalytics* a = eng::svc::LocalAnalytics::Instance()) a->Clear();
    }

    // Whether a captured log line contains the text.
    static bool Logged(const std::string& text) {
        for (const auto& l : eng::Log::Captured())
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

private:
    static void Clear() { eng::Log::Reset(); }

    bool bigStore_ = true;
    std::optional<TempDir> dir_;
    std::filesystem::path path_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testsupport
