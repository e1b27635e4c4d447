#pragma once
// Reading a whole text file (content tables, scripts, language files); nullopt when it cannot be
// opened or read. At most maxBytes are read, so a huge or endless file (a device) cannot stall or
// exhaust memory; a caller that needs the whole file checks the size it got against its limit.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace eng {
std::optional<std::string> ReadTextFile(const std::filesystem::path& file,
                                        std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
}  // namespace eng
