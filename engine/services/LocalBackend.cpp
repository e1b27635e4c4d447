/*
 * Imitates a remote configuration backend with a local JSON file and timed answers. Requests put
 * their callbacks into pending_ through After, and Update runs them once their real time has come.
 * Values pass through three stages: defaults_ from the game, fetched_ from the last successful
 * fetch, and active_, which the getters read first. A fetch therefore changes nothing the game
 * sees until Activate is called. SetDefaults should come before a fetch is answered, because the
 * defaults also decide which types the file may hold.
 */
#include "engine/services/LocalBackend.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/services/AnalyticsServices.h"
#include "engine/platform/Device.h"

namespace eng::svc {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The word must match exactly, case included. An unknown one returns false and leaves out as it
// was.
bool RemoteBackendOptions::ParseFetch(const std::string& word, Fetch& out) {
    static const std::pair<const char*, Fetch> kWords[] = {{"success", Fetch::Success},
                                                           {"throttled", Fetch::Throttled},
                                                           {"failed", Fetch::Failed},
                                                           {"pending", Fetch::Pending},
                                                           {"unavailable", Fetch::Unavailable}};
    for (const auto& [name, value] : kWords)
        if (word == name) {
            out = value;
            return true;
        }
    return false;
}

void LocalBackend::Awake() {
    // An instance that fails to get the claim stops here and keeps its answer unchanged.
    if (!ClaimInstance(instance_, this)) return;
    if (auto* o = engine().GetModule<RemoteBackendOptions>(); o && o->fetch == RemoteBackendOptions::Fetch::Unavailable)
        answer = DependencyStatus::UnavailableOther;
}

void LocalBackend::OnDestroy() { ReleaseInstance(instance_, this); }

// Even a delay of 0 goes through the queue, so a callback never runs inside the call that asked
// for it.
void LocalBackend::After(double realSeconds, std::function<void()> fn) {
    pending_.push_back({engine().time().unscaledTimeAsDouble + realSeconds, std::move(fn)});
}

void LocalBackend::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    After(backendSeconds, [this, done = std::move(done)] {
        // answer is read when the delay is over, so a change made in the meantime still counts.
        if (done) done(answer);
    });
}

void LocalBackend::SetDefaults(const RemoteDefaults& defaults, std::function<void()> done) {
    // The defaults take effect at once; only the callback waits for Update.
    defaults_ = defaults;
    After(0, std::move(done));
}

void LocalBackend::Fetch(double /*cacheAgeSeconds*/, std::function<void()> done) {
    ++fetches_;
    // Shows a fetch under way until AnswerFetch replaces it, which happens before done runs, so
    // done can read the outcome.
    info_ = {LastFetchStatus::Pending, FetchFailureReason::Invalid, {}};
    After(fetchSeconds, [this, done = std::move(done)] {
        AnswerFetch();
        if (done) done();
    });
}

// Accepts the file as a whole or not at all: the first bad entry ends the check, and out is
// assigned only after the last one has passed. Errors name the file and the key.
bool LocalBackend::ReadValues(const std::filesystem::path& file, const RemoteDefaults& defaults, nlohmann::json& out,
                              std::string& error) {
    const std::string name = file.filename().string();
    const std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        error = name + ": /: cannot be read";
        return false;
    }
    nlohmann::json j;
    std::string why;
    if (!json::Parse(*text, j, &why, json::kContentLimits)) {
        error = name + ": /: does not parse as JSON (" + why + ")";
        return false;
    }
    if (!j.is_object()) {
        error = name + ": /: is not an object of keys and values";
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        const nlohmann::json* def = nullptr;
        for (const auto& [k, d] : defaults)
            if (k == key) def = &d;
        // A key without a default may hold any simple value; null, arrays and objects are refused.
        bool ok = value.is_boolean() || value.is_number() || value.is_string();
        std::string expected = "a bool, a number or a text";
        if (def && def->is_boolean()) {
            ok = value.is_boolean();
            expected = "true or false";
        } else if (def && def->is_number_integer()) {
            // Whole numbers are tested before numbers in general, since an integer default would
            // match both. A float without a fraction passes, so for a default of 3 the file may
            // say 4.0 but not 4.5.
            ok = value.is_number_integer() || (value.is_number_float() && std::isfinite(value.get<double>()) &&
                                               value.get<double>() == std::floor(value.get<double>()));
            expected = "a whole number";
        } else if (def && def->is_number()) {
            ok = value.is_number();
            expected = "a number";
        } else if (def && def->is_string()) {
            ok = value.is_string();
            expected = "a text";
        }
        if (!ok) {
            error = name + ": /" + key + ": " + value.dump() + " is not " + expected;
            return false;
        }
    }
    out = std::move(j);
    return true;
}

void LocalBackend::AnswerFetch() {
    using F = RemoteBackendOptions::Fetch;
    const auto* o = engine().GetModule<RemoteBackendOptions>();
    const F mode = o ? o->fetch : F::Success;
    const Device* device = engine().GetModule<Device>();
    // Being offline comes before the configured mode, so even a fetch set to succeed fails here.
    if (device && !device->internetReachable) {
        info_ = {LastFetchStatus::Failure, FetchFailureReason::Error, {}};
        return;
    }
    if (mode == F::Throttled) {
        // The service asks for an hour's wait.
        LocalTime until = engine().localClock().Now();
        until.utc += std::chrono::hours(1);
        info_ = {LastFetchStatus::Failure, FetchFailureReason::Throttled, until};
        return;
    }
    if (mode == F::Failed) {
        info_ = {LastFetchStatus::Failure, FetchFailureReason::Error, {}};
        return;
    }
    if (mode == F::Pending) {
        // The status stays pending although Fetch still calls done, so a caller has to look at the
        // status and not just wait for the callback.
        info_ = {LastFetchStatus::Pending, FetchFailureReason::Invalid, {}};
        return;
    }
    const std::filesystem::path file =
        o && !o->valuesFile.empty() ? o->valuesFile : AssetsDir() / "services" / "remote_values.json";
    nlohmann::json values;
    std::string error;
    if (!ReadValues(file, defaults_, values, error)) {
        GM_ERROR("remote values: ", error);
        info_ = {LastFetchStatus::Failure, FetchFailureReason::Error, {}};
        return;
    }
    // Overrides go in after the file was checked, so they win over its values and are not compared
    // with the defaults' types.
    if (o)
        for (const auto& [key, value] : o->overrides) values[key] = value;
    // Reached only on success. The failing paths above return earlier and leave the previously
    // fetched values ready to be activated.
    fetched_ = std::move(values);
    info_ = {LastFetchStatus::Success, FetchFailureReason::Invalid, {}};
}

void LocalBackend::Activate(std::function<void()> done) {
    // A copy, so activating twice without a fetch in between gives the same values.
    active_ = fetched_;
    activated_ = true;
    After(0, std::move(done));
}

// An activated value hides the default of the same key. The pointer leads into active_ or
// defaults_ and must not be kept across Activate or SetDefaults.
const nlohmann::json* LocalBackend::Lookup(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return &*it;
    for (const auto& [k, d] : defaults_)
        if (k == key) return &d;
    return nullptr;
}

// Any number but zero counts as true. A text gives false, even "true", and so does an unknown key.
bool LocalBackend::GetBool(const std::string& key) const {
    const nlohmann::json* v = Lookup(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    return false;
}

long long LocalBackend::GetLong(const std::string& key) const {
    const nlohmann::json* v = Lookup(key);
    if (!v) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_number_integer()) return v->get<long long>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        if (!std::isfinite(d)) return 0;
        // Converting a double outside the range of long long is undefined, so values near its
        // limits of about 9.22e18 are pinned first. The rest lose their fraction towards zero: 2.9
        // gives 2, -2.9 gives -2.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<long long>(d);
    }
    return 0;
}

double LocalBackend::GetDouble(const std::string& key) const {
    const nlohmann::json* v = Lookup(key);
    if (!v) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_number()) return v->get<double>();
    return 0;
}

void LocalBackend::SetConsent(const std::vector<std::pair<std::string, std::string>>& consent) {
    // Merged by type: a type this call does not name keeps its earlier status, while the analytics
    // record holds just what was passed now.
    for (const auto& [type, status] : consent) consent_[type] = status;
    if (LocalAnalytics* sink = LocalAnalytics::Instance()) sink->RecordConsentMode(consent);
}

void LocalBackend::Update() {
    if (pending_.empty()) return;
    const double now = engine().time().unscaledTimeAsDouble;
    // Due entries are moved out before any of them runs, because a callback may call After and
    // grow pending_, which would invalidate the iterator. What it adds waits for a later Update.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs in the order of the requests, not of their due times. The callback may be empty, since
    // SetDefaults and Activate queue whatever they were given.
    for (Pending& p : due)
        if (p.fn) p.fn();
}

}  // namespace eng::svc
