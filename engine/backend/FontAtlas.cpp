/*
 * Bakes a large raster of the font and a series of small ones into one atlas, then chooses between
 * them for each text. Every font must be added before the single Build at the end of the
 * constructor. small_ is indexed by pixel size minus the smallest size, and a null entry sends the
 * text to the large raster.
 */
#include "engine/backend/FontAtlas.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlyphRanges.h"

namespace eng::gl {
namespace {
// Zero-terminated pairs of code point ranges: the engine's list of the font's characters.
const ImWchar* GlyphRanges() {
    // Static because ImGui keeps the pointer to the ranges and reads it again in Build.
    static const std::vector<ImWchar> ranges = [] {
        std::vector<ImWchar> r;
        for (const GlyphRange& g : kFontGlyphRanges) {
            r.push_back(static_cast<ImWchar>(g.first));
            r.push_back(static_cast<ImWchar>(g.last));
        }
        r.push_back(0);
        return r;
    }();
    return ranges.data();
}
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
        font_ = atlas_->AddFontFromFileTTF(path.c_str(), kFontPixelSize, &cfg, GlyphRanges());
        // Skipped when the large raster failed, which leaves small_ all null, so FontFor then
        // returns the built-in font at every size.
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
    // 13.4 rounds to 13 and is drawn at 13; 24.6 rounds to 25, past the small sizes, and is drawn
    // from the large raster at 24.6.
    const long whole = std::lround(px);
    if (whole < kFontSmallestPixels || whole > kFontLargestSmallPixels) return {font_, px};
    ImFont* small = small_[static_cast<std::size_t>(whole - kFontSmallestPixels)];
    if (!small) return {font_, px};
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        unsigned int c = 0;
        // Moves on at least one byte, so the loop ends even if the decoder consumes nothing.
        p += std::max(1, ImTextCharFromUtf8(&c, p, end));
        // A line break needs no glyph. Code points above 0xFFFF are ruled out before the cast,
        // which could cut them to another character where ImWchar has 16 bits. One missing
        // character sends the whole text to the large raster, so a text never mixes two.
        if (c != '\n' && (c > 0xFFFF || !small->FindGlyphNoFallback(static_cast<ImWchar>(c)))) return {font_, px};
    }
    return {small, static_cast<float>(whole)};
}

}  // namespace eng::gl
