/*
 * Keeps analytics calls as records in memory and hands them to the data folder's writer as JSON
 * lines, in batches. The reporting methods pack their arguments into name and text pairs for Keep,
 * which stamps the time and stores the record. Flush later turns the records from written_ onwards
 * into lines; Update, pause, quit, destruction and Clear all go through it. Revenues and values
 * travel as text from NumberText with their names listed beside them, so that Line can write them
 * unquoted. written_ is an index into records_, so the two must change together.
 */
#include "engine/services/AnalyticsServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/persist/DataFolder.h"

namespace eng::svc {

namespace {

bool IsNumberParam(const std::vector<std::string>& numbers, const std::string& name) {
    return std::find(numbers.begin(), numbers.end(), name) != numbers.end();
}

// Zeros are cut only behind a point, so "100" stays whole while "0.110" becomes "0.11" and "2.000"
// loses its point too and becomes "2".
std::string Trimmed(const char* begin, const char* end) {
    std::string out(begin, end);
    if (out.find('.') != std::string::npos) {
        while (!out.empty() && out.back() == '0') out.pop_back();
        if (!out.empty() && out.back() == '.') out.pop_back();
    }
    // A tiny negative value rounds to "-0.000", which the cuts above leave as "-0".
    if (out == "-0") out = "0";
    return out;
}

std::string NonFinite(double value) {
    return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

// Fixed to_chars without a precision gives the shortest digits that read back as the same float.
// The largest float needs 39 digits before the point and the smallest ones under 60 characters in
// all, so 64 is enough.
std::string NumberText(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Negative zero compares equal to zero as well, so it loses its sign here.
    if (value == 0.f) return "0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return Trimmed(buf, r.ptr);
}

std::string NumberText(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (value == 0.0) return "0";
    // The count of digits before the point, zero or negative for values under 0.1 or so: 1234.5
    // gives 4, 0.11 gives 0, 0.005 gives -2.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    // Fills up to 15 significant digits: 1234.5 gets 11 decimals, 0.005 gets 17. From 1e15 on
    // there are no decimals and the whole part is printed in full; at the other end, the limit of
    // 30 decimals turns values below about 5e-31 into "0".
    const int decimals = std::clamp(15 - magnitude, 0, 30);
    // The largest double has 309 digits in fixed form, so a sign and the decimals still fit.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return Trimmed(buf, r.ptr);
}

void AppendJsonString(std::string& out, const std::string& text) {
    // Most texts are plain ASCII with nothing to escape: written as they are.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        // The replace handler matters: by default dump throws on bytes that are not UTF-8, and one
        // bad name would then stop the whole batch in Flush.
        out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

// The shape is checked by hand first because from_chars alone is looser: it also takes "inf",
// "nan", "5." and ".5", or stops at the first odd character and still reports success.
std::optional<double> ParsePlainDecimal(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    const char* p = b;
    if (p < e && *p == '-') ++p;
    const char* digits = p;
    while (p < e && *p >= '0' && *p <= '9') ++p;
    if (p == digits) return std::nullopt;
    if (p < e && *p == '.') {
        const char* fraction = ++p;
        while (p < e && *p >= '0' && *p <= '9') ++p;
        if (p == fraction) return std::nullopt;
    }
    if (p != e) return std::nullopt;
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::fixed);
    // Digits of the right shape can still be too large for a double, which from_chars reports as
    // an error.
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string AnalyticsRecord::Line() const {
    std::string out = "{\"t\":";
    // Rounded to the millisecond: 12.34567 becomes 12346 thousandths and is written as 12.346.
    out += nlohmann::json(std::round(t * 1000.0) / 1000.0).dump();
    out += ",\"service\":";
    AppendJsonString(out, service);
    out += ",\"kind\":";
    AppendJsonString(out, kind);
    out += ",\"name\":";
    AppendJsonString(out, name);
    out += ",\"params\":{";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) out += ',';
        AppendJsonString(out, params[i].first);
        out += ':';
        // Being listed in numbers is not enough: NumberText can give "NaN" or "Infinity", which
        // JSON has no number for, so such a text falls back to a quoted string.
        if (IsNumberParam(numbers, params[i].first) && ParsePlainDecimal(params[i].second))
            out += params[i].second;  // already the invariant form
        else
            AppendJsonString(out, params[i].second);
    }
    out += "},\"body\":";
    // The body is written as a string even when it holds JSON, so its quotes are escaped and a
    // reader has to parse it a second time.
    AppendJsonString(out, body);
    out += '}';
    return out;
}

void LocalAnalytics::Awake() { ClaimInstance(instance_, this); }

void LocalAnalytics::OnDestroy() {
    // Only the instance that holds the claim writes its remaining lines, and it does so before
    // giving the claim up.
    if (instance_ == this) Flush();
    ReleaseInstance(instance_, this);
}

void LocalAnalytics::Update() {
    // Unscaled time keeps the writes going while game time is slowed or stopped.
    sinceFlush_ += engine().time().unscaledDeltaTime;
    if (sinceFlush_ < 1.0) return;
    // Starting again from zero instead of subtracting a second means that one long frame causes
    // one write, not several in a row.
    sinceFlush_ = 0;
    Flush();
}

void LocalAnalytics::OnApplicationPause(bool paused) {
    if (paused) Flush();
}

void LocalAnalytics::OnApplicationQuit() {
    Flush();
    // Comes after the lines are handed over; the other way round, the last ones would be queued
    // behind this flush.
    engine().data().Flush();
}

// Waiting records are handed over before they are dropped, so clearing loses no lines. written_
// has to return to zero with the list, or waiting() would wrap below zero and Flush would skip the
// next records.
void LocalAnalytics::Clear() {
    Flush();
    records_.clear();
    written_ = 0;
}

void LocalAnalytics::Flush() {
    if (written_ >= records_.size()) return;
    std::string lines;
    // written_ moves on when a line is handed over, not when it reaches the disk, so a failed
    // batch is not tried again.
    for (; written_ < records_.size(); ++written_) {
        lines += records_[written_].Line();
        lines += '\n';
    }
    // Captures the shared flag and not this, because the callback may run after the component is
    // gone. All flushes share that flag, so only the first failure is logged.
    auto onFailure = [reported = failureReported_](const std::string& error) {
        if (*reported) return;
        *reported = true;
        GM_WARN("analytics: ", kFile, " could not be written (", error, "); events are kept in memory only");
    };
    engine().data().AppendLogInBackground(kFile, std::move(lines), onFailure, rollBytes, kRolledFile);
}

// Counts the records before written_, with services in the order they first appear: backend,
// gameAnalytics, backend gives backend 2, gameAnalytics 1. The counts start over after Clear.
std::vector<std::pair<std::string, std::size_t>> LocalAnalytics::WrittenByService() const {
    std::vector<std::pair<std::string, std::size_t>> out;
    for (std::size_t i = 0; i < written_; ++i) {
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == records_[i].service; });
        if (it == out.end()) out.emplace_back(records_[i].service, 1);
        else ++it->second;
    }
    return out;
}

// The common end of the reporting methods. It does not look at collectionEnabled_, so a caller
// that must respect the switch checks it first. Nothing is written here; the record waits for the
// next Flush.
void LocalAnalytics::Keep(const char* service, const char* kind, const std::string& name, Params params,
                          std::string body, std::vector<std::string> numbers) {
    AnalyticsRecord r;
    r.t = engine().time().unscaledTimeAsDouble;
    r.service = service;
    r.kind = kind;
    r.name = name;
    r.params = std::move(params);
    r.body = std::move(body);
    r.numbers = std::move(numbers);
    records_.push_back(std::move(r));
}

// The change itself is recorded whichever way the switch goes, so the log shows where a gap in
// backend events begins and ends.
void LocalAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    collectionEnabled_ = on;
    Keep("backend", "collection", on ? "enabled" : "disabled", {});
}
void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    Keep("backend", "userProperty", name, {{"value", value}});
}
void LocalAnalytics::RecordConsentMode(const Params& consent) { Keep("backend", "consent", "", consent); }
void LocalAnalytics::LogEvent(const std::string& name, const Params& params) {
    // An event sent while collection is off is dropped, not held back for later. The other
    // services' methods do not consult this switch.
    if (collectionEnabled_) Keep("backend", "event", name, params);
}
void LocalAnalytics::LogValueEvent(const std::string& name, double value, const std::string& currency) {
    // The last argument must match the parameter's key exactly, or the value is written as a
    // quoted text.
    if (collectionEnabled_) Keep("backend", "event", name, {{"value", NumberText(value)}, {"currency", currency}}, {}, {"value"});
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
void LocalAnalytics::ProgressionEvent(const std::string& status, const std::string& environment,
                                      const std::string& stage) {
    Keep("gameEvents", "progression", "Progression",
         {{"Status", status}, {"Environment", environment}, {"Stage", stage}});
}
void LocalAnalytics::AdRevenueEvent(const std::string& adType, const std::string& network, const std::string& adUnit,
                                    const std::string& placement, double revenue) {
    Keep("gameEvents", "adRevenue", "AdRevenue",
         {{"adType", adType}, {"network", network}, {"adUnit", adUnit}, {"placement", placement},
          {"revenue", NumberText(revenue)}},
         {}, {"revenue"});
}
void LocalAnalytics::ReportEvent(const std::string& name, const std::string& jsonBody) {
    Keep("appMetrics", "event", name, {}, jsonBody);
}
void LocalAnalytics::ReportRevenue(const RevenueRecord& r) {
    Params params{{"amount", NumberText(r.amount)},
                  {"currency", r.currency},
                  {"adType", r.adType},
                  {"network", r.adNetwork},
                  {"adUnit", r.adUnitId}};
    // Without a placement the key is left out altogether, which a reader can tell apart from an
    // empty one.
    if (r.placement) params.emplace_back("placement", *r.placement);
    Keep("appMetrics", "revenue", "AdRevenue", std::move(params), {}, {"amount"});
}
void LocalAnalytics::TrackEvent(const std::string& name, const Params& params) {
    Keep("attribution", "event", name, params);
}
// The caller's parameters come as texts and no number names are passed on, so even a revenue among
// them is written quoted.
void LocalAnalytics::TrackAdRevenue(const Params& params) { Keep("attribution", "adRevenue", "AdRevenue", params); }
void LocalAnalytics::TrackThirdPartySharing(const Params& params) {
    Keep("attribution", "sharing", "ThirdPartySharing", params);
}
void LocalAnalytics::ReportAdRevenue(const Params& params) { Keep("marketing", "adRevenue", "AdRevenue", params); }

}  // namespace eng::svc
