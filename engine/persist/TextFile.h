#pragma once
// Reading a whole text file (content tables, scripts, language files); nullopt when it cannot be
// opened or read.
#include <filesystem>
#include <optional>
#include <string>

namespace eng {
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);
}  // namespace eng
