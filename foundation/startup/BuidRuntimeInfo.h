#pragma once
// The build's information, as the build wrote it: the version text and the build number. Read by
// the build-id label, the forced-update check and the economy's migrations.
#include <string>

#include "BuildRuntimeInfoValues.h"

namespace garmora {

class BuidRuntimeInfo {
public:
    std::string Version = GARMORA_VERSION_TEXT;
    int BuildId = GARMORA_BUILD_ID_VALUE;

    // The build's information (always present: the build writes it).
    static const BuidRuntimeInfo* Instance() {
        static const BuidRuntimeInfo info;
        return &info;
    }
};

}  // namespace garmora
