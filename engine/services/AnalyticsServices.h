#pragma once
// The outside analytics services the game reports to, one interface per service, and the local
// stand-in that takes their place: every call is kept as a record (in memory, for tests and the
// snapshot) and appended as one JSON line to analytics.jsonl in the data folder.
//
//   {"t":12.5,"service":"gameAnalytics","kind":"design","name":"Day_Start_1","params":{},"body":""}
//
// "t" is real seconds since start; parameters keep the order they were sent in, as texts, except
// those a service takes as numbers (a revenue, a batch value), which are JSON numbers. The file is
// appended through the data folder's writer once a real second, at pause and at quit; a write
// that fails is reported once as a log line and the game plays on (its exit code unchanged).
// The lines of earlier runs stay; once the file would pass 16 MB it is renamed
// analytics.jsonl.1 (replacing the one before) and started again.
//
//   wake-up: takes Instance (a later one is discarded), survives scene loads.
//   update: writes new lines once a real second.   pause, quit: writes them at once.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace eng::svc {

using Params = std::vector<std::pair<std::string, std::string>>;

// Numbers as the services are told them: the invariant form (a point, never a comma, whatever
// the locale), without exponent. A float in its shortest form that reads back the same
// (1234.5f -> "1234.5"); a double to 15 significant digits (0.05 + 0.06 -> "0.11").
std::string NumberText(float value);
std::string NumberText(double value);
// A plain decimal with a point ("12", "-0.5", "0.16"); anything else ("0,05", "abc", "1e-5", "")
// gives nothing.
std::optional<double> ParsePlainDecimal(const std::string& text);
// The text as a JSON string, quotes and escapes included, appended to out (bytes that are not
// UTF-8 become U+FFFD).
void AppendJsonString(std::string& out, const std::string& text);

// The analytics service of the backend: named events with parameters and user properties.
class BackendAnalytics {
public:
    virtual ~BackendAnalytics() = default;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void LogEvent(const std::string& name, const Params& params) = 0;
    // An event with the service's standard value (a number) and currency parameters.
    virtual void LogValueEvent(const std::string& name, double value, const std::string& currency) = 0;
};

// The game-analytics service: design events and ad events.
class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;
    virtual void NewAdEvent(const std::string& action, const std::string& adType, const std::string& network,
                            const std::string& placement) = 0;
};

// The second game-analytics service: custom events with string maps, progression events and
// ad-revenue events.
class GameEvents {
public:
    virtual ~GameEvents() = default;
    virtual void CustomEvent(const std::string& name, const Params& params) = 0;
    virtual void ProgressionEvent(const std::string& status, const std::string& environment,
                                  const std::string& stage) = 0;
    // adType: "interstitial", "reward" or "banner"; revenue in dollars.
    virtual void AdRevenueEvent(const std::string& adType, const std::string& network, const std::string& adUnit,
                                const std::string& placement, double revenue) = 0;
};

// One ad-revenue record of the app-metrics service.
struct RevenueRecord {
    double amount = 0;
    std::string currency;
    std::string adType, adNetwork, adUnitId;
    std::optional<std::string> placement;  // only when the format carries one
};

// The app-metrics service: named events with a JSON body, and revenue records.
class AppMetrics {
public:
    virtual ~AppMetrics() = default;
    virtual void ReportEvent(const std::string& name, const std::string& jsonBody) = 0;
    virtual void ReportRevenue(const RevenueRecord& record) = 0;
};

// The attribution service: named events with parameters, and ad-revenue records.
class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void TrackEvent(const std::string& name, const Params& params) = 0;
    virtual void TrackAdRevenue(const Params& params) = 0;
    // A partner data-sharing record (the consent choices passed on).
    virtual void TrackThirdPartySharing(const Params& params) = 0;
};

// The ad platform's business-events service: impression-level ad revenue.
class Marketing {
public:
    virtual ~Marketing() = default;
    virtual void ReportAdRevenue(const Params& params) = 0;
};

// One call to a service, as the stand-in kept it.
struct AnalyticsRecord {
    double t = 0;          // real seconds since start
    std::string service;   // "backend", "gameAnalytics", "gameEvents", "appMetrics", "attribution",
                           // "marketing"
    std::string kind;      // what kind of call: "event", "design", "ad", "custom", ...
    std::string name;
    Params params;
    std::string body;
    std::vector<std::string> numbers;  // names of the parameters whose text is a number
    // The record's line in analytics.jsonl (without the line break).
    std::string Line() const;
};

class LocalAnalytics : public Component, public BackendAnalytics, public GameAnalytics, public GameEvents,
                       public AppMetrics, public Attribution, public Marketing {
public:
    static inline const std::string kFile = "analytics.jsonl";
    static inline const std::string kRolledFile = "analytics.jsonl.1";
    static constexpr std::size_t kRollBytes = 16u * 1024u * 1024u;

    static LocalAnalytics* Instance() { return instance_; }
    // The services as the game reaches them; null while no stand-in is awake.
    static BackendAnalytics* Backend() { return instance_; }
    static GameAnalytics* Game() { return instance_; }
    static GameEvents* SecondGame() { return instance_; }
    static AppMetrics* Metrics() { return instance_; }
    static Attribution* Attributions() { return instance_; }
    static Marketing* BusinessEvents() { return instance_; }

    // Every call kept since start (or the last Clear), in order.
    const std::vector<AnalyticsRecord>& records() const { return records_; }
    void Clear();
    // Appends the lines not yet written (through the data folder's writer).
    void Flush();
    // Records handed to the writer, by service, and those still waiting for the next write.
    std::vector<std::pair<std::string, std::size_t>> WrittenByService() const;
    std::size_t waiting() const { return records_.size() - written_; }
    std::size_t rollBytes = kRollBytes;  // tests make it smaller
    // Template value: where it wakes among a scene's components (before those that report).
    int wakeOrder = 0;
    int ExecutionOrder() const override { return wakeOrder; }

    void SetAnalyticsCollectionEnabled(bool on) override;
    // The backend's consent mode as it was set: type -> "granted" / "denied".
    void RecordConsentMode(const Params& consent);
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogEvent(const std::string& name, const Params& params) override;
    void LogValueEvent(const std::string& name, double value, const std::string& currency) override;
    void Initialize() override;
    void NewDesignEvent(const std::string& eventId) override;
    void NewAdEvent(const std::string& action, const std::string& adType, const std::string& network,
                    const std::string& placement) override;
    void CustomEvent(const std::string& name, const Params& params) override;
    void ProgressionEvent(const std::string& status, const std::string& environment,
                          const std::string& stage) override;
    void AdRevenueEvent(const std::string& adType, const std::string& network, const std::string& adUnit,
                        const std::string& placement, double revenue) override;
    void ReportEvent(const std::string& name, const std::string& jsonBody) override;
    void ReportRevenue(const RevenueRecord& record) override;
    void TrackEvent(const std::string& name, const Params& params) override;
    void TrackAdRevenue(const Params& params) override;
    void TrackThirdPartySharing(const Params& params) override;
    void ReportAdRevenue(const Params& params) override;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Keep(const char* service, const char* kind, const std::string& name, Params params, std::string body = {},
              std::vector<std::string> numbers = {});

    static inline LocalAnalytics* instance_ = nullptr;
    std::vector<AnalyticsRecord> records_;
    std::size_t written_ = 0;   // records already handed to the writer
    std::shared_ptr<bool> failureReported_ = std::make_shared<bool>(false);  // outlives this in the writer's queue
    bool collectionEnabled_ = true;
    double sinceFlush_ = 0;
};

}  // namespace eng::svc
