#pragma once
// The characters the game's font is loaded with: the window's atlas rasterises these ranges, and
// a text that must show on a 3D sign keeps only what they cover.
#include <cstddef>

namespace eng {

struct GlyphRange {
    char32_t first, last;  // inclusive
};

inline constexpr GlyphRange kFontGlyphRanges[] = {
    {0x0020, 0x00FF},  // Basic Latin, Latin-1
    {0x0100, 0x024F},  // Latin Extended-A and -B (Turkish, Polish, Czech, Romanian, ...)
    {0x0250, 0x02FF},  // IPA, spacing modifiers
    {0x0300, 0x036F},  // combining marks
    {0x0370, 0x03FF},  // Greek
    {0x0400, 0x052F},  // Cyrillic and its supplement
    {0x0590, 0x05FF},  // Hebrew
    {0x0600, 0x06FF},  // Arabic
    {0x0750, 0x077F},  // Arabic supplement
    {0x1E00, 0x1EFF},  // Latin Extended Additional (Vietnamese)
    {0x2000, 0x206F},  // general punctuation
    {0x20A0, 0x20CF},  // currency signs
    {0x2100, 0x214F},  // letterlike symbols
    {0x2190, 0x21FF},  // arrows
    {0xFB50, 0xFDFF},  // Arabic presentation forms A
    {0xFE70, 0xFEFF},  // Arabic presentation forms B
};

// The font has a glyph for the code point.
constexpr bool FontCovers(char32_t cp) {
    for (const GlyphRange& r : kFontGlyphRanges)
        if (cp >= r.first && cp <= r.last) return true;
    return false;
}

}  // namespace eng
