#pragma once
// The running app's version text (stamped into the preference "currentBuildVersion" at start)
// and its build number, from the build's information.
#include <optional>
#include <string>

#include "foundation/startup/BuidRuntimeInfo.h"

namespace garmora {

inline const std::string& AppVersion() { return BuidRuntimeInfo::Instance()->Version; }

inline std::optional<int> AppBuildId() { return BuidRuntimeInfo::Instance()->BuildId; }

}  // namespace garmora
