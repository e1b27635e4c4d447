#include "engine/persist/TextFile.h"

#include <fstream>

namespace eng {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[1 << 16];
    while (text.size() < maxBytes && in) {
        const std::size_t want = std::min(sizeof buf, maxBytes - text.size());
        in.read(buf, static_cast<std::streamsize>(want));
        text.append(buf, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace eng
