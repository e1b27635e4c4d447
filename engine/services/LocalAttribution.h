#pragma once
// The local stand-ins of the attribution service and of the ad platform's business-events
// service, for what is not a recorded line (those go through LocalAnalytics): the attribution the
// service reports back, reportDelay real seconds after its start, and the business-events
// start-up, answered in the next frame with the result its settings give. Both answer on the
// main thread.
//
//   wake-up: takes Instance, survives scene loads.   update: answers what is due.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace eng::svc {

// Which campaign brought the player, as the attribution service tells it.
struct AttributionReport {
    std::string network, campaign, creative, adGroup;
};

class LocalAttribution : public Component {
public:
    static LocalAttribution* Instance() { return instance_; }

    // ---- settings
    std::optional<AttributionReport> report;  // none: the service never reports one
    float reportDelay = 2.f;                   // real seconds after start

    // The listener of the service's reports (one; a later one replaces it).
    std::function<void(const AttributionReport&)> onAttribution;
    // Asks for the current attribution: answered in the next frame when there is one.
    void RequestAttribution() { requested_ = true; }
    int reportsSent = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Send();
    static inline LocalAttribution* instance_ = nullptr;
    double startedAt_ = -1;
    bool sentAtStart_ = false, requested_ = false;
};

// The business-events service's configuration: ids and the access token (never written to a log).
struct MarketingConfig {
    std::string appId, platformAppId, accessToken;
    bool debugMode = false;
};

struct MarketingStartResult {
    bool success = true;
    int code = 0;
    std::string message = "OK";
};

class LocalMarketing : public Component {
public:
    static LocalMarketing* Instance() { return instance_; }

    MarketingStartResult result;  // setting: how the start-up ends
    int starts = 0;
    bool debugMode = false;       // as the last start-up asked

    void Start(const MarketingConfig& config, std::function<void(const MarketingStartResult&)> done);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline LocalMarketing* instance_ = nullptr;
    std::function<void(const MarketingStartResult&)> pending_;
};

}  // namespace eng::svc
