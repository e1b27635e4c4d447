/*
 * Resolves the content folder anew at each call; an empty variable counts as unset.
 */
#include "engine/core/Assets.h"

#include <cstdlib>

namespace eng {

std::filesystem::path AssetsDir() {
    if (const char* dir = std::getenv("GARMORA_ASSETS_DIR"); dir && *dir) return dir;
    return GARMORA_ASSETS_DIR;
}

}  // namespace eng
