#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/persist/JsonRecord.h"

namespace eng::json {
namespace {
constexpr std::size_t kQuoteLimit = 80;

// The deepest nesting of arrays and objects in the text, counted outside strings; stops early
// once past the limit.
int Depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) deepest = depth;
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

std::string ShortMessage(std::string_view message) {
    // nlohmann quotes the text it read as 'last read: '...''; values in our own lines use "...".
    std::string out;
    out.reserve(std::min(message.size(), std::size_t(1024)));
    std::size_t i = 0;
    while (i < message.size()) {
        const char c = message[i];
        if (c != '\'' && c != '"') {
            out += c;
            ++i;
            continue;
        }
        const std::size_t close = message.find(c, i + 1);
        if (close == std::string_view::npos) {
            std::string_view rest = message.substr(i);
            out += rest.size() > kQuoteLimit + 1 ? std::string(rest.substr(0, kQuoteLimit + 1)) + "..." : std::string(rest);
            break;
        }
        std::string_view inner = message.substr(i + 1, close - i - 1);
        out += c;
        out += inner.size() > kQuoteLimit ? std::string(inner.substr(0, kQuoteLimit)) + "..." : std::string(inner);
        out += c;
        i = close + 1;
    }
    return out;
}

bool WithinSize(std::string_view text, ParseLimits limits, std::string* error) {
    if (text.size() > limits.maxBytes) {
        if (error) *error = "the file is larger than " + Megabytes(limits.maxBytes);
        return false;
    }
    return true;
}

bool WithinLimits(std::string_view text, ParseLimits limits, std::string* error) {
    if (!WithinSize(text, limits, error)) return false;
    if (Depth(text, limits.maxDepth) > limits.maxDepth) {
        if (error) *error = "values are nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    return true;
}

}  // namespace eng::json
