// The design-event hub and the local analytics services: what reaches which service, and what
// analytics.jsonl holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/persist/SaveHealth.h"
#include "engine/script/PlayDriver.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/services/LocalBackend.h"
#include "foundation/remote/BackendCall.h"
#include "foundation/state/GameConstants.h"
#include "services/ads/AdRewardDispatcher.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using eng::svc::AnalyticsRecord;
using eng::svc::LocalAnalytics;
using testsupport::GameplayGame;

// "service kind name" of each record from `from` on, leaving out the start-up bookkeeping.
std::vector<std::string> Calls(std::size_t from = 0) {
    // Callers pass the size of the log from just before the act, so the list holds what the act
    // sent, in order.
    std::vector<std::string> out;
    const auto& records = GameplayGame::Analytics();
    for (std::size_t i = from; i < records.size(); ++i)
        out.push_back(records[i].service + " " + records[i].kind + " " + records[i].name);
    return out;
}

// Reads what is on disk, so callers flush the data folder first. A file that cannot be opened
// gives an empty list, and a last line without a line break still counts.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

class Hub : public ::testing::Test {
protected:
    // The driver is made anew for the engine just booted, since a test may boot more than once. A
    // failed ASSERT here leaves only Boot, not the test.
    void Boot() {
        game.BootWithPrefs({{"TutorialCompleted", 1}});
        hub = AnalyticsManager::Instance();
        ASSERT_NE(hub, nullptr);
        driver = std::make_unique<eng::PlayDriver>(game.engine());
    }
    void WaitForBackend() {
        // The backend is up after this wait and not before it, so whatever a test needs to see or
        // set ahead of its start has to come between Boot and this call.
        driver->WaitReal(1.05);
        ASSERT_TRUE(BackendCall::Instance()->backendInitialized);
    }
    // The save health is shared by the whole process. Without the reset, a failed save in an
    // earlier test would show up in the one that checks it.
    void SetUp() override { eng::SaveHealth::Reset(); }

    GameplayGame game;
    AnalyticsManager* hub = nullptr;
    std::unique_ptr<eng::PlayDriver> driver;
};

TEST_F(Hub, BeforeTheBackendStartsADesignEventReachesTheGameAnalyticsOnly) {
    Boot();
    ASSERT_FALSE(BackendCall::Instance()->backendInitialized);
    std::size_t from = GameplayGame::Analytics().size();
    hub->Send_DesignEvent("Expansion_PopUp_Opened");
    EXPECT_EQ(Calls(from), (std::vector<std::string>{"gameAnalytics design Expansion_PopUp_Opened"}));

    from = GameplayGame::Analytics().size();
    WaitForBackend();
    std::vector<std::string> started;
    for (std::size_t i = from; i < GameplayGame::Analytics().size(); ++i) {
        // Only the collection and user property records are kept, as other events may fall within
        // the same second. A record without parameters still gets the separating space, hence the
        // "enabled " with a space at its end below.
        const AnalyticsRecord& r = GameplayGame::Analytics()[i];
        if (r.kind == "collection" || r.kind == "userProperty")
            started.push_back(r.service + " " + r.kind + " " + r.name + " " + (r.params.empty() ? "" : r.params[0].second));
    }
    EXPECT_EQ(started, (std::vector<std::string>{"backend collection enabled ", "backend userProperty sign_up_method Google"}));
    from = GameplayGame::Analytics().size();
    hub->Send_DesignEvent("Expansion_PopUp_Closed");
    EXPECT_EQ(Calls(from), (std::vector<std::string>{"backend event Expansion_PopUp_Closed",
                                                     "gameAnalytics design Expansion_PopUp_Closed"}));
}

TEST_F(Hub, ABackendWhoseDependenciesAreMissingNeverStartsAndSaysWhy) {
    Boot();
    // Set after the boot but before the wait, because the dependencies are checked during that
    // second.
    eng::svc::LocalBackend::Instance()->answer = eng::svc::DependencyStatus::UnavailableOther;
    driver->WaitReal(1.05);
    EXPECT_FALSE(BackendCall::Instance()->backendInitialized);
    EXPECT_TRUE(GameplayGame::Logged("Could not resolve all backend dependencies: UnavailableOther"));
    // The missing backend costs only its own record: the game analytics still get the event.
    const std::size_t from = GameplayGame::Analytics().size();
    hub->Send_DesignEvent("Day_Start_1");
    EXPECT_EQ(Calls(from), (std::vector<std::string>{"gameAnalytics design Day_Start_1"}));
}

TEST_F(Hub, ATutorialStartGoesToBothServicesAndAsATutorialGameEvent) {
    Boot();
    WaitForBackend();
    const std::size_t from = GameplayGame::Analytics().size();
    hub->Send_Tutorial_Start("OpenStore", 10);
    EXPECT_EQ(hub->tutorialString, "Tutorial_OpenStore_Start");
    EXPECT_EQ(Calls(from), (std::vector<std::string>{"backend event Tutorial_OpenStore_Start",
                                                     "gameAnalytics design Tutorial_OpenStore_Start",
                                                     "gameEvents custom Tutorial"}));
    const eng::svc::Params& p = GameplayGame::Analytics().back().params;
    // Guards the reads of p[0] and p[1]. Only the first two parameters and the last are fixed;
    // others may stand between them.
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0], (std::pair<std::string, std::string>{"StepID", "10"}));
    EXPECT_EQ(p[1], (std::pair<std::string, std::string>{"StepName", "OpenStore"}));
    EXPECT_EQ(p.back(), (std::pair<std::string, std::string>{"Status", "Started"}));
}

TEST_F(Hub, AFailedInterstitialSaysWhetherTheInternetWasThere) {
    struct Case {
        bool offline;
        const char* reachability;
    };
    for (const Case& c : {Case{false, "No_Interstitial_Avaliable_Internet"}, Case{true, "No_Interstitial_Avaliable_No_Internet"}}) {
        SCOPED_TRACE(c.reachability);
        Boot();
        // Set after Boot on the engine that is now running, and read when the event is sent. The
        // backend has not started, so all three records belong to the game analytics.
        game.engine().GetModule<eng::Device>()->internetReachable = !c.offline;
        const std::size_t from = GameplayGame::Analytics().size();
        hub->Send_InterstitialFailEvent();
        EXPECT_EQ(Calls(from), (std::vector<std::string>{"gameAnalytics ad Interstitial_Failed",
                                                         "gameAnalytics design Mediation_Interstitial_Failed",
                                                         std::string("gameAnalytics design ") + c.reachability}));
        EXPECT_EQ(GameplayGame::Analytics()[from].params,
                  (eng::svc::Params{{"action", "FailedShow"}, {"type", "Interstitial"}, {"network", "Mediation"},
                                    {"placement", "Interstitial_Failed"}}));
    }
}

TEST(AnalyticsLine, HoldsTheFieldsInOrderAndTheParametersAsSent) {
    // The time is rounded to three decimals, 12.3456 to 12.346, and is not padded: 0.5 stays 0.5.
    // The body is written as a text, so JSON inside it comes out with its quotes escaped.
    AnalyticsRecord r{12.3456, "gameEvents", "custom", "Tutorial", {{"StepID", "10"}, {"Note", "a \"b\"\n"}}, ""};
    EXPECT_EQ(r.Line(),
              R"({"t":12.346,"service":"gameEvents","kind":"custom","name":"Tutorial",)"
              R"("params":{"StepID":"10","Note":"a \"b\"\n"},"body":""})");
    AnalyticsRecord body{0.5, "appMetrics", "event", "level_started", {}, R"({"1":"1"})"};
    EXPECT_EQ(body.Line(),
              R"({"t":0.5,"service":"appMetrics","kind":"event","name":"level_started","params":{},"body":"{\"1\":\"1\"}"})");
}

TEST_F(Hub, ThePauseWritesEveryLineInOrderAndARestartAddsToThem) {
    Boot();
    hub->Send_DesignEvent("First_Event");
    hub->Send_DesignEvent("Second_Event");
    // Two steps are needed: the pause hands the lines to the data folder, and the flush below sees
    // them onto the disk before the file is read.
    game.engine().SetApplicationPause(true);
    game.engine().data().Flush();
    const std::filesystem::path file = game.dir() / LocalAnalytics::kFile;
    std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), GameplayGame::Analytics().size());
    std::vector<std::string> names;
    for (const std::string& l : lines) {
        // ordered_json keeps the keys as they stand in the line. The plain json type sorts them,
        // and the order check below would then prove nothing.
        const nlohmann::ordered_json j = nlohmann::ordered_json::parse(l);  // each line is JSON
        std::vector<std::string> keys;
        for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"t", "service", "kind", "name", "params", "body"}));
        names.push_back(j["name"]);
    }
    EXPECT_EQ(names.end()[-2], "First_Event");
    EXPECT_EQ(names.back(), "Second_Event");
    EXPECT_EQ(lines.back(), GameplayGame::Analytics().back().Line());

    const std::size_t before = lines.size();
    game.engine().SetApplicationPause(false);
    game.Restart();
    // The manager is asked for again, since hub still points to the one from before the restart.
    AnalyticsManager::Instance()->Send_DesignEvent("After_Restart");
    game.engine().SetApplicationPause(true);
    game.engine().data().Flush();
    lines = Lines(file);
    ASSERT_GT(lines.size(), before);
    EXPECT_NE(lines[before - 1].find("Second_Event"), std::string::npos) << "the first run's lines stay";
    EXPECT_NE(lines.back().find("After_Restart"), std::string::npos);
}

TEST_F(Hub, ALineACrashCutShortEndsBeforeTheNewLines) {
    // Written before the boot and without a line break, as a write that stopped halfway would
    // leave it.
    std::ofstream(game.dir() / LocalAnalytics::kFile) << "{\"t\":1.0,\"service\":\"back";
    Boot();
    LocalAnalytics::Instance()->Flush();
    game.engine().data().Flush();
    const std::vector<std::string> lines = Lines(game.dir() / LocalAnalytics::kFile);
    // One line more than the records: the cut piece keeps a line to itself. Had the first record
    // been joined to it, the counts would be equal and that record could not be read.
    ASSERT_EQ(lines.size(), GameplayGame::Analytics().size() + 1);
    EXPECT_EQ(lines[0], "{\"t\":1.0,\"service\":\"back");
    EXPECT_EQ(lines[1], GameplayGame::Analytics().front().Line());
}

TEST_F(Hub, TheFileRollsOverOnceItWouldPassItsLimit) {
    Boot();
    LocalAnalytics* local = LocalAnalytics::Instance();
    local->Flush();
    game.engine().data().Flush();
    const std::string first = *game.engine().data().Read(LocalAnalytics::kFile);
    // The file as it stands fits within the limit, but ten more bytes are too few for a record, so
    // the next write has to roll. The old file must move whole, and the new one starts with the
    // new line alone.
    local->rollBytes = first.size() + 10;
    hub->Send_DesignEvent("Past_The_Limit");
    local->Flush();
    game.engine().data().Flush();
    EXPECT_EQ(*game.engine().data().Read(LocalAnalytics::kRolledFile), first);
    const std::vector<std::string> lines = Lines(game.dir() / LocalAnalytics::kFile);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Past_The_Limit"), std::string::npos);
}

TEST_F(Hub, AFolderInTheFilesPlaceCostsOneLineAndNoSave) {
    // The folder has something in it, so it cannot simply be removed or replaced by a file.
    std::filesystem::create_directories(game.dir() / LocalAnalytics::kFile / "inside");
    Boot();
    hub->Send_DesignEvent("Cannot_Be_Written");
    // Two more pauses try the write again, with time for each to fail. Together with the first
    // event they must still log a single warning, not one per try.
    for (int i = 0; i < 2; ++i) {
        game.engine().SetApplicationPause(true);
        game.engine().SetApplicationPause(false);
        hub->Send_DesignEvent("Again");
        driver->WaitReal(1.1);
    }
    game.engine().data().Flush();
    int lines = 0;
    for (const auto& l : eng::Log::Captured()) lines += l.text.find("analytics.jsonl could not be written") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(eng::SaveHealth::Failed()) << "a lost analytics line is not a lost save";
    EXPECT_TRUE(std::filesystem::is_directory(game.dir() / LocalAnalytics::kFile / "inside"));
    int again = 0;
    for (const auto& r : GameplayGame::Analytics()) again += r.name == "Again" && r.kind == "design";
    EXPECT_EQ(again, 2) << "kept in memory";
}

}  // namespace
}  // namespace garmora

namespace garmora {
namespace {

// A watched delivery ad, as the file tells it: the show, its placement, the reward and the
// reward at the shop level, in that order.
TEST_F(Hub, AWatchedDeliveryAdReachesTheFileInOrder) {
    Boot();
    auto* net = game.engine().GetModule<eng::ads::LocalAdNetwork>();
    ASSERT_TRUE(game.engine().StepUntil([&] { return net->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    net->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    // The flag and the kind are set by hand and the manager is called directly, so the
    // dispatcher's request gate plays no part here.
    GameConstants::instantDeliveryRewarded = true;
    AdRewardDispatcher::RewardAdType = RewardedAdType::Delivery;
    AdsManager::Instance()->ShowRewardedAd();
    // Longer than the 5 s ad, which leaves time for the hide and the grant before the file is
    // written.
    driver->WaitReal(5.5);
    game.engine().SetApplicationPause(true);
    game.engine().data().Flush();
    const std::vector<std::string> wanted = {R"("name":"Mediation_Rewarded_Show")",
                                             R"("name":"Placements","params":{},"body":"{\"Rewarded\":{\"Delivery\":\"Mediation\"}}")",
                                             R"("name":"Rewarded_Delivery",)", R"("name":"Rewarded_Delivery_ShopLevel_1")"};
    std::size_t next = 0;
    // One pass with a cursor: it moves on only when a line holds the piece wanted next. Other
    // lines may come between, but a piece that appears too early is passed over, and the final
    // count then falls short.
    for (const std::string& line : Lines(game.dir() / LocalAnalytics::kFile))
        if (next < wanted.size() && line.find(wanted[next]) != std::string::npos) ++next;
    EXPECT_EQ(next, wanted.size()) << "missing from the file, in order: " << (next < wanted.size() ? wanted[next] : "");
}

}  // namespace
}  // namespace garmora
