/*
 * Gathers ad revenue in the preference store and sends a batch event when a revenue threshold or
 * an impression count is reached. RecordRevenueEvent splits one impression into two or three steps
 * and passes each to HandOver, which runs it at once or queues it for another thread's sake;
 * Update then drains the queue through RunPosted. Sums, counts and limits are read from the
 * preferences at each step and written straight back, so the component holds no running totals.
 * Its instance matters for recording the main thread, draining the queue and saving on pause.
 */
#include "services/analytics/AdRevenueBatchManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/persist/Preferences.h"
#include "engine/services/AnalyticsServices.h"
#include "foundation/startup/ExecutionOrders.h"
#include "services/analytics/JsonEventsAnalytics.h"

namespace garmora {

namespace {

using eng::svc::NumberText;

// A missing key reads as "0" and text that does not parse also gives 0.0, so a batch can start
// from an empty store.
double StoredSum(const std::string& key) {
    return eng::svc::ParsePlainDecimal(eng::Prefs().GetString(key, "0")).value_or(0.0);
}

// With no backend service the event is dropped, and the callers still go on to clear their batch.
void SendBatch(const char* name, double value) {
    if (eng::svc::BackendAnalytics* backend = eng::svc::LocalAnalytics::Backend())
        backend->LogValueEvent(name, value, "USD");
}

// One count batch: count + 1 and the sum + revenue; the limit-th impression closes it.
struct CountBatch {
    // The keys are held by reference, so they must outlive the struct; the class's static key
    // strings do.
    const std::string& countKey;
    const std::string& sumKey;
    int limit;
    const char* event;
    const char* countLine;  // followed by the new count and the limit
    const char* resetLine;
    const char* closedLine;  // followed by the stored sum before this impression and the limit
};

// Adds one impression to a batch, and either stores the new totals or reports and clears them.
// With a limit of 6 and a stored count of 4, the new count 5 is stored with the larger sum; the
// next impression makes 6, which sends the sum of all six and writes both values back to 0.
void CountStep(const CountBatch& b, double revenue) {
    eng::Preferences& p = eng::Prefs();
    const int count = p.GetInt(b.countKey, 0) + 1;
    // Kept as the stored text because the closing log line prints the sum without this impression.
    const std::string before = p.GetString(b.sumKey, "0");
    const double sum = eng::svc::ParsePlainDecimal(before).value_or(0.0) + revenue;
    GM_DEBUG(b.countLine, count, ":", b.limit);
    // Comparing with less-than also closes a batch whose limit was lowered meanwhile: a stored
    // count of 20 with a new limit of 10 closes at the next impression.
    if (count < b.limit) {
        p.SetString(b.sumKey, NumberText(sum));
        p.SetInt(b.countKey, count);
        return;
    }
    // The sum sent already includes the impression that closes the batch.
    SendBatch(b.event, sum);
    JsonEventsAnalytics::ReportCustomEvent(AnalyticsType::Monetization, {"RevenueBatch 2.0", b.event});
    GM_DEBUG(b.resetLine);
    GM_DEBUG(b.closedLine, before, ":", b.limit);
    p.SetString(b.sumKey, "0");
    p.SetInt(b.countKey, 0);
}

}  // namespace

int AdRevenueBatchManager::ExecutionOrder() const { return order::kAnalyticsServices; }

AdRevenueBatchManager* AdRevenueBatchManager::Instance() {
    if (instance_ || applicationIsQuitting) return instance_;
    // Without a current engine there is nothing to search or create in, so callers can get null
    // even before quitting.
    if (!eng::Engine::HasCurrent()) return nullptr;
    eng::Engine& e = eng::Engine::Current();
    if (auto* found = e.FindObjectOfType<AdRevenueBatchManager>()) return found;
    return e.CreateObject("AdRevenueBatchManager")->AddComponent<AdRevenueBatchManager>();
}

void AdRevenueBatchManager::Awake() {
    // A component that fails the claim skips the rest, so it does not record the main thread
    // again.
    if (!eng::ClaimInstance(instance_, this)) return;
    gameObject()->transform()->SetParent(nullptr);
    CaptureMainThread();
}

// Runs what is still queued before the instance is released, because this object gets no later
// frame to do it. A component that does not hold the instance leaves the queue alone.
void AdRevenueBatchManager::OnDestroy() {
    if (instance_ == this) RunPosted();
    eng::ReleaseInstance(instance_, this);
}

void AdRevenueBatchManager::Update() { RunPosted(); }

void AdRevenueBatchManager::OnApplicationPause(bool paused) {
    if (paused) eng::Prefs().Save();
}

void AdRevenueBatchManager::OnApplicationQuit() { applicationIsQuitting = true; }

void AdRevenueBatchManager::CaptureMainThread() { mainThread_ = std::this_thread::get_id(); }

// Until a main thread has been recorded, the step runs directly on whichever thread calls.
void AdRevenueBatchManager::HandOver(std::function<void()> step) {
    if (mainThread_ && std::this_thread::get_id() != *mainThread_) {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.push_back(std::move(step));
        return;
    }
    step();
}

// The queue is swapped out under the lock and the steps run after it is released, so other threads
// can post while the steps work. Anything posted in that time waits for the next call.
void AdRevenueBatchManager::RunPosted() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        steps.swap(posted_);
    }
    for (auto& step : steps) step();
}

// Each closure copies the revenue, since a queued one runs after this call has returned. An
// interstitial of 0.02 adds 0.02 to all three sums, a banner of 0.02 to the first two only.
void AdRevenueBatchManager::RecordRevenueEvent(double revenue, bool isRewardedOrInter) {
    HandOver([revenue] { ThresholdStep(revenue); });
    HandOver([revenue] { AllImpressionStep(revenue); });
    if (isRewardedOrInter) HandOver([revenue] { InterRewardedStep(revenue); });
}

void AdRevenueBatchManager::ThresholdStep(double revenue) {
    GM_DEBUG("RevenueBatch 1.0 RevenueAds:", NumberText(revenue));
    const double sum = StoredSum(kRevenueAdd) + revenue;
    const std::string sumText = NumberText(sum);
    GM_DEBUG("RevenueBatch 1.0 RevenueAds!:", sumText);
    const float threshold = revenue_maxValue();
    const std::string thresholdText = NumberText(threshold);
    GM_DEBUG("RevenueBatch 1.0 RevenueAds!:", sumText, ":", thresholdText);
    if (sum >= threshold) {
        SendBatch("custom_ad_impression", sum);
        eng::Prefs().SetString(kRevenueAdd, "0");
        GM_DEBUG("RevenueBatch 1.0 RevenueAds!:", "0:", thresholdText);
        GM_DEBUG(">>>RevenueBatch 1.0  Revenue Will be 0 Now <<<<<");
        return;
    }
    eng::Prefs().SetString(kRevenueAdd, sumText);
}

void AdRevenueBatchManager::AllImpressionStep(double revenue) {
    GM_DEBUG("All RevenueAds:", NumberText(revenue));
    CountStep({kAllCount, kRevenueAddAll, AllImpressionCountLimit(), "count_ad_impression_all", "All RevenueAds!:",
               ">>>RevenueBatch 2.0 All RevenueAds Will be 0 Now <<<<<", "RevenueBatch 2.0 All RevenueAds!:"},
              revenue);
}

void AdRevenueBatchManager::InterRewardedStep(double revenue) {
    GM_DEBUG("CheckInterRewardedImpressionForRevenue:", NumberText(revenue));
    CountStep({kInterCount, kRevenueAddInter, InterRewardedImpressionCountLimit(), "count_ad_impression_inter",
               "RevenueBatch 2.0 RevenueAds!:", ">>>RevenueBatch 2.0 InterRewarded RevenueAds Will be 0 Now <<<<<", "RevenueBatch 2.0 IR RevenueAds!:"},
              revenue);
}

AdRevenueBatchManager::Sums AdRevenueBatchManager::Stored() {
    eng::Preferences& p = eng::Prefs();
    return {StoredSum(kRevenueAdd), StoredSum(kRevenueAddAll), StoredSum(kRevenueAddInter), p.GetInt(kAllCount, 0),
            p.GetInt(kInterCount, 0)};
}

// ---- the limits

// A stored limit of 0 or less (written from outside) reads as the default.
float AdRevenueBatchManager::revenue_maxValue() {
    const float v = eng::Prefs().GetFloat(kRevenueMax, kDefaultRevenueMax);
    return v > 0.f ? v : kDefaultRevenueMax;
}

void AdRevenueBatchManager::set_revenue_maxValue(float value) {
    // Written as a negated comparison so that NaN is refused too; a plain test for 0 or less would
    // let it through.
    if (!(value > 0.f)) {
        GM_WARN("revenue batches: a revenue threshold of ", value, " is refused; ", revenue_maxValue(), " is kept");
        return;
    }
    // Applies from the next impression on, as the threshold is read anew in each step; the sum
    // gathered so far stays.
    eng::Prefs().SetFloat(kRevenueMax, value);
}

int AdRevenueBatchManager::AllImpressionCountLimit() {
    const int v = eng::Prefs().GetInt(kAllLimit, kDefaultAllLimit);
    return v > 0 ? v : kDefaultAllLimit;
}

void AdRevenueBatchManager::set_AllImpressionCountLimit(int value) {
    if (value <= 0) {
        GM_WARN("revenue batches: an impression batch of ", value, " is refused; ", AllImpressionCountLimit(),
                " is kept");
        return;
    }
    // The running count is left as it is, so a lower limit can close the batch at the very next
    // impression.
    eng::Prefs().SetInt(kAllLimit, value);
}

int AdRevenueBatchManager::InterRewardedImpressionCountLimit() {
    const int v = eng::Prefs().GetInt(kInterLimit, kDefaultInterLimit);
    return v > 0 ? v : kDefaultInterLimit;
}

void AdRevenueBatchManager::set_InterRewardedImpressionCountLimit(int value) {
    if (value <= 0) {
        GM_WARN("revenue batches: an interstitial/rewarded batch of ", value, " is refused; ",
                InterRewardedImpressionCountLimit(), " is kept");
        return;
    }
    eng::Prefs().SetInt(kInterLimit, value);
}

}  // namespace garmora
