#pragma once
// The game's font: DejaVu Sans with the glyphs of the languages the game offers (Latin with its
// extensions, Greek, Cyrillic, Arabic with its presentation forms, Hebrew, Vietnamese), baked
// once into a Dear ImGui font atlas. The UI and the 3D text both draw with it.
//
// Small interface text is drawn pixel for pixel from rasters of its own whole size (Latin script,
// punctuation and currency signs): a glyph scaled down from the large raster loses the rows at
// its ends, and a small "$" then reads as "s". Larger text, and small text with a character the
// small rasters lack, is drawn from the large raster at its exact size.
#include <array>
#include <memory>
#include <string>
#include <string_view>

struct ImFontAtlas;
struct ImFont;

namespace eng::gl {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr float kFontPixelSize = 32.f;
// The whole pixel sizes with a raster of their own.
inline constexpr int kFontSmallestPixels = 8, kFontLargestSmallPixels = 24;

class FontAtlas {
public:
    // Loads the font at path (the packaged DejaVu Sans by default); falls back to ImGui's
    // built-in font (ASCII only) with one logged line when the file cannot be read.
    explicit FontAtlas(const std::string& path = kDefaultFontPath);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    ImFontAtlas* atlas() const { return atlas_.get(); }
    ImFont* font() const { return font_; }

    // What to draw a text of px pixels with: a font and the size to draw it at (px, or px rounded
    // to the whole size of a small raster that has every character of text).
    struct Sized {
        ImFont* font;
        float size;
    };
    Sized FontFor(float px, std::string_view text) const;
    bool usingFallback() const { return fallback_; }

private:
    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
    std::array<ImFont*, kFontLargestSmallPixels - kFontSmallestPixels + 1> small_{};
    bool fallback_ = false;
};

}  // namespace eng::gl
