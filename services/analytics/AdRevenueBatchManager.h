#pragma once
// The ad-revenue batches: every paid impression's revenue feeds a threshold and two count
// batches, and each that closes tells the backend's analytics service one event with the
// revenue it gathered (value and "USD"):
//
//   threshold  "revenue_add" reaches revenueMaxValue (0.15)        -> "custom_ad_impression"
//   all        every AllImpressionCountLimit-th impression (29)    -> "count_ad_impression_all"
//   inter      every InterRewardedImpressionCountLimit-th
//              interstitial or rewarded impression (6)             -> "count_ad_impression_inter"
//
// A closed count batch also sends the app-metrics event "Monetization"
// {"RevenueBatch 2.0":"count_ad_impression_all"} (or "..._inter"). Sums and counts live in the
// preference store (sums as invariant text; one that is not a plain decimal with a point counts
// as 0), so they continue across runs; the store is saved whenever the app pauses. The limits are
// preferences too, set from remote values; a limit of 0 or less is refused (the current one is
// kept, with a log line), so a server without the keys cannot close a batch per impression.
//
// A long-lived singleton component; the reports are statics. It records the main thread at
// wake-up: a report from another thread is posted to the main thread and runs at its next frame.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class AdRevenueBatchManager : public eng::Component {
public:
    static inline const std::string kRevenueAdd = "revenue_add";
    static inline const std::string kRevenueAddAll = "revenue_add_OnAllImpression";
    static inline const std::string kAllCount = "AllImpressionCount";
    static inline const std::string kRevenueAddInter = "revenue_add_OnImpression";
    static inline const std::string kInterCount = "ImpressionCountInterReward";
    static inline const std::string kRevenueMax = "revenueMaxValue";
    static inline const std::string kAllLimit = "AllImpressionCountLimit";
    static inline const std::string kInterLimit = "InterRewardedImpressionCountLimit";
    static constexpr float kDefaultRevenueMax = 0.15f;
    static constexpr int kDefaultAllLimit = 29;
    static constexpr int kDefaultInterLimit = 6;

    // The instance; else the first in the loaded scenes; else a new object "AdRevenueBatchManager"
    // with one. Once quitting began, only what exists (possibly none).
    static AdRevenueBatchManager* Instance();

    // One paid impression (app-open ads included): the threshold step, the all-impression step
    // and, for an interstitial or rewarded impression, the interstitial/rewarded step.
    static void RecordRevenueEvent(double revenue, bool isRewardedOrInter);

    // The limits, over their preference keys. A setter keeps the current value for 0 or less.
    static float revenue_maxValue();
    static void set_revenue_maxValue(float value);
    static int AllImpressionCountLimit();
    static void set_AllImpressionCountLimit(int value);
    static int InterRewardedImpressionCountLimit();
    static void set_InterRewardedImpressionCountLimit(int value);

    // Records the calling thread as the main thread (done at wake-up).
    static void CaptureMainThread();
    // Set when the app begins to quit: Instance then creates nothing.
    static inline bool applicationIsQuitting = false;

    // The working copies, as last read or written.
    struct Sums {
        double revenueAdd = 0, allSum = 0, interSum = 0;
        int allCount = 0, interCount = 0;
    };
    // The stored sums and counts now.
    static Sums Stored();

protected:
    int ExecutionOrder() const override;
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static void HandOver(std::function<void()> step);
    static void ThresholdStep(double revenue);
    static void AllImpressionStep(double revenue);
    static void InterRewardedStep(double revenue);
    static void RunPosted();

    static inline AdRevenueBatchManager* instance_ = nullptr;
    static inline std::optional<std::thread::id> mainThread_;
    static inline std::mutex postedMutex_;
    static inline std::vector<std::function<void()>> posted_;
};

}  // namespace garmora
