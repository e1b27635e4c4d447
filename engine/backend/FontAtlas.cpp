#include "engine/backend/FontAtlas.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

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
// The small rasters' characters: Latin with its extensions, punctuation, currency and letterlike
// signs, arrows.
const ImWchar kSmallGlyphRanges[] = {
    0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2100, 0x214F, 0x2190, 0x21FF, 0,
};
}  // namespace

FontAtlas::FontAtlas(const std::string& path) : atlas_(std::make_unique<ImFontAtlas>()) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 1;
        font_ = atlas_->AddFontFromFileTTF(path.c_str(), kFontPixelSize, &cfg, kGlyphRanges);
        for (int px = kFontSmallestPixels; font_ && px <= kFontLargestSmallPixels; ++px) {
            ImFontConfig small;
            // Drawn pixel for pixel: whole-pixel glyph positions, and thin strokes a little darker.
            small.OversampleH = 1;
            small.OversampleV = 1;
            small.PixelSnapH = true;
            small.RasterizerMultiply = 1.25f;
            small_[px - kFontSmallestPixels] =
                atlas_->AddFontFromFileTTF(path.c_str(), static_cast<float>(px), &small, kSmallGlyphRanges);
        }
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

FontAtlas::Sized FontAtlas::FontFor(float px, std::string_view text) const {
    const long whole = std::lround(px);
    if (whole < kFontSmallestPixels || whole > kFontLargestSmallPixels) return {font_, px};
    ImFont* small = small_[static_cast<std::size_t>(whole - kFontSmallestPixels)];
    if (!small) return {font_, px};
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        unsigned int c = 0;
        p += std::max(1, ImTextCharFromUtf8(&c, p, end));
        if (c != '\n' && (c > 0xFFFF || !small->FindGlyphNoFallback(static_cast<ImWchar>(c)))) return {font_, px};
    }
    return {small, static_cast<float>(whole)};
}

}  // namespace eng::gl
