#pragma once
// The running app's version text (stamped into the preference "currentBuildVersion" at start)
// and its build number.
#include <optional>
#include <string>

namespace garmora {

inline const std::string& AppVersion() {
    static const std::string version = "1.13";
    return version;
}

inline std::optional<int> AppBuildId() { return 113; }

}  // namespace garmora
