#pragma once
// Small value types of the interface layer: colours and screen rectangles.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and +Y up, the same
// convention touches use. A painter with a top-left origin converts with Rect::FlippedY.
#include <algorithm>

#include "engine/core/Math.h"

namespace eng::ui {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    // The same colour as the renderer's vector, and back.
    static constexpr Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

struct Rect {
    Vec2 min{0.f};   // bottom-left
    Vec2 size{0.f};  // width, height (never negative)

    static Rect FromMinMax(const Vec2& a, const Vec2& b) {
        const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo, hi - lo};
    }
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool empty() const { return size.x <= 0 || size.y <= 0; }
    // Edges count as inside, so a point on a shared border hits the top-most element.
    bool Contains(const Vec2& p) const {
        return !empty() && p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    Rect Intersect(const Rect& o) const {
        const Vec2 lo = glm::max(min, o.min), hi = glm::min(max(), o.max());
        if (hi.x <= lo.x || hi.y <= lo.y) return {lo, Vec2{0.f}};
        return {lo, hi - lo};
    }
    bool Overlaps(const Rect& o) const { return !Intersect(o).empty(); }
    // The same rectangle measured from the top edge of a screen of the given height.
    Rect FlippedY(float screenHeight) const { return {{min.x, screenHeight - min.y - size.y}, size}; }
    bool operator==(const Rect&) const = default;
};

}  // namespace eng::ui
