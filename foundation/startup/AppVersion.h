#pragma once
// The running app's version text, stamped into the preference "currentBuildVersion" at start.
#include <string>

namespace garmora {

inline const std::string& AppVersion() {
    static const std::string version = "1.13";
    return version;
}

}  // namespace garmora
