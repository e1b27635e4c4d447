#pragma once
// Where the content folder is: the environment variable GARMORA_ASSETS_DIR when set (tests and
// tools point it elsewhere), else the assets/ folder of the source tree the game was built from.
#include <filesystem>

namespace eng {
std::filesystem::path AssetsDir();
}  // namespace eng
