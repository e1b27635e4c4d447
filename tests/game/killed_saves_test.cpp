// A player's progress survives the process being killed at any moment: a loop of purchases (the
// cash with its counters in one commit, the deliveries file replaced during play, a key written
// directly) is killed 200 times at random moments; every start afterwards opens the store and
// every JSON file, the cash is one of the values it held and the statistics agree with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "foundation/saves/DeliveryData.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

constexpr float kStartCash = 100000.f;
constexpr float kPrice = 3.f;

[[noreturn]] void BuyForever(const std::filesystem::path& dir) {
    eng::Log::SetEnabled(false);
    eng::EngineOptions o;
    o.dataDir = dir;
    o.headless = true;
    eng::Engine engine(o);
    if (!eng::Prefs().HasKey(GameConstants::playerCashPref)) PrefsManager::setPlayerCash(kStartCash);
    for (int n = 0;; ++n) {
        PrefsManager::setPlayerCash(PrefsManager::playerCash() - kPrice);
        eng::Prefs().SetInt("FirstDeliveryOrdered", 1);
        DeliveryData d;
        d.boughtableBoxesQuantity.assign(static_cast<std::size_t>(n % 40 + 1), 2);
        engine.data().WriteInBackground("DeliveryData.json", eng::json::ToText(d));
        if (n % 5 == 0) engine.data().Write("BoxesSaveData.json", "{\"boxesDataList\":[" + std::string(n % 7, ' ') + "]}");
    }
}

TEST(KilledSaves, KillsDuringPurchasesNeverTearTheStoreOrAFile) {
    testsupport::TempDir dir;
    std::mt19937 rng(9);
    float lastCash = kStartCash;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) BuyForever(dir.path());
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

        eng::Preferences prefs(dir.path() / "prefs.sqlite");
        ASSERT_NE(prefs.start(), eng::Preferences::Start::MovedAside) << "kill " << kill;
        if (!prefs.HasKey(GameConstants::playerCashPref)) continue;  // killed before its first commit
        const float cash = prefs.GetFloat(GameConstants::playerCashPref);
        const float spent = prefs.GetFloat(GameConstants::levelCashSpentPref);
        const float earned = prefs.GetFloat(GameConstants::levelCashEarnedPref);
        EXPECT_LE(cash, lastCash) << "a committed purchase was lost";
        EXPECT_EQ(std::fmod(kStartCash - cash, kPrice), 0.f) << cash;
        EXPECT_EQ(earned, kStartCash) << "kill " << kill;
        EXPECT_EQ(earned - spent, cash) << "the cash and its counters were committed apart";
        lastCash = cash;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.size() < 5 || name.substr(name.size() - 5) != ".json") continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            eng::json::Json j;
            std::string error;
            EXPECT_TRUE(eng::json::Parse(text, j, &error)) << name << " is torn: " << error;
        }
    }
    EXPECT_LT(lastCash, kStartCash) << "purchases were made";
}

}  // namespace
}  // namespace garmora

#include "support/GameplayGame.h"
#include "support/RawStore.h"

namespace garmora {
namespace {

// A paused app may be ended by the system without coming back: what was written directly since
// the last save, and the files queued during play, are on disk once the pause returns.
TEST(PausedApp, ThePauseSavesDirectKeysAndQueuedFiles) {
    testsupport::GameplayGame game;
    eng::Engine& engine = game.Boot();
    eng::Prefs().SetInt("endDayTutShown", 1);
    eng::Prefs().SetInt("FirstDeliveryOrdered", 1);
    engine.data().WriteInBackground("DeliveryData.json", "{\"boughtableBoxesQuantity\":[3]}");
    engine.SetApplicationPause(true);
    testsupport::RawStore raw(game.File("prefs.sqlite"));
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'endDayTutShown'"), "1");
    EXPECT_EQ(raw.Text("SELECT value FROM prefs WHERE key = 'FirstDeliveryOrdered'"), "1");
    std::ifstream in(game.File("DeliveryData.json"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "{\"boughtableBoxesQuantity\":[3]}");
}

}  // namespace
}  // namespace garmora
