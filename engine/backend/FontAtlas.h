#pragma once
// The game's font: DejaVu Sans with the glyphs of the languages the game offers (Latin with its
// extensions, Greek, Cyrillic, Arabic with its presentation forms, Hebrew, Vietnamese), baked
// once into a Dear ImGui font atlas. The UI and the 3D text both draw with it.
#include <memory>
#include <string>

struct ImFontAtlas;
struct ImFont;

namespace eng::gl {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr float kFontPixelSize = 32.f;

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
    bool usingFallback() const { return fallback_; }

private:
    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
    bool fallback_ = false;
};

}  // namespace eng::gl
