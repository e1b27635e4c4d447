#include "engine/localization/RightToLeft.h"

#include <fribidi.h>

#include <map>
#include <vector>

namespace eng::loc {

namespace {

// Stands in for a markup tag while the line is reordered: an object, neutral in direction.
constexpr FriBidiChar kTagMark = 0xFFFC;
constexpr std::size_t kLongestTag = 64;

// The tags ("<color=#FF0000>", "</color>") of a line, by their place in it.
struct Tag {
    std::size_t begin, end;  // bytes of the line
};

std::vector<Tag> FindTags(std::string_view line) {
    std::vector<Tag> tags;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '<') continue;
        const std::size_t close = line.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || line[close] != '>' || close - i > kLongestTag) continue;
        tags.push_back({i, close + 1});
        i = close;
    }
    return tags;
}

// The shaped characters, without the fillers a ligature leaves in place of its second letter.
std::string ToUtf8(const FriBidiChar* chars, FriBidiStrIndex n) {
    std::vector<FriBidiChar> kept;
    for (FriBidiStrIndex i = 0; i < n; ++i)
        if (chars[i] != FRIBIDI_CHAR_FILL) kept.push_back(chars[i]);
    std::vector<char> out(kept.size() * 4 + 1);
    const FriBidiStrIndex bytes = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, kept.data(),
                                                             static_cast<FriBidiStrIndex>(kept.size()), out.data());
    return std::string(out.data(), static_cast<std::size_t>(bytes));
}

std::string ShapeLine(std::string_view line) {
    if (line.empty()) return {};
    // The line's characters, each tag as one mark.
    const std::vector<Tag> tags = FindTags(line);
    std::vector<FriBidiChar> logical;
    std::map<FriBidiStrIndex, std::size_t> tagAt;  // logical index of a mark -> its tag
    std::size_t from = 0;
    auto addText = [&](std::string_view text) {
        if (text.empty()) return;
        std::vector<FriBidiChar> chars(text.size() + 1);
        const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, text.data(),
                                                             static_cast<FriBidiStrIndex>(text.size()), chars.data());
        logical.insert(logical.end(), chars.begin(), chars.begin() + n);
    };
    for (std::size_t t = 0; t < tags.size(); ++t) {
        addText(line.substr(from, tags[t].begin - from));
        tagAt[static_cast<FriBidiStrIndex>(logical.size())] = t;
        logical.push_back(kTagMark);
        from = tags[t].end;
    }
    addText(line.substr(from));
    const auto n = static_cast<FriBidiStrIndex>(logical.size());
    if (n == 0) return std::string(line);

    std::vector<FriBidiChar> visual(logical.size() + 1);
    std::vector<FriBidiStrIndex> toLogical(logical.size());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(logical.data(), n, &base, visual.data(), nullptr, toLogical.data(), nullptr))
        return std::string(line);

    // Text as shaped; each tag, where its mark landed, written backwards as the rest of the line
    // reads (the colour-tag repair of the game turns colour tags round again).
    std::string out;
    FriBidiStrIndex runStart = 0;
    for (FriBidiStrIndex v = 0; v < n; ++v) {
        const auto found = visual[v] == kTagMark ? tagAt.find(toLogical[v]) : tagAt.end();
        if (found == tagAt.end()) continue;
        out += ToUtf8(visual.data() + runStart, v - runStart);
        const Tag& tag = tags[found->second];
        const std::string_view text = line.substr(tag.begin, tag.end - tag.begin);
        out.append(text.rbegin(), text.rend());
        runStart = v + 1;
    }
    out += ToUtf8(visual.data() + runStart, n - runStart);
    return out;
}

}  // namespace

std::string ShapeRightToLeft(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = utf8.find('\n', start);
        out += ShapeLine(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace eng::loc
