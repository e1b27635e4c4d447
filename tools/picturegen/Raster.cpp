/*
 * Does the drawing arithmetic: distance functions tell how far a point lies from a shape's edge,
 * Canvas turns that into coverage and blends colours, and ToImage converts the result to bytes.
 * Fill and Erase work on one float buffer in the order they are called, so later shapes lie over
 * earlier ones. The buffer stays premultiplied until ToImage divides by alpha. The hash and noise
 * functions stand apart and keep no state.
 */
#include "tools/picturegen/Raster.h"

namespace picturegen {

Color Hex(std::uint32_t rgb, float a) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, a};
}

Color Mix(const Color& x, const Color& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.f) {}

void Canvas::Fill(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The edge itself is half covered: a distance of 0 gives 0.5, -0.5 or less gives 1,
            // and 0.5 or more gives 0, which skips the call to paint.
            const float cover = std::clamp(0.5f - shape(fx, fy), 0.f, 1.f);
            if (cover <= 0) continue;
            const Color c = paint(fx, fy);
            const float a = std::clamp(c.a, 0.f, 1.f) * cover;
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            p[0] = c.r * a + p[0] * (1 - a);
            p[1] = c.g * a + p[1] * (1 - a);
            p[2] = c.b * a + p[2] * (1 - a);
            p[3] = a + p[3] * (1 - a);
        }
}

void Canvas::Erase(const Sdf& shape) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float cover = std::clamp(0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 0.f, 1.f);
            float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
            // Colour is premultiplied, so it has to shrink along with alpha; scaling alpha alone
            // would brighten what is left of an edge.
            for (int i = 0; i < 4; ++i) p[i] *= 1 - cover;
        }
}

eng::gl::Image Canvas::ToImage() const {
    eng::gl::Image img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3];
        for (int k = 0; k < 3; ++k) {
            const float v = a > 1e-6f ? px_[i + k] / a : 0.f;
            img.rgba[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
        }
        img.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
    }
    return img;
}

float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // A radius beyond a half size is cut down to it: half sizes of 5 and 2 with a radius of 9 give
    // round ends of radius 2.
    r = std::min({r, hw, hh});
    const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Ends that coincide give a disc instead of a division by zero.
    const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.f, 1.f) : 0.f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    float d = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        d = std::min(d, Segment(x, y, xi, yi, xj, yj, 0.f));
        // Counts the edges crossed to the right of the point; an odd number means inside. An edge
        // counts only when its ends lie on different sides of y, so the divisor can't be 0.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
}

std::uint32_t HashInts(int a, int b, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(a) * 0x85EBCA77u ^ static_cast<std::uint32_t>(b) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// 24 bits fit a float exactly, so the result stays below 1.
float Hash01(int a, int b, std::uint32_t seed) { return static_cast<float>(HashInts(a, b, seed) >> 8) / 16777216.f; }

float PeriodicNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    // The % operator keeps the sign, so -1 with a period of 4 gives -1; adding the period makes it
    // 3.
    auto wrap = [period](int v) { return ((v % period) + period) % period; };
    auto at = [&](int i, int j) { return Hash01(wrap(i), wrap(j), seed); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace picturegen
