// The app-metrics reports (nested JSON bodies, ad-revenue records) and the ad-revenue batches
// told to the backend, with the lines analytics.jsonl gets for them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/persist/Preferences.h"
#include "engine/services/AnalyticsServices.h"
#include "services/analytics/AdRevenueBatchManager.h"
#include "foundation/state/PreferenceTable.h"
#include "services/analytics/AnalyticsHarness.h"
#include "services/analytics/JsonEventsAnalytics.h"
#include "support/GameplayGame.h"

namespace garmora {
namespace {

using eng::svc::AnalyticsRecord;
using testsupport::GameplayGame;
using Params = std::vector<std::pair<std::string, std::string>>;
using B = AdRevenueBatchManager;

// The pointers lead into the list that Analytics() hands out, so that list must outlive this call.
// Callers ask again after sending more reports instead of keeping old pointers.
std::vector<const AnalyticsRecord*> Of(const std::string& service, const std::string& name) {
    std::vector<const AnalyticsRecord*> out;
    for (const AnalyticsRecord& r : GameplayGame::Analytics())
        if (r.service == service && r.name == name) out.push_back(&r);
    return out;
}

// The line after "t": the part that does not depend on when it was sent.
std::string LineBody(const AnalyticsRecord& r) {
    const std::string line = r.Line();
    // The result starts with the comma, as the expected texts do. If the field were missing, find
    // would return npos and substr would throw, failing the test.
    return line.substr(line.find(",\"service\""));
}

class Reports : public ::testing::Test {
protected:
    void SetUp() override { game.OpenAnalytics(); }
    // Gives the amounts of the batches sent to the backend under this name, oldest first. It
    // relies on the value being the first parameter, ahead of the currency; at() and stod throw if
    // it is absent or not a number.
    static std::vector<double> Batches(const std::string& name) {
        std::vector<double> out;
        for (const AnalyticsRecord* r : Of("backend", name)) out.push_back(std::stod(r->params.at(0).second));
        return out;
    }
    GameplayGame game;
};

TEST_F(Reports, NestedJsonOfTexts) {
    // Each text but the last becomes a key wrapped around what follows, and the last is the string
    // value. A single text is therefore a bare JSON string, and quotes and backslashes must come
    // out escaped.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"a", "b", "c"}, R"({"a":{"b":"c"}})"},
        {{"UserGroup", "TRIAL"}, R"({"UserGroup":"TRIAL"})"},
        {{"x"}, R"("x")"},
        {{}, ""},
        {{"UserGroup", "A\"B"}, R"({"UserGroup":"A\"B"})"},
        {{"RemoteConfig", "C:\\dir"}, R"({"RemoteConfig":"C:\\dir"})"},
    };
    for (const auto& [texts, body] : cases) {
        EXPECT_EQ(JsonEventsAnalytics::NestedJson(texts), body);
        // The body of an empty list is no JSON at all, so it is left out of the parse check.
        if (!body.empty()) {
            EXPECT_TRUE(nlohmann::json::accept(body)) << body;
        }
    }
    JsonEventsAnalytics::ReportCustomEvent(AnalyticsType::RemoteConfig, {});
    JsonEventsAnalytics::Report_Placement({});
    JsonEventsAnalytics::ReportProgressionCustomEvent(LevelStatus::LevelStarted, {});
    EXPECT_TRUE(Of("appMetrics", "RemoteConfig").empty() && Of("appMetrics", "Placements").empty() &&
                Of("appMetrics", "level_started").empty())
        << "an empty list sends nothing";
}

TEST_F(Reports, RevenueRecords) {
    // One impression serves the five mediation calls. Its own "INTER" does not decide the reported
    // adType; the format argument does.
    eng::ads::PaidImpression p{0.004, "Mediation", "inter-unit", "INTER", ""};
    using F = JsonEventsAnalytics::AdFormat;
    // The amount is given in millionths: 15000 / 1,000,000 = 0.015. The placement text does not
    // appear in the record.
    JsonEventsAnalytics::ReportRevenue_Secondary(15000, F::Banner, "sec-banner", "Ignored");
    JsonEventsAnalytics::ReportRevenue_Mediation(p, F::Banner, "GamePlay");
    // Placements are written in lower case, AdBreak as adbreak. Only the Interstitial and Rewarded
    // formats carry one here: RewardedInt is also reported as "rewarded" but without its
    // placement, as are the banner records.
    JsonEventsAnalytics::ReportRevenue_Mediation_InterRewarded(p, F::Interstitial, "AdBreak");
    JsonEventsAnalytics::ReportRevenue_Mediation_InterRewarded(p, F::Rewarded, "Fast_Delivery");
    JsonEventsAnalytics::ReportRevenue_Mediation_InterRewarded(p, F::RewardedInt, "Fast_Delivery");
    JsonEventsAnalytics::ReportRevenue_Mediation(p, F::MREC, "");
    const std::vector<std::string> lines = {
        R"(,"service":"appMetrics","kind":"revenue","name":"AdRevenue","params":{"amount":0.015,"currency":"USD","adType":"banner","network":"Secondary_Native","adUnit":"sec-banner"},"body":""})",
        R"(,"service":"appMetrics","kind":"revenue","name":"AdRevenue","params":{"amount":0.004,"currency":"USD","adType":"banner","network":"Mediation","adUnit":"inter-unit"},"body":""})",
        R"(,"service":"appMetrics","kind":"revenue","name":"AdRevenue","params":{"amount":0.004,"currency":"USD","adType":"interstitial","network":"Mediation","adUnit":"inter-unit","placement":"adbreak"},"body":""})",
        R"(,"service":"appMetrics","kind":"revenue","name":"AdRevenue","params":{"amount":0.004,"currency":"USD","adType":"rewarded","network":"Mediation","adUnit":"inter-unit","placement":"fast_delivery"},"body":""})",
        R"(,"service":"appMetrics","kind":"revenue","name":"AdRevenue","params":{"amount":0.004,"currency":"USD","adType":"rewarded","network":"Mediation","adUnit":"inter-unit"},"body":""})",
        R"(,"service":"appMetrics","kind":"revenue","name":"AdRevenue","params":{"amount":0.004,"currency":"USD","adType":"medium rectangle","network":"Mediation","adUnit":"inter-unit"},"body":""})",
    };
    const auto records = Of("appMetrics", "AdRevenue");
    // The loop below indexes both lists with the same i, so a difference in length has to end the
    // test first.
    ASSERT_EQ(records.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(LineBody(*records[i]), lines[i]);
}

TEST_F(Reports, ThresholdClosesOnTheImpressionThatReachesIt) {
    // 0.05 + 0.06 = 0.11 stays under the default threshold of 0.15, so nothing is sent and the
    // running sum is kept as text in the preferences.
    for (double r : {0.05, 0.06}) B::RecordRevenueEvent(r, true);
    EXPECT_TRUE(Batches("custom_ad_impression").empty());
    EXPECT_EQ(eng::Prefs().GetString(B::kRevenueAdd), "0.11");
    B::RecordRevenueEvent(0.05, true);
    ASSERT_EQ(Batches("custom_ad_impression").size(), 1u);
    // The third impression brings the sum to 0.16, and all of it is sent, not just the 0.15 that
    // was needed.
    EXPECT_NEAR(Batches("custom_ad_impression")[0], 0.16, 1e-12);
    // The sum restarts from zero; the 0.01 above the threshold is not carried into the next batch.
    EXPECT_EQ(eng::Prefs().GetString(B::kRevenueAdd), "0");
    // The false marks an impression that is not full-screen. It still counts towards the threshold
    // batch, unlike the interstitial/rewarded one.
    B::RecordRevenueEvent(0.2, false);
    EXPECT_EQ(Batches("custom_ad_impression"), (std::vector<double>{0.16, 0.2})) << "a single 0.2 at once";
    EXPECT_EQ(LineBody(*Of("backend", "custom_ad_impression")[1]),
              R"(,"service":"backend","kind":"event","name":"custom_ad_impression","params":{"value":0.2,"currency":"USD"},"body":""})");
}

TEST_F(Reports, CountBatchesCloseOnTheLimitWithEveryImpressionsSum) {
    // Lowered from the default of 29 so that ten impressions close the batch.
    B::set_AllImpressionCountLimit(10);
    for (int i = 0; i < 9; ++i) B::RecordRevenueEvent(0.001, false);  // banners
    EXPECT_TRUE(Batches("count_ad_impression_all").empty());
    EXPECT_EQ(eng::Prefs().GetInt(B::kAllCount), 9);
    EXPECT_EQ(eng::Prefs().GetInt(B::kInterCount), 0) << "a banner skips the interstitial/rewarded batch";
    // The tenth impression closes the batch over all formats with 10 x 0.001 = 0.01. Being
    // full-screen, it is also the first in the interstitial/rewarded batch.
    B::RecordRevenueEvent(0.001, true);
    ASSERT_EQ(Batches("count_ad_impression_all").size(), 1u);
    EXPECT_NEAR(Batches("count_ad_impression_all")[0], 0.01, 1e-12);
    EXPECT_EQ(eng::Prefs().GetInt(B::kAllCount), 0);
    EXPECT_EQ(eng::Prefs().GetString(B::kRevenueAddAll), "0");
    ASSERT_EQ(Of("appMetrics", "Monetization").size(), 1u);
    EXPECT_EQ(Of("appMetrics", "Monetization")[0]->body, R"({"RevenueBatch 2.0":"count_ad_impression_all"})");

    // One full-screen impression from above plus these five makes 6, the default limit. The sum is
    // 0.001 + 5 x 0.01 = 0.051; the nine banners add nothing to it. The batch over all formats has
    // only reached 5 of 10 again.
    for (int i = 0; i < 5; ++i) B::RecordRevenueEvent(0.01, true);  // the 6th full-screen one in all
    ASSERT_EQ(Batches("count_ad_impression_inter").size(), 1u);
    EXPECT_NEAR(Batches("count_ad_impression_inter")[0], 0.051, 1e-12);
    EXPECT_EQ(Of("appMetrics", "Monetization")[1]->body, R"({"RevenueBatch 2.0":"count_ad_impression_inter"})");
}

TEST_F(Reports, ASumThatIsNotAPlainDecimalCountsAsNothing) {
    // A decimal comma and an exponent are refused along with plain words. Read as a number, "1e-2"
    // would have made the new sum 0.02 instead of 0.01.
    for (const char* stored : {"0,05", "abc", "", "1e-2"}) {
        eng::Prefs().SetString(B::kRevenueAddAll, stored);
        eng::Prefs().SetInt(B::kAllCount, 0);
        B::RecordRevenueEvent(0.01, false);
        EXPECT_EQ(eng::Prefs().GetString(B::kRevenueAddAll), "0.01") << stored;
    }
}

TEST_F(Reports, ALimitOfZeroOrLessIsKeptOut) {
    // A limit other than the default is set first, so the refused 0 shows that the last good value
    // is kept, not that the default is restored.
    B::set_AllImpressionCountLimit(12);
    B::set_AllImpressionCountLimit(0);
    B::set_InterRewardedImpressionCountLimit(-3);
    B::set_revenue_maxValue(0.f);
    EXPECT_EQ(B::AllImpressionCountLimit(), 12);
    EXPECT_EQ(B::InterRewardedImpressionCountLimit(), 6);
    EXPECT_FLOAT_EQ(B::revenue_maxValue(), 0.15f);
    EXPECT_TRUE(GameplayGame::Logged("an impression batch of 0 is refused; 12 is kept"));
    // A limit of 0 would be reached by any first impression. With the refused values kept out,
    // this one leaves the batches open.
    B::RecordRevenueEvent(0.01, true);
    EXPECT_TRUE(Batches("count_ad_impression_all").empty() && Batches("custom_ad_impression").empty());
}

TEST_F(Reports, TheInstanceIsFoundOrMadeButNoneIsMadeOnceQuittingBegan) {
    // The first call may create the object, and the second must return the same one.
    B* first = B::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "AdRevenueBatchManager");
    EXPECT_EQ(B::Instance(), first);
    game.engine().Destroy(first->gameObject());
    game.engine().Step(1.f / 60.f);
    // The flag is static and outlives this test's game. Left at true, it would make Instance()
    // return null for whatever runs later in the same process, so it is put back below.
    B::applicationIsQuitting = true;
    EXPECT_EQ(B::Instance(), nullptr);
    // Shows that no object was created behind the null result.
    EXPECT_EQ(game.engine().FindObjectOfType<B>(true), nullptr);
    B::applicationIsQuitting = false;
    EXPECT_NE(B::Instance(), nullptr);
}

TEST_F(Reports, AReportFromAnotherThreadRunsOnTheMainThreadsNextFrame) {
    // Joining makes sure the report has been handed over before the next check, so the empty
    // result means it is waiting for the main thread and not that the thread was slow.
    std::thread([] { B::RecordRevenueEvent(0.2, true); }).join();
    EXPECT_TRUE(Batches("custom_ad_impression").empty());
    game.engine().StepSeconds(0.1f);
    // 0.2 is over the threshold of 0.15 by itself, so the frame that runs the report also sends
    // the batch.
    EXPECT_EQ(Batches("custom_ad_impression"), std::vector<double>{0.2});
    EXPECT_EQ(eng::Prefs().GetInt(B::kInterCount), 1);
}

TEST(RevenueBatchesHarness, AdPaidArgumentsAndTheBatchKeysFromOutside) {
    // A line is a format, an amount and an optional count. The rows mark the borders: an amount of
    // 0 or 100 passes while -1 and 100.5 fail, and a count of 1000 passes while 0, 1001 and 2.5
    // fail. A decimal comma or a trailing word is refused too.
    const std::vector<std::pair<std::string, bool>> args = {
        {"banner 0.01", true},          {"interstitial 0.02 5", true}, {"rewarded 100 1000", true},
        {"rewarded 0", true},           {"video 0.01", false},         {"banner", false},
        {"banner 0,01", false},         {"banner -1", false},          {"banner 100.5", false},
        {"banner 0.01 0", false},       {"banner 0.01 1001", false},   {"banner 0.01 2.5", false},
        {"banner 0.01 3 extra", false},
    };
    for (const auto& [line, good] : args) {
        // Made anew for each line, so nothing parsed from an earlier one can carry over.
        AdPaidArgs a;
        EXPECT_EQ(ParseAdPaid(line, a).empty(), good) << line;
    }
    AdPaidArgs a;
    ASSERT_EQ(ParseAdPaid("interstitial 0.02", a), "");
    // A line without a count means a single impression.
    EXPECT_EQ(a.count, 1);
    // An empty text means the preference is accepted; otherwise the text says what is wrong.
    for (const char* pref : {"AllImpressionCount=28", "revenue_add=0.1", "revenueMaxValue=0.3",
                             "InterRewardedImpressionCountLimit=4", "revenue_add_OnImpression=0.02"})
        EXPECT_EQ(CheckPreference(pref), "") << pref;
    EXPECT_NE(CheckPreference("AllImpressionCount=many"), "");
}

TEST(RevenueBatchesPlay, CountsContinueAcrossARestart) {
    GameplayGame game;
    game.Boot();
    auto* net = game.engine().GetModule<eng::ads::LocalAdNetwork>();
    // Reporting waits until a rewarded ad is ready, for at most 400 steps of 0.05, or 20 seconds.
    ASSERT_TRUE(game.engine().StepUntil([&] { return net->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    // Four impressions stay below both the limit of 6 and the 0.15 threshold, so the batch is
    // still open when the game restarts.
    ASSERT_EQ(net->ReportPaid(eng::ads::Format::Rewarded, 0.01, 4), 4);
    game.Restart();
    EXPECT_EQ(eng::Prefs().GetInt(B::kInterCount), 4);
    // Looked up again because the earlier pointer belongs to the game as it ran before the
    // restart.
    net = game.engine().GetModule<eng::ads::LocalAdNetwork>();
    ASSERT_TRUE(game.engine().StepUntil([&] { return net->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    net->ReportPaid(eng::ads::Format::Rewarded, 0.01, 2);
    ASSERT_EQ(Of("backend", "count_ad_impression_inter").size(), 1u);
    // 4 x 0.01 from before the restart and 2 x 0.01 after it make 0.06, so the stored sum has
    // survived together with the count.
    EXPECT_NEAR(std::stod(Of("backend", "count_ad_impression_inter")[0]->params[0].second), 0.06, 1e-12);
    int rewarded = 0;
    // The comparison adds 1 for each record whose second parameter is REWARDED. The expected 2
    // covers the impressions since the restart, not the four before it.
    for (const AnalyticsRecord* r : Of("gameEvents", "AdImpression")) rewarded += r->params.at(1).second == "REWARDED";
    EXPECT_EQ(rewarded, 2) << "each impression reported once";
}

}  // namespace
}  // namespace garmora
