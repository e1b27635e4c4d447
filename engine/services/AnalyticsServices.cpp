#include "engine/services/AnalyticsServices.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/persist/DataFolder.h"

namespace eng::svc {

namespace {

void AppendQuoted(std::string& out, const std::string& text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string AnalyticsRecord::Line() const {
    std::string out = "{\"t\":";
    out += nlohmann::json(std::round(t * 1000.0) / 1000.0).dump();
    out += ",\"service\":";
    AppendQuoted(out, service);
    out += ",\"kind\":";
    AppendQuoted(out, kind);
    out += ",\"name\":";
    AppendQuoted(out, name);
    out += ",\"params\":{";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) out += ',';
        AppendQuoted(out, params[i].first);
        out += ':';
        AppendQuoted(out, params[i].second);
    }
    out += "},\"body\":";
    AppendQuoted(out, body);
    out += '}';
    return out;
}

void LocalAnalytics::Awake() { ClaimInstance(instance_, this); }

void LocalAnalytics::OnDestroy() {
    if (instance_ == this) Flush();
    ReleaseInstance(instance_, this);
}

void LocalAnalytics::Update() {
    sinceFlush_ += engine().time().unscaledDeltaTime;
    if (sinceFlush_ < 1.0) return;
    sinceFlush_ = 0;
    Flush();
}

void LocalAnalytics::OnApplicationPause(bool paused) {
    if (paused) Flush();
}

void LocalAnalytics::OnApplicationQuit() {
    Flush();
    engine().data().Flush();
}

void LocalAnalytics::Clear() {
    Flush();
    records_.clear();
    written_ = 0;
}

void LocalAnalytics::Flush() {
    if (written_ >= records_.size()) return;
    std::string lines;
    for (; written_ < records_.size(); ++written_) {
        lines += records_[written_].Line();
        lines += '\n';
    }
    auto onFailure = [reported = failureReported_](const std::string& error) {
        if (*reported) return;
        *reported = true;
        GM_WARN("analytics: ", kFile, " could not be written (", error, "); events are kept in memory only");
    };
    engine().data().AppendLogInBackground(kFile, std::move(lines), onFailure, rollBytes, kRolledFile);
}

void LocalAnalytics::Keep(const char* service, const char* kind, const std::string& name, Params params,
                          std::string body) {
    AnalyticsRecord r;
    r.t = engine().time().unscaledTimeAsDouble;
    r.service = service;
    r.kind = kind;
    r.name = name;
    r.params = std::move(params);
    r.body = std::move(body);
    records_.push_back(std::move(r));
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    collectionEnabled_ = on;
    Keep("backend", "collection", on ? "enabled" : "disabled", {});
}
void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Keep("backend", "userProperty", name, {{"value", value}});
}
void LocalAnalytics::LogEvent(const std::string& name, const Params& params) {
    if (collectionEnabled_) Keep("backend", "event", name, params);
}
void LocalAnalytics::Initialize() { Keep("gameAnalytics", "initialize", "", {}); }
void LocalAnalytics::NewDesignEvent(const std::string& eventId) { Keep("gameAnalytics", "design", eventId, {}); }
void LocalAnalytics::NewAdEvent(const std::string& action, const std::string& adType, const std::string& network,
                                const std::string& placement) {
    Keep("gameAnalytics", "ad", placement,
         {{"action", action}, {"type", adType}, {"network", network}, {"placement", placement}});
}
void LocalAnalytics::CustomEvent(const std::string& name, const Params& params) {
    Keep("gameEvents", "custom", name, params);
}
void LocalAnalytics::ProgressionEvent(const std::string& name, const Params& params) {
    Keep("gameEvents", "progression", name, params);
}
void LocalAnalytics::AdRevenueEvent(const std::string& name, const Params& params) {
    Keep("gameEvents", "adRevenue", name, params);
}
void LocalAnalytics::ReportEvent(const std::string& name, const std::string& jsonBody) {
    Keep("appMetrics", "event", name, {}, jsonBody);
}
void LocalAnalytics::ReportRevenue(const std::string& name, const Params& params) {
    Keep("appMetrics", "revenue", name, params);
}
void LocalAnalytics::TrackEvent(const std::string& name, const Params& params) {
    Keep("attribution", "event", name, params);
}
void LocalAnalytics::TrackAdRevenue(const Params& params) { Keep("attribution", "adRevenue", "AdRevenue", params); }
void LocalAnalytics::ReportAdRevenue(const Params& params) { Keep("marketing", "adRevenue", "AdRevenue", params); }

}  // namespace eng::svc
