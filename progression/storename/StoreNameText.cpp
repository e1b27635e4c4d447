/*
 * Filters and trims store names by code point instead of by byte, so a character of several bytes
 * is kept or dropped whole. Next decodes one code point and its byte range, and both public
 * functions walk the text with it and copy the original bytes. Its end is past its begin even for
 * bad input, which keeps their loops moving.
 */
#include "progression/storename/StoreNameText.h"

#include <cstddef>
#include <vector>

#include "engine/render/GlyphRanges.h"

namespace garmora {

namespace {

struct CodePoint {
    char32_t value = 0;
    std::size_t begin = 0, end = 0;  // its bytes
    bool valid = false;
};

// The next code point at i; an invalid byte is one invalid code point of one byte.
CodePoint Next(const std::string& s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    CodePoint cp{0, i, i + 1, false};
    const unsigned char c = b(i);
    int extra = 0;
    char32_t v = 0;
    if (c < 0x80) {
        cp.value = c;
        cp.valid = true;
        return cp;
    }
    if ((c & 0xE0) == 0xC0) extra = 1, v = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) extra = 2, v = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) extra = 3, v = c & 0x07;
    else return cp;
    // A sequence cut off by the end of the text is invalid; this test also keeps the loop below
    // inside the string.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return cp;
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return cp;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // The smallest value for each count of extra bytes, which rejects overlong forms: C0 80
    // decodes to 0, below 0x80. For a good pair, C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (v < kMin[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return cp;
    cp.value = v;
    cp.end = i + 1 + static_cast<std::size_t>(extra);
    cp.valid = true;
    return cp;
}

bool IsControl(char32_t v) { return v <= 0x1F || (v >= 0x7F && v <= 0x9F) || v == 0x2028 || v == 0x2029; }

bool IsBlank(char32_t v) {
    return v == 0x20 || v == 0xA0 || v == 0x1680 || (v >= 0x2000 && v <= 0x200A) || v == 0x202F || v == 0x205F ||
           v == 0x3000 || IsControl(v);
}

}  // namespace

// Counts kept characters, not bytes, and a maxLength of zero or less means no limit. With a limit
// of 3, "a\nbcd" gives "abc": the control character is dropped without using up a place. Reading
// stops at the limit, so an unshowable character after it does not set droppedUnshowable.
CleanedStoreName CleanStoreName(const std::string& utf8, int maxLength) {
    CleanedStoreName out;
    int kept = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const CodePoint cp = Next(utf8, i);
        i = cp.end;
        if (!cp.valid || IsControl(cp.value)) continue;
        if (maxLength > 0 && kept >= maxLength) break;
        if (!eng::FontCovers(cp.value)) {
            out.droppedUnshowable = true;
            continue;
        }
        out.text.append(utf8, cp.begin, cp.end - cp.begin);
        ++kept;
    }
    return out;
}

std::string TrimStoreName(const std::string& utf8) {
    std::vector<CodePoint> cps;
    for (std::size_t i = 0; i < utf8.size();) {
        cps.push_back(Next(utf8, i));
        i = cps.back().end;
    }
    std::size_t first = 0, last = cps.size();
    while (first < last && cps[first].valid && IsBlank(cps[first].value)) ++first;
    while (last > first && cps[last - 1].valid && IsBlank(cps[last - 1].value)) --last;
    // Empty or wholly blank text ends here, before cps[last - 1] could be read out of range.
    if (first == last) return {};
    return utf8.substr(cps[first].begin, cps[last - 1].end - cps[first].begin);
}

}  // namespace garmora
