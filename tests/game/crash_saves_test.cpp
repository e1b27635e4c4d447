// A process killed at any moment of stocking loses only its last seconds and never doubles or
// loses an item. A child process plays the stock road (boxes picked, opened, their items put on
// the starter shelf's racks and taken back, boxes racked in the storage room and taken off again)
// and is killed with SIGKILL at random moments; the next start reads every file and counts the
// items where the records put them: loose boxes, racks and storage slots hold the items bought.
// GARMORA_KILL_RUNS=N kills N times instead of 30.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/Preferences.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/boxes/BoxesManager.h"
#include "player_stock/delivery/PurchaseManager.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/furniture/FurnitureManager.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/products/Product.h"
#include "player_stock/products/ProductsManager.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"
#include "player_stock/storage/StorageManager.h"
#include "player_stock/storage/StorageRack.h"
#include "scene/GameScenes.h"
#include "support/GameplayGame.h"
#include "support/TempDir.h"

namespace garmora {
namespace {

constexpr const char* kDirEnv = "GARMORA_CRASH_DIR";
constexpr const char* kReportEnv = "GARMORA_CRASH_REPORT";
constexpr const char* kSeedEnv = "GARMORA_CRASH_SEED";  // absent: the setup run
constexpr int kBoxes = 6;
constexpr double kStep = 1.0 / 60.0;

// ---- the child: one run of the game over the shared folder

// "torn NAME" for a file that does not parse, "moved aside NAME" for one the start found
// unreadable, else "stock N" with the items the records hold.
std::string Check(eng::Engine& engine, ReferenceManager& refs) {
    engine.data().Flush();
    for (const std::string& name : engine.data().List()) {
        if (name.find(".corrupt-") != std::string::npos) return "moved aside " + name;
        if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        eng::json::Json j;
        std::string error;
        if (!eng::json::Parse(engine.data().Read(name).value_or(""), j, &error)) return "torn " + name + ": " + error;
    }
    int items = 0, onRacks = 0;
    std::set<int> racked;
    for (const auto& [key, unit] : refs.StorageManager->storageFurnitureDataListForSaving)
        for (const RackComponentsForSaving& r : unit.rackComponentsForSaving)
            for (int k : r.occupiedIndices) {
                if (k < 0 || k >= static_cast<int>(r.numOfBoxProducts.size())) continue;
                items += r.numOfBoxProducts[static_cast<std::size_t>(k)];
                racked.insert(r.boxKeys[static_cast<std::size_t>(k)]);
            }
    for (const auto& [key, box] : refs.BoxesManager->boxesDataListForSaving)
        if (!racked.count(key)) items += box.numOfItems;
    for (const auto& [key, piece] : refs.FurnitureManager->furnitureDataListForSaving)
        for (const RackComponentsForSaving& r : piece.rackComponentsForSaving) onRacks += r.numOfStoredProducts;
    // The second line tells the loop how far the stocking got (racks, racked boxes).
    return "stock " + std::to_string(items + onRacks) + "\n" + std::to_string(onRacks) + " " +
           std::to_string(racked.size());
}

void Frames(eng::Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.Step(static_cast<float>(kStep));
}

std::vector<StorageRack*> StorageRacks(ReferenceManager& refs) {
    std::vector<StorageRack*> out;
    Furniture* unit = refs.StorageManager->firstStorageFurniture;
    if (!unit || !unit->racksHolder) return out;
    for (eng::GameObject* go : unit->racksHolder->racks)
        if (StorageRack* s = go ? go->GetComponent<StorageRack>() : nullptr) out.push_back(s);
    return out;
}

// Plays the stock road until killed (or two minutes pass).
void Play(eng::Engine& engine, ReferenceManager& refs, unsigned seed) {
    std::mt19937 rng(seed);
    PlayerController& player = *refs.PlayerController;
    const std::vector<Rack*>& shelf = refs.FurnitureManager->firstFurniture->racksHolder->racksComponents;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
        BoxInteractable* carried = player.isCarryingBox ? player.carriedBox : nullptr;
        if (!carried) {
            std::vector<Box*> loose;
            for (const auto& b : refs.BoxesManager->sessionBoxes)
                if (Box* box = b.Get(); box && !box->storageRack && box->boxInteractable) loose.push_back(box);
            for (StorageRack* s : StorageRacks(refs))
                for (const auto& b : s->storedBoxes)
                    if (Box* box = b.Get(); box && rng() % 3 == 0) loose.push_back(box);
            if (loose.empty()) return;
            loose[rng() % loose.size()]->boxInteractable->OnPicked();
            Frames(engine, 40);
            continue;
        }
        Box* box = carried->GetComponent<Box>();
        if (!carried->isBoxOpen) {
            carried->OnOpenBoxClicked();
            Frames(engine, 20);
            continue;
        }
        const unsigned action = rng() % 10;
        if (action < 7) {  // items onto a rack (4 in 10) or back into the box (3 in 10)
            Rack* rack = shelf[rng() % shelf.size()];
            rack->wearableBox = box->wearableBox;
            for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
                if (action < 4)
                    rack->OnItemAdded();
                else
                    rack->OnItemRemoved();
                Frames(engine, 12);
            }
            continue;
        }
        std::vector<StorageRack*> free;
        for (StorageRack* s : StorageRacks(refs))
            if (!s->unOccupiedIndices.empty()) free.push_back(s);
        if (free.empty()) continue;
        free[rng() % free.size()]->OnItemAdded();
        Frames(engine, 30);
    }
}

void Report(const std::string& line) {
    const char* path = std::getenv(kReportEnv);
    std::ofstream out(std::string(path) + ".part");
    out << line << "\n";
    out.close();
    std::filesystem::rename(std::string(path) + ".part", path);
}

// The child's body, started by the kill loop as this test binary with the folder in the environment.
TEST(CrashSaveChild, DISABLED_Run) {
    const char* dir = std::getenv(kDirEnv);
    if (!dir || !std::getenv(kReportEnv)) GTEST_SKIP() << "started by the kill loop";
    eng::Log::SetEnabled(false);
    testsupport::GameplayGame game{std::filesystem::path(dir)};
    eng::Engine& engine = game.Open();
    const char* seed = std::getenv(kSeedEnv);
    if (!seed) {
        eng::Prefs().SetInt("storage", 1);  // the storage room is open
        eng::Prefs().SetInt("TutorialCompleted", 1);
    }
    engine.LoadScene(kGameplayScene);
    Frames(engine, 2);
    ReferenceManager* refs = ReferenceManager::Instance();
    ASSERT_NE(refs, nullptr);
    if (!seed) {
        Product* tee = refs->ProductsManager->GetProduct(0, 0);
        for (int i = 0; i < kBoxes; ++i) {
            eng::GameObject* spot = engine.CreateObject("BoxSpot");
            spot->transform()->setPosition(eng::Vec3{-1.5f + 0.6f * i, 0.3f, 2.f});
            refs->purchaseManager->MakeBox(tee->boughtable, spot->transform());
            engine.Destroy(spot);
            Frames(engine, 2);
        }
        Frames(engine, 240);  // the boxes land
        const int bought = kBoxes * tee->quantityPerBox;
        game.Leave();
        Report("bought " + std::to_string(bought));
        return;
    }
    Report(Check(engine, *refs));
    Play(engine, *refs, static_cast<unsigned>(std::strtoul(seed, nullptr, 10)));
}

// ---- the kill loop

class KillLoop {
public:
    // Starts the child; without a seed it is the setup run.
    pid_t Start(const std::optional<unsigned>& seed) {
        std::filesystem::remove(report_);
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::setenv(kDirEnv, dir_.path().c_str(), 1);
        ::setenv(kReportEnv, report_.c_str(), 1);
        if (seed) ::setenv(kSeedEnv, std::to_string(*seed).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl("/proc/self/exe", "garmora_tests", "--gtest_filter=CrashSaveChild.DISABLED_Run",
                "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The child's report, once it is in place (empty when the child ended without one).
    std::string AwaitReport(pid_t pid, std::string* progress = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until) {
            if (std::ifstream in(report_); in) {
                std::string line;
                std::getline(in, line);
                if (progress) std::getline(in, *progress);
                return line;
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {};
    }

    testsupport::TempDir dir_;
    testsupport::TempDir scratch_;
    std::filesystem::path report_ = scratch_.path() / "report";
};

TEST(CrashSaves, KillsWhileStockingNeitherTearAFileNorLoseOrDoubleAnItem) {
    int kills = 30;
    if (const char* n = std::getenv("GARMORA_KILL_RUNS")) kills = std::max(1, std::atoi(n));
    KillLoop loop;
    const pid_t setup = loop.Start(std::nullopt);
    ASSERT_GT(setup, 0);
    int status = 0;
    ::waitpid(setup, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the setup run failed";
    std::string bought;
    {
        std::ifstream in(loop.report_);
        std::getline(in, bought);
    }
    ASSERT_EQ(bought.rfind("bought ", 0), 0u) << bought;
    const std::string expected = "stock " + bought.substr(7);

    std::mt19937 rng(28);
    std::set<std::string> progress;
    for (int kill = 0; kill <= kills; ++kill) {
        const pid_t pid = loop.Start(static_cast<unsigned>(kill));
        ASSERT_GT(pid, 0);
        std::string at;
        const std::string report = loop.AwaitReport(pid, &at);
        progress.insert(at);
        if (kill < kills) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1'000'000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ASSERT_EQ(report, expected) << "start after kill " << kill;
    }
    // The kills found the stock in many places: the files were written between them.
    EXPECT_GE(progress.size(), std::min<std::size_t>(5, static_cast<std::size_t>(kills) / 3)) << progress.size();
}

}  // namespace
}  // namespace garmora
