#pragma once
// The remote-configuration leg of the analytics backend, as the game calls it: a dependency check,
// registered defaults, a fetch and an activation (each answered later on the main thread), typed
// reads of the active values and the consent mode. A real backend takes this interface; the
// local stand-in (LocalBackend) serves a values file.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LocalClock.h"

namespace eng::svc {

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableOther = 2 };
const char* DependencyStatusName(DependencyStatus status);

// The last fetch's outcome, as the service reports it.
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };
struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason reason = FetchFailureReason::Invalid;
    LocalTime throttledUntil{};  // on the device's clock, while throttled
};

// A remote key's registered default: a bool, an integer, a double or a text.
using RemoteDefaults = std::vector<std::pair<std::string, nlohmann::json>>;

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const RemoteDefaults& defaults, std::function<void()> done) = 0;
    // cacheAgeSeconds 0: always ask the server.
    virtual void Fetch(double cacheAgeSeconds, std::function<void()> done) = 0;
    virtual FetchInfo Info() const = 0;
    // Makes the fetched values the active ones.
    virtual void Activate(std::function<void()> done) = 0;

    // Reads of the active value, else the registered default, else 0 / false.
    virtual bool GetBool(const std::string& key) const = 0;
    virtual long long GetLong(const std::string& key) const = 0;
    virtual double GetDouble(const std::string& key) const = 0;

    // Consent type to status ("granted" / "denied"), replacing earlier entries of those types.
    virtual void SetConsent(const std::vector<std::pair<std::string, std::string>>& consent) = 0;
};

}  // namespace eng::svc
