/*
 * Checks a JSON text without building anything from it, and shortens the messages parsers give.
 * WithinLimits compares the size first, so a text that is too large is never scanned for its
 * nesting. FirstDuplicateKey walks the text with a Reader and a stack of open containers, and its
 * empty answer means either that no key repeats or that the reading stopped at an error, so syntax
 * must be judged elsewhere.
 */
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/persist/JsonRecord.h"

namespace eng::json {
namespace {
constexpr std::size_t kQuoteLimit = 80;

// The deepest nesting of arrays and objects in the text, counted outside strings; stops early
// once past the limit.
int Depth(std::string_view text, int limit) {
    // Brackets are counted, not matched by kind: "[[1],[2]]" gives 2, and with a limit of 2 the
    // text "[[[" returns 3 at its third bracket.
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
                // A stray closer must not take the count below zero, or it would hide a later
                // opener: "]][[" still gives 2.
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
        // A quote pairs only with the same character, so a '"' inside '...' stays part of the
        // quoted piece.
        const std::size_t close = message.find(c, i + 1);
        if (close == std::string_view::npos) {
            std::string_view rest = message.substr(i);
            // The rest still begins with its opening quote, hence the extra one: 80 bytes after it
            // are kept.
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

std::string FirstDuplicateKey(std::string_view text, int maxDepth) {
    // A container being walked. The path is its own place in the text, index numbers the next
    // element of an array, and keys stays empty for an array.
    struct Open {
        bool object;
        bool first = true;
        std::size_t index = 0;
        std::string path;
        std::unordered_set<std::string> keys;
    };
    Reader r(text, maxDepth);
    std::vector<Open> open;
    std::string path;  // of the value read next
    for (;;) {
        const Reader::Kind kind = r.Next();
        if (kind == Reader::Kind::Object || kind == Reader::Kind::Array) {
            if (!r.BeginHere()) return {};
            // Only the opening happens here; the content is read by later rounds, so nesting grows
            // this stack and not the call stack.
            open.push_back(Open{kind == Reader::Kind::Object, true, 0, path, {}});
        } else {
            r.Skip();
            if (r.stopped()) return {};
        }
        // On to the next value, out of every container that ends first.
        for (;;) {
            // The top value has ended; what follows it is not looked at.
            if (open.empty()) return {};
            Open& o = open.back();
            if (o.object) {
                std::string_view key;
                if (!r.NextKey(key, o.first)) {
                    if (r.stopped()) return {};
                    open.pop_back();
                    continue;
                }
                if (!o.keys.emplace(key).second)
                    return ShortMessage("the key \"" + std::string(key) + "\" appears twice" +
                                        (o.path.empty() ? std::string(" in the top object") : " in " + o.path));
                // In {"a":[{"b":1,"b":2}]} the array's path is "a" and the inner object's "a[0]",
                // so the message ends in "appears twice in a[0]".
                path = o.path.empty() ? std::string(key) : o.path + "." + std::string(key);
            } else {
                if (!r.NextElement(o.first)) {
                    if (r.stopped()) return {};
                    open.pop_back();
                    continue;
                }
                path = o.path + "[" + std::to_string(o.index++) + "]";
            }
            break;
        }
    }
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
    // Depth stops at the first level past the limit; a text nested exactly maxDepth deep passes.
    if (Depth(text, limits.maxDepth) > limits.maxDepth) {
        if (error) *error = "values are nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    return true;
}

}  // namespace eng::json
