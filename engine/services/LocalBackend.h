#pragma once
// The backend's local stand-in. The dependency check answers `answer` after `backendSeconds` real
// seconds; defaults and activation answer in the next frame; a fetch answers one real second
// after it was asked with what RemoteBackendOptions says: the flat JSON object of the values file
// (assets/services/remote_values.json unless the run names another), a throttled, failed or
// pending fetch, or, when the device is offline, a failure. A file that does not parse, or a value
// whose type differs from its key's registered default, fails the fetch with one log line naming
// the file and the key. Overrides (the run's preferences of mirrored keys) are served over the
// file's values. Every answer runs on the main thread.
//
//   wake-up: takes Instance, survives scene loads.
//   update: answers what is due.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Module.h"
#include "engine/services/RemoteConfig.h"

namespace eng::svc {

// What the run asks of the local backend (--remote-values, --remote-fetch, mirrored --pref).
class RemoteBackendOptions : public Module {
public:
    enum class Fetch { Success, Throttled, Failed, Pending, Unavailable };
    std::filesystem::path valuesFile;  // empty: assets/services/remote_values.json
    Fetch fetch = Fetch::Success;
    std::map<std::string, nlohmann::json> overrides;  // remote key -> value served over the file
    // "success" ... "unavailable"; false for another word.
    static bool ParseFetch(const std::string& word, Fetch& out);
};

class LocalBackend : public Component, public RemoteConfigService {
public:
    static LocalBackend* Instance() { return instance_; }
    // Template value: real seconds the dependency check takes.
    float backendSeconds = 1.f;
    // Real seconds a fetch takes.
    float fetchSeconds = 1.f;
    // What the check answers (tests and --remote-fetch unavailable set another status).
    DependencyStatus answer = DependencyStatus::Available;
    int wakeOrder = 0;
    int ExecutionOrder() const override { return wakeOrder; }

    bool checkPending() const { return !pending_.empty(); }

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const RemoteDefaults& defaults, std::function<void()> done) override;
    void Fetch(double cacheAgeSeconds, std::function<void()> done) override;
    FetchInfo Info() const override { return info_; }
    void Activate(std::function<void()> done) override;
    bool GetBool(const std::string& key) const override;
    long long GetLong(const std::string& key) const override;
    double GetDouble(const std::string& key) const override;
    void SetConsent(const std::vector<std::pair<std::string, std::string>>& consent) override;

    // What was asked and answered, for the snapshot and tests.
    int fetchesAsked() const { return fetches_; }
    bool activated() const { return activated_; }
    const std::map<std::string, std::string>& consent() const { return consent_; }
    const nlohmann::json& activeValues() const { return active_; }

    // The values a file serves, or why not (one line: "file: /key: reason"); types are checked
    // against the registered defaults.
    static bool ReadValues(const std::filesystem::path& file, const RemoteDefaults& defaults, nlohmann::json& out,
                           std::string& error);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void After(double realSeconds, std::function<void()> fn);
    void AnswerFetch();
    const nlohmann::json* Lookup(const std::string& key) const;

    struct Pending {
        double at;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    RemoteDefaults defaults_;
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
    FetchInfo info_;
    int fetches_ = 0;
    bool activated_ = false;
    std::map<std::string, std::string> consent_;
    static inline LocalBackend* instance_ = nullptr;
};

}  // namespace eng::svc
