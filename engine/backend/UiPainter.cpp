#include "engine/backend/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/FontAtlas.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng::gl {
namespace {

constexpr float kPi = 3.14159265358979f;

ImU32 ToImColor(const ui::Color& c) {
    auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.f, 0.f, 1.f) * 255.f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Where a ray from p (inside or on the rectangle) along angle deg leaves it.
Vec2 ExitPoint(const ui::Rect& r, const Vec2& p, float deg) {
    const Vec2 d{std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f)};
    float t = FLT_MAX;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < 1e-6f) continue;
        const float bound = d[i] > 0 ? r.max()[i] : r.min[i];
        const float ti = (bound - p[i]) / d[i];
        if (ti >= 0) t = std::min(t, ti);
    }
    return t == FLT_MAX ? p : p + d * t;
}

// The polygon a filled image shows, in screen coordinates (y up); empty for nothing.
std::vector<Vec2> FillPolygon(const ui::Image& img, const ui::Rect& r) {
    const float f = img.VisibleFill();
    const Vec2 lo = r.min, hi = r.max();
    if (f >= 1.f || img.type != ui::Image::Type::Filled) return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    if (f <= 0.f) return {};
    using FM = ui::Image::FillMethod;
    const int origin = std::clamp(img.fillOrigin, 0, 3);
    if (img.fillMethod == FM::Horizontal || img.fillMethod == FM::Vertical) {
        Vec2 a = lo, b = hi;
        if (img.fillMethod == FM::Horizontal) {
            if (origin == 1) a.x = hi.x - r.width() * f;
            else b.x = lo.x + r.width() * f;
        } else {
            if (origin == 1) a.y = hi.y - r.height() * f;
            else b.y = lo.y + r.height() * f;
        }
        return {a, {b.x, a.y}, b, {a.x, b.y}};
    }
    // Radial fills: a pivot and the interval of angles the full image covers.
    Vec2 pivot = r.center();
    float from = 0, range = 360;
    if (img.fillMethod == FM::Radial360) {
        static const float start[] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
        from = start[origin];
        range = 360;
    } else if (img.fillMethod == FM::Radial180) {
        const Vec2 c = r.center();
        static const float lows[] = {0.f, -90.f, 180.f, 90.f};  // bottom, left, top, right
        const Vec2 pivots[] = {{c.x, lo.y}, {lo.x, c.y}, {c.x, hi.y}, {hi.x, c.y}};
        pivot = pivots[origin];
        from = lows[origin];
        range = 180;
    } else {
        static const float lows[] = {0.f, -90.f, 180.f, 90.f};  // bottom-left, top-left, top-right, bottom-right
        const Vec2 pivots[] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
        pivot = pivots[origin];
        from = lows[origin];
        range = 90;
    }
    // Clockwise on screen runs towards smaller angles (y up), from the far end of the interval.
    float a0 = from, a1 = from + range * f;
    if (img.fillClockwise) {
        if (img.fillMethod == FM::Radial360) {
            a0 = from - range * f;
            a1 = from;
        } else {
            a0 = from + range * (1.f - f);
            a1 = from + range;
        }
    }
    std::vector<Vec2> poly{pivot};
    const int steps = std::max(2, static_cast<int>(std::ceil(64.f * f * range / 360.f)));
    for (int i = 0; i <= steps; ++i) poly.push_back(ExitPoint(r, pivot, a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)));
    return poly;
}

}  // namespace

UiPainter::UiPainter(FontAtlas& font, TextureFolder& sprites) : font_(font), sprites_(sprites) {}
UiPainter::~UiPainter() = default;

void UiPainter::Paint(Engine& engine, ImDrawList& dl, float width, float height) {
    (void)width;
    auto* ui = engine.GetModule<ui::UiSystem>();
    if (!ui) return;
    for (const ui::UiCanvasDraw& canvas : ui->DrawList()) {
        for (const ui::UiDrawItem& item : canvas.items) {
            if (!item.Visible()) continue;
            const ui::Rect clip = item.clipRect.FlippedY(height);
            dl.PushClipRect(ImVec2(clip.min.x, clip.min.y), ImVec2(clip.max().x, clip.max().y), true);
            if (item.image) PaintImage(dl, item, height);
            else if (item.text) PaintText(dl, item, canvas.scaleFactor, height);
            dl.PopClipRect();
        }
    }
}

namespace {

// A piece of an image: a screen rectangle (y up) and the part of the texture it shows.
struct Piece {
    ui::Rect rect;
    Vec2 uv0{0.f}, uv1{1.f};
};

// The largest rectangle of the texture's aspect centred in r.
ui::Rect FitAspect(const ui::Rect& r, float texW, float texH) {
    if (texW <= 0 || texH <= 0 || r.width() <= 0 || r.height() <= 0) return r;
    const float aspect = texW / texH;
    Vec2 size{r.width(), r.height()};
    if (size.x / size.y > aspect) size.x = size.y * aspect;
    else size.y = size.x / aspect;
    return ui::Rect{r.center() - size * 0.5f, size};
}

// Nine pieces: the corners keep their size, the edges stretch along one axis, the centre both.
// Borders wider than the rectangle shrink in proportion so the corners meet.
std::vector<Piece> SlicedPieces(const ui::Rect& r, const Texture& tex, const std::array<float, 4>& border, float pxToScreen) {
    float l = border[0] * pxToScreen, b = border[1] * pxToScreen, rt = border[2] * pxToScreen, t = border[3] * pxToScreen;
    if (l + rt > r.width() && l + rt > 0) {
        const float k = r.width() / (l + rt);
        l *= k;
        rt *= k;
    }
    if (b + t > r.height() && b + t > 0) {
        const float k = r.height() / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[] = {r.min.x, r.min.x + l, r.max().x - rt, r.max().x};
    const float ys[] = {r.min.y, r.min.y + b, r.max().y - t, r.max().y};
    const float us[] = {0.f, border[0] / static_cast<float>(tex.width), 1.f - border[2] / static_cast<float>(tex.width), 1.f};
    const float vs[] = {0.f, border[1] / static_cast<float>(tex.height), 1.f - border[3] / static_cast<float>(tex.height), 1.f};
    std::vector<Piece> pieces;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            pieces.push_back({ui::Rect{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
        }
    return pieces;
}

// The texture repeated at its own size from the bottom-left corner, the last row and column cut.
std::vector<Piece> TiledPieces(const ui::Rect& r, const Texture& tex, float pxToScreen) {
    Vec2 tile{static_cast<float>(tex.width) * pxToScreen, static_cast<float>(tex.height) * pxToScreen};
    constexpr float kMaxTiles = 4096;  // a tiny tile on a huge rectangle grows instead of flooding the draw list
    const float count = (r.width() / std::max(tile.x, 1e-3f)) * (r.height() / std::max(tile.y, 1e-3f));
    if (count > kMaxTiles) tile *= std::sqrt(count / kMaxTiles);
    std::vector<Piece> pieces;
    for (float y = r.min.y; y < r.max().y - 1e-3f; y += tile.y)
        for (float x = r.min.x; x < r.max().x - 1e-3f; x += tile.x) {
            const Vec2 size{std::min(tile.x, r.max().x - x), std::min(tile.y, r.max().y - y)};
            pieces.push_back({ui::Rect{{x, y}, size}, {0.f, 0.f}, {size.x / tile.x, size.y / tile.y}});
        }
    return pieces;
}

}  // namespace

void UiPainter::PaintImage(ImDrawList& dl, const ui::UiDrawItem& item, float screenH) {
    const ui::Image& img = *item.image;
    if (item.screenRect.empty()) return;
    const Texture* tex = img.sprite.empty() ? nullptr : sprites_.Find(img.sprite);
    const ImU32 col = ToImColor(item.color);
    const ImVec2 white = dl._Data->TexUvWhitePixel;
    // Sprite pixels to screen pixels: sprites are made at pixelsPerUnit pixels per canvas unit.
    const float pxToScreen = item.scale.y / std::max(sprites_.slices().pixelsPerUnit, 1e-3f);

    auto quad = [&](const Piece& p) {
        const Vec2 lo = p.rect.min, hi = p.rect.max();
        const ImVec2 uvA = tex ? ImVec2(p.uv0.x, p.uv0.y) : white, uvB = tex ? ImVec2(p.uv1.x, p.uv1.y) : white;
        dl.PrimReserve(6, 4);
        const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        dl.PrimWriteVtx(ImVec2(lo.x, screenH - lo.y), uvA, col);
        dl.PrimWriteVtx(ImVec2(hi.x, screenH - lo.y), tex ? ImVec2(uvB.x, uvA.y) : white, col);
        dl.PrimWriteVtx(ImVec2(hi.x, screenH - hi.y), uvB, col);
        dl.PrimWriteVtx(ImVec2(lo.x, screenH - hi.y), tex ? ImVec2(uvA.x, uvB.y) : white, col);
        for (int i : {0, 1, 2, 0, 2, 3}) dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    };

    if (tex) dl.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex->id)));
    const std::array<float, 4>* border = tex ? sprites_.slices().Find(img.sprite) : nullptr;
    using T = ui::Image::Type;
    if (tex && img.type == T::Sliced && border) {
        for (const Piece& p : SlicedPieces(item.screenRect, *tex, *border, pxToScreen)) quad(p);
    } else if (tex && img.type == T::Tiled) {
        for (const Piece& p : TiledPieces(item.screenRect, *tex, pxToScreen)) quad(p);
    } else {
        // Simple, filled, and sliced without borders: the whole texture over the (fitted) rectangle.
        const bool fit = tex && img.preserveAspect && (img.type == T::Simple || img.type == T::Filled);
        const ui::Rect r = fit ? FitAspect(item.screenRect, static_cast<float>(tex->width), static_cast<float>(tex->height))
                               : item.screenRect;
        const std::vector<Vec2> poly = FillPolygon(img, r);
        const int n = static_cast<int>(poly.size());
        if (n >= 3) {
            // A convex fan from the first point: rectangles and the pie slices of radial fills.
            dl.PrimReserve((n - 2) * 3, n);
            const ImDrawIdx base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
            for (const Vec2& p : poly) {
                const ImVec2 uv = tex ? ImVec2((p.x - r.min.x) / r.width(), (p.y - r.min.y) / r.height()) : white;
                dl.PrimWriteVtx(ImVec2(p.x, screenH - p.y), uv, col);
            }
            for (int i = 1; i + 1 < n; ++i) {
                dl.PrimWriteIdx(base);
                dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
                dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
            }
        }
    }
    if (tex) dl.PopTextureID();
}

void UiPainter::PaintText(ImDrawList& dl, const ui::UiDrawItem& item, float scale, float screenH) {
    const ui::Text& text = *item.text;
    ImFont* font = font_.font();
    float size = std::max(1.f, text.fontSize * scale);
    std::string all;  // every character shown, to pick the raster that has them all
    // The graphic's state tint and group alpha apply on top of each run's own colour.
    const ui::Color base = text.color;
    const float alpha = base.a > 0 ? item.color.a / base.a : 0.f;
    const ui::Color tint = text.stateTint;

    struct Segment {
        std::string text;
        ImU32 color;
    };
    std::vector<std::vector<Segment>> lines(1);
    for (const ui::TextRun& run : text.Runs()) {
        all += run.text;
        const ui::Color c{run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * alpha};
        std::size_t start = 0;
        while (start <= run.text.size()) {
            const std::size_t nl = run.text.find('\n', start);
            const std::string part = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty()) lines.back().push_back({part, ToImColor(c)});
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    ui::Rect r = item.screenRect.FlippedY(screenH);  // top-left origin from here on
    // A picture button's label has no words: its key goes just under the button, off the picture.
    const bool keyUnder = all.empty() && !text.keyHint.empty();
    if (keyUnder) r.min.y += r.height();
    if (!text.keyHint.empty()) {
        // The key goes after the label, or under it when the two would not fit the label's width
        // together at the label's size with a little room on each side.
        const ui::Color c{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * alpha};
        const std::string hint = "[" + text.keyHint + "]";
        float w = font->CalcTextSizeA(size, FLT_MAX, 0, (" " + hint).c_str()).x;
        for (const Segment& s : lines.back()) w += font->CalcTextSizeA(size, FLT_MAX, 0, s.text.c_str()).x;
        if (!lines.back().empty() && w > r.width() * 0.92f) {
            lines.push_back({{hint, ToImColor(c)}});
        } else {
            lines.back().push_back({" " + hint, ToImColor(c)});
        }
    }
    if (text.autoSize) {
        // Best fit: the widest line and the block's height scale linearly with the size.
        float widest = 0;
        for (const auto& line : lines) {
            float w = 0;
            for (const Segment& s : line) w += font->CalcTextSizeA(size, FLT_MAX, 0, s.text.c_str()).x;
            widest = std::max(widest, w);
        }
        float fit = size;
        if (widest > r.width() && widest > 0) fit = size * r.width() / widest;
        const float tall = size * static_cast<float>(lines.size());
        if (tall > r.height() && tall > 0) fit = std::min(fit, size * r.height() / tall);
        size = std::max(std::min(size, std::floor(fit * 4.f) / 4.f), std::min(size, std::max(1.f, text.fontSizeMin * scale)));
    }
    // A size fitted to the rectangle only shrinks to a whole one; any other rounds to the nearest.
    const FontAtlas::Sized sized = font_.FontFor(text.autoSize ? std::floor(size) : size, all);
    font = sized.font;
    size = sized.size;
    const float lineH = size;
    const float blockH = lineH * static_cast<float>(lines.size());
    const int col = static_cast<int>(text.alignment) % 3;   // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(text.alignment) / 3;   // 0 upper, 1 middle, 2 lower
    float y = row == 0 || keyUnder ? r.min.y : row == 1 ? r.min.y + (r.height() - blockH) * 0.5f : r.max().y - blockH;
    std::vector<float> widths;  // each segment's, measured once at the final size
    for (const auto& line : lines) {
        widths.clear();
        float w = 0;
        for (const Segment& s : line) w += widths.emplace_back(font->CalcTextSizeA(size, FLT_MAX, 0, s.text.c_str()).x);
        float x = col == 0 ? r.min.x : col == 1 ? r.min.x + (r.width() - w) * 0.5f : r.max().x - w;
        for (std::size_t k = 0; k < line.size(); ++k) {
            dl.AddText(font, size, ImVec2(std::floor(x), std::floor(y)), line[k].color, line[k].text.c_str());
            x += widths[k];
        }
        y += lineH;
    }
}

}  // namespace eng::gl
