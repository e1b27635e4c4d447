#pragma once
// A small vector rasteriser for the generator: shapes given as signed distances (negative inside,
// in pixels) are filled with one pixel of anti-aliasing, composited over premultiplied RGBA.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/backend/Offscreen.h"

namespace picturegen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
Color Hex(std::uint32_t rgb, float a = 1.f);
Color Mix(const Color& x, const Color& y, float t);

using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Color(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    // Composites a shape over what is there; pixel centres at (x + 0.5, y + 0.5), y down.
    void Fill(const Sdf& shape, const Paint& paint);
    void Fill(const Sdf& shape, const Color& c) {
        Fill(shape, [c](float, float) { return c; });
    }
    // Cuts a shape out (makes it transparent), anti-aliased.
    void Erase(const Sdf& shape);
    // Straight (not premultiplied) RGBA8, top row first.
    eng::gl::Image ToImage() const;

private:
    int w_, h_;
    std::vector<float> px_;  // premultiplied rgba
};

// Distances. Rounded box by centre, half size and corner radius; circle; ring of a width; a
// segment's capsule of a half-thickness; a polygon (any simple polygon, points in order).
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r);
float Circle(float x, float y, float cx, float cy, float r);
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts);
inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

// Deterministic hash noise.
std::uint32_t HashInts(int a, int b, std::uint32_t seed);
float Hash01(int a, int b, std::uint32_t seed);
// Smooth value noise that repeats every `period` lattice cells.
float PeriodicNoise(float x, float y, int period, std::uint32_t seed);

}  // namespace picturegen
