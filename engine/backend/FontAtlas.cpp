#include "engine/backend/FontAtlas.h"

#include <imgui.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace eng::gl {
namespace {
// Zero-terminated pairs of code point ranges.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF,  // Basic Latin, Latin-1
    0x0100, 0x024F,  // Latin Extended-A and -B (Turkish, Polish, Czech, Romanian, ...)
    0x0250, 0x02FF,  // IPA, spacing modifiers
    0x0300, 0x036F,  // combining marks
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic and its supplement
    0x0590, 0x05FF,  // Hebrew
    0x0600, 0x06FF,  // Arabic
    0x0750, 0x077F,  // Arabic supplement
    0x1E00, 0x1EFF,  // Latin Extended Additional (Vietnamese)
    0x2000, 0x206F,  // general punctuation
    0x20A0, 0x20CF,  // currency signs
    0x2100, 0x214F,  // letterlike symbols
    0x2190, 0x21FF,  // arrows
    0xFB50, 0xFDFF,  // Arabic presentation forms A
    0xFE70, 0xFEFF,  // Arabic presentation forms B
    0,
};
}  // namespace

FontAtlas::FontAtlas(const std::string& path) : atlas_(std::make_unique<ImFontAtlas>()) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        font_ = atlas_->AddFontFromFileTTF(path.c_str(), kFontPixelSize, &cfg, kGlyphRanges);
    }
    if (!font_) {
        GM_WARN("font: cannot read '", path, "'; the built-in font (ASCII only) is used");
        ImFontConfig cfg;
        cfg.SizePixels = kFontPixelSize;
        font_ = atlas_->AddFontDefault(&cfg);
        fallback_ = true;
    }
    atlas_->Build();
}

FontAtlas::~FontAtlas() = default;

}  // namespace eng::gl
