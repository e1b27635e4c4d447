#pragma once
// Reading a whole text file (content tables, scripts, language files); nullopt when it cannot be
// opened or read. At most maxBytes are read, so a huge or endless file (a device) cannot stall or
// exhaust memory; a caller that needs the whole file checks the size it got against its limit
// (the JSON parser refuses a text past its limit, which is below the default).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {
inline constexpr std::size_t kMaxTextFileBytes = (64u << 20) + 1;
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxTextFileBytes);
}  // namespace eng
