/*
 * Holds the recipes for the interface's sprites and returns them as a list whose entries pair a
 * name with a function that draws the picture on demand. Icon functions draw in a unit square
 * through Pen, which turns unit coordinates into pixels, while Badge and Glyph choose where that
 * square falls. Button, Panel, Track and Knob build whole pieces from layered shapes. Shapes cover
 * each other in the order of the calls, so shadows and borders come first and details last.
 */
#include <cmath>

#include "tools/picturegen/Pictures.h"
#include "tools/picturegen/Raster.h"

namespace picturegen {
namespace {

constexpr float kPi = 3.14159265f;

// The interface's colours.
const Color kAccent = Hex(0xF29B38), kAccentDeep = Hex(0xD9731C);
// Filled by calls to Hex while the program starts, so Sprites and its recipes mustn't be run from
// another file's static initialiser, where these could still be unset.
const Color kSlate = Hex(0x3A4558), kSlateDeep = Hex(0x2A3242), kPale = Hex(0xE9EDF3), kPaleDeep = Hex(0xC9D1DD);
const Color kInk = Hex(0x27303F), kWhite = Hex(0xFFFFFF), kGreen = Hex(0x3FAF5A), kRed = Hex(0xD9483B);

// The gradient runs over the whole picture's height, not the shape's, so an inset face starts
// slightly past `top`. With a height of 100, y = 25 lies a quarter of the way to `bottom`.
Paint Vertical(Color top, Color bottom, float height) {
    return [=](float, float y) { return Mix(top, bottom, std::clamp(y / height, 0.f, 1.f)); };
}

// A rounded button face: a soft drop edge below, a gradient face, a light rim on top.
eng::gl::Image Button(int w, int h, float radius, Color top, Color bottom, Color rim) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // On a button 160 high the shadow spans 4 to 159 and the face 1.5 to 156.5, so 2.5 pixels of
    // shadow show below and none above. The face has to be filled second to cover the rest.
    c.Fill([=](float x, float y) { return RoundBox(x, y, fw / 2, fh / 2 + 1.5f, fw / 2 - 1, fh / 2 - 2.5f, radius); }, Hex(0x000000, 0.28f));
    c.Fill([=](float x, float y) { return RoundBox(x, y, fw / 2, fh / 2 - 1, fw / 2 - 1, fh / 2 - 2.5f, radius); }, Vertical(top, bottom, fh));
    c.Fill([=](float x, float y) {
        const float outer = RoundBox(x, y, fw / 2, fh / 2 - 1, fw / 2 - 1, fh / 2 - 2.5f, radius);
        // `outer` is 0 on the edge and falls inwards. The max keeps a band 2 pixels deep: at -1 it
        // gives -1, inside; at -3 it gives 1, outside. Adding 1000 in the lower half puts the
        // points there far outside, so the band ends at mid-height.
        return std::max(outer, -(outer + 2.f)) + (y > fh * 0.5f ? 1e3f : 0.f);
    }, rim);
    return c.ToImage();
}

eng::gl::Image Panel(int w, int h, float radius, Color top, Color bottom, Color border) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The border is a full shape under the face, which is 3 pixels smaller on each side with a
    // radius 3 smaller, so the strip stays even round the corners. A translucent face lets the
    // border through: alpha 0.94 over 0.9 ends at 0.94 + 0.9 x 0.06 = 0.994.
    c.Fill([=](float x, float y) { return RoundBox(x, y, fw / 2, fh / 2, fw / 2 - 1, fh / 2 - 1, radius); }, border);
    c.Fill([=](float x, float y) { return RoundBox(x, y, fw / 2, fh / 2, fw / 2 - 4, fh / 2 - 4, radius - 3); }, Vertical(top, bottom, fh));
    return c.ToImage();
}

// A round badge holding an icon drawn in a unit square (0..1), scaled to the badge.
using Icon = std::function<void(Canvas&, float s, float ox, float oy, Color ink)>;
// On a 48 pixel badge the disc has a radius of 22.1 and the icon's square is 30.7 wide, starting
// at 8.6. The square's corners lie 0.64 x 0.707 = 0.45 of the size from the centre, inside the
// disc's 0.46, so an icon that keeps to 0..1 doesn't spill over.
eng::gl::Image Badge(int size, Color fill, Color ink, const Icon& icon) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Fill([=](float x, float y) { return Circle(x, y, s / 2, s / 2 + s * 0.02f, s * 0.47f); }, Hex(0x000000, 0.25f));
    c.Fill([=](float x, float y) { return Circle(x, y, s / 2, s / 2, s * 0.46f); }, fill);
    icon(c, s * 0.64f, s * 0.18f, s * 0.18f, ink);
    return c.ToImage();
}
// Takes the same icons as Badge but puts them on a transparent ground, with a margin of 5% on each
// side.
eng::gl::Image Glyph(int size, Color ink, const Icon& icon) {
    Canvas c(size, size);
    icon(c, static_cast<float>(size) * 0.9f, static_cast<float>(size) * 0.05f, static_cast<float>(size) * 0.05f, ink);
    return c.ToImage();
}

// Strokes and shapes in an icon's unit square.
struct Pen {
    // Borrowed, so a Pen must not outlive its canvas; the icons make one for the length of a call.
    // The lambdas below copy pixel values and don't hold on to the Pen.
    Canvas& c;
    float s, ox, oy;
    float X(float u) const { return ox + u * s; }
    float Y(float v) const { return oy + v * s; }
    void Line(float ax, float ay, float bx, float by, float width, Color col) const {
        // `width` is the whole stroke, halved for Segment, whose round ends reach half a width
        // past both points. At a scale of 100, a line of width 0.16 from 0.2 to 0.8 covers 12 to
        // 88.
        const float x0 = X(ax), y0 = Y(ay), x1 = X(bx), y1 = Y(by), hw = width * s / 2;
        c.Fill([=](float x, float y) { return Segment(x, y, x0, y0, x1, y1, hw); }, col);
    }
    void Ring(float cx, float cy, float r, float width, Color col) const {
        const float x0 = X(cx), y0 = Y(cy), rr = r * s, hw = width * s / 2;
        // The absolute value makes the distance grow on both sides of the circle line, so the
        // stroke is centred on r. With r 0.22 and width 0.09 it covers 0.175 to 0.265.
        c.Fill([=](float x, float y) { return std::fabs(Circle(x, y, x0, y0, rr)) - hw; }, col);
    }
    void Disc(float cx, float cy, float r, Color col) const {
        const float x0 = X(cx), y0 = Y(cy), rr = r * s;
        c.Fill([=](float x, float y) { return Circle(x, y, x0, y0, rr); }, col);
    }
    void Rect(float cx, float cy, float hw, float hh, float r, Color col) const {
        // hw and hh are half sizes, unlike the full widths that Line and Ring take.
        const float x0 = X(cx), y0 = Y(cy), w = hw * s, h = hh * s, rr = r * s;
        c.Fill([=](float x, float y) { return RoundBox(x, y, x0, y0, w, h, rr); }, col);
    }
    void Poly(std::vector<std::pair<float, float>> pts, Color col) const {
        // `pts` is this function's own copy, so scaling it in place leaves the caller's points
        // alone.
        for (auto& [u, v] : pts) u = X(u), v = Y(v);
        c.Fill([pts](float x, float y) { return Polygon(x, y, pts); }, col);
    }
};

// Gender symbols: a ring with arrows (towards the top right) and crosses (below).
void Arrow(const Pen& p, float cx, float cy, float r, float deg, Color ink) {
    // Angles run anticlockwise from the right while y grows downwards, hence the minus. At 45
    // degrees from (0.42, 0.58) with r 0.22, the shaft runs from about (0.58, 0.42) to (0.79,
    // 0.21), up and to the right.
    const float a = deg * kPi / 180.f, dx = std::cos(a), dy = -std::sin(a);
    const float sx = cx + dx * r, sy = cy + dy * r, ex = cx + dx * (r + 0.3f), ey = cy + dy * (r + 0.3f);
    p.Line(sx, sy, ex, ey, 0.09f, ink);
    for (float side : {-1.f, 1.f}) {
        // Adding pi points back along the shaft; 0.7 radians, about 40 degrees, to either side
        // gives the two barbs of the head.
        const float b = a + kPi + side * 0.7f;
        p.Line(ex, ey, ex + std::cos(b) * 0.16f, ey - std::sin(b) * 0.16f, 0.09f, ink);
    }
}
void Cross(const Pen& p, float cx, float cy, float r, Color ink) {
    // Starts on the ring's centre line so that the strokes join. In the female symbol the stem
    // runs from 0.58 down to 0.88 and the bar sits at 0.75.
    p.Line(cx, cy + r, cx, cy + r + 0.3f, 0.09f, ink);
    p.Line(cx - 0.12f, cy + r + 0.17f, cx + 0.12f, cy + r + 0.17f, 0.09f, ink);
}
Icon Male() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Ring(0.42f, 0.58f, 0.22f, 0.09f, ink);
        Arrow(p, 0.42f, 0.58f, 0.22f, 45, ink);
    };
}
Icon Female() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Ring(0.5f, 0.36f, 0.22f, 0.09f, ink);
        Cross(p, 0.5f, 0.36f, 0.22f, ink);
    };
}
Icon Unisex() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Ring(0.45f, 0.45f, 0.2f, 0.09f, ink);
        Arrow(p, 0.45f, 0.45f, 0.2f, 45, ink);
        Cross(p, 0.45f, 0.45f, 0.2f, ink);
    };
}
Icon Trans() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Ring(0.5f, 0.48f, 0.18f, 0.09f, ink);
        Arrow(p, 0.5f, 0.48f, 0.18f, 45, ink);
        Arrow(p, 0.5f, 0.48f, 0.18f, 135, ink);
        Cross(p, 0.5f, 0.48f, 0.18f, ink);
    };
}
Icon Rainbow() {
    return [](Canvas& c, float s, float ox, float oy, Color) {
        const std::uint32_t bands[] = {0xE8423A, 0xF39A2B, 0xF2D33B, 0x45A84E, 0x3D6FC4, 0x7E4CA8};
        // The bands lie 0.06 apart but are 0.065 wide, so neighbours overlap slightly and no
        // background shows between them.
        const float cx = ox + 0.5f * s, cy = oy + 0.72f * s, hw = 0.0325f * s;
        for (int i = 0; i < 6; ++i) {
            const float r = (0.46f - 0.06f * static_cast<float>(i)) * s;
            // The max with y - cy keeps the part above the centre line and so cuts the ring to an
            // arch. The first colour gets the largest radius, 0.46, and the last 0.16.
            c.Fill([=](float x, float y) { return std::max(std::fabs(Circle(x, y, cx, cy, r)) - hw, y - cy); }, Hex(bands[i]));
        }
    };
}

// Rack kinds and display kinds.
void Hanger(const Pen& p, float cx, float top, float w, Color ink) {
    // `w` is half the span. The hook's ring reaches down to top + 0.1, where both shoulders start,
    // and the bar lies at top + 0.3.
    p.Ring(cx, top + 0.05f, 0.05f, 0.05f, ink);
    p.Line(cx, top + 0.1f, cx - w, top + 0.3f, 0.06f, ink);
    p.Line(cx, top + 0.1f, cx + w, top + 0.3f, 0.06f, ink);
    p.Line(cx - w, top + 0.3f, cx + w, top + 0.3f, 0.06f, ink);
}
void Tee(const Pen& p, float cx, float cy, float w, Color ink) {
    // The points go round the outline once, as Polygon needs. For w = 0.42 the sleeves reach 0.29
    // to either side of cx, which in RackClothes keeps the tee clear of the posts at 0.15 and
    // 0.85.
    p.Poly({{cx - w * 0.5f, cy - w * 0.5f}, {cx - w * 0.15f, cy - w * 0.6f}, {cx + w * 0.15f, cy - w * 0.6f}, {cx + w * 0.5f, cy - w * 0.5f},
            {cx + w * 0.7f, cy - w * 0.2f}, {cx + w * 0.4f, cy - w * 0.1f}, {cx + w * 0.4f, cy + w * 0.6f}, {cx - w * 0.4f, cy + w * 0.6f},
            {cx - w * 0.4f, cy - w * 0.1f}, {cx - w * 0.7f, cy - w * 0.2f}},
           ink);
}
void ShoeShape(const Pen& p, float cx, float cy, float w, Color ink) {
    p.Poly({{cx - w * 0.5f, cy - w * 0.35f}, {cx - w * 0.15f, cy - w * 0.35f}, {cx, cy - w * 0.05f}, {cx + w * 0.45f, cy + w * 0.05f},
            {cx + w * 0.55f, cy + w * 0.2f}, {cx + w * 0.55f, cy + w * 0.3f}, {cx - w * 0.5f, cy + w * 0.3f}},
           ink);
}
void Glasses(const Pen& p, float cy, Color ink) {
    p.Ring(0.3f, cy, 0.15f, 0.08f, ink);
    p.Ring(0.7f, cy, 0.15f, 0.08f, ink);
    // The ends lie within the rings' strokes, so the bridge meets both lenses without a gap.
    p.Line(0.43f, cy - 0.03f, 0.57f, cy - 0.03f, 0.07f, ink);
}
void Cap(const Pen& p, float cy, Color ink) {
    p.Poly({{0.2f, cy}, {0.25f, cy - 0.2f}, {0.4f, cy - 0.3f}, {0.6f, cy - 0.3f}, {0.72f, cy - 0.18f}, {0.75f, cy}}, ink);
    p.Rect(0.72f, cy + 0.02f, 0.2f, 0.04f, 0.04f, ink);
}
void Bag(const Pen& p, float cx, float cy, float w, Color ink) {
    p.Rect(cx, cy + w * 0.15f, w * 0.5f, w * 0.38f, w * 0.08f, ink);
    // The ring's lower half falls on the body, which has the same ink, so the upper arc alone
    // reads as a handle. The stroke of 0.07 doesn't scale with w.
    p.Ring(cx, cy - w * 0.25f, w * 0.22f, 0.07f, ink);
}
void Bottle(const Pen& p, float cx, float cy, float w, Color ink) {
    p.Rect(cx, cy + w * 0.2f, w * 0.32f, w * 0.4f, w * 0.1f, ink);
    p.Rect(cx, cy - w * 0.35f, w * 0.14f, w * 0.14f, w * 0.03f, ink);
}
void Buckle(const Pen& p, Color ink) {
    p.Rect(0.5f, 0.5f, 0.46f, 0.1f, 0.04f, ink);
    // The window is cut before the frame is drawn, because the frame's strokes lie partly in the
    // cut area and a later Erase would wipe them. Erase clears the badge underneath as well, so
    // the opening is transparent. The call bypasses Pen's shape functions and has to scale its
    // half sizes to pixels itself.
    p.c.Erase([&](float x, float y) { return RoundBox(x, y, p.X(0.5f), p.Y(0.5f), 0.17f * p.s, 0.2f * p.s, 0.05f * p.s); });
    p.Line(0.36f, 0.32f, 0.64f, 0.32f, 0.07f, ink);
    p.Line(0.36f, 0.68f, 0.64f, 0.68f, 0.07f, ink);
    p.Line(0.36f, 0.32f, 0.36f, 0.68f, 0.07f, ink);
    p.Line(0.64f, 0.32f, 0.64f, 0.68f, 0.07f, ink);
    p.Line(0.45f, 0.5f, 0.7f, 0.5f, 0.06f, ink);
}
void Folded(const Pen& p, float cy, Color ink) {
    // Stacks upwards from cy: bars 0.13 thick at steps of 0.16, which leaves gaps of 0.03. With cy
    // at 0.75 they lie at 0.75, 0.59 and 0.43.
    for (int i = 0; i < 3; ++i) p.Rect(0.5f, cy - 0.16f * static_cast<float>(i), 0.34f, 0.065f, 0.03f, ink);
}
void Crate(const Pen& p, float cx, float cy, float w, Color ink) {
    p.Rect(cx, cy, w, w * 0.8f, 0.03f, ink);
    // The cuts mark a seam across the crate and an upright slit from its top down to that seam.
    // Being cuts, they need no second colour. `w` is half the crate's width.
    p.c.Erase([&](float x, float y) { return Segment(x, y, p.X(cx - w * 0.6f), p.Y(cy - w * 0.3f), p.X(cx + w * 0.6f), p.Y(cy - w * 0.3f), 0.02f * p.s); });
    p.c.Erase([&](float x, float y) { return Segment(x, y, p.X(cx), p.Y(cy - w * 0.8f), p.X(cx), p.Y(cy - w * 0.3f), 0.02f * p.s); });
}

Icon RackClothes() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Line(0.1f, 0.15f, 0.9f, 0.15f, 0.08f, ink);
        p.Line(0.15f, 0.15f, 0.15f, 0.95f, 0.07f, ink);
        p.Line(0.85f, 0.15f, 0.85f, 0.95f, 0.07f, ink);
        Tee(p, 0.5f, 0.55f, 0.42f, ink);
    };
}
Icon RackPurse() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        Bag(p, 0.36f, 0.55f, 0.5f, ink);
        Bottle(p, 0.78f, 0.6f, 0.36f, ink);
    };
}
Icon RackGlasses() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        Cap(p, 0.42f, ink);
        Glasses(p, 0.76f, ink);
    };
}
Icon RackBelts() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) { Buckle(Pen{c, s, ox, oy}, ink); };
}
Icon RackShoes() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) { ShoeShape(Pen{c, s, ox, oy}, 0.5f, 0.55f, 0.85f, ink); };
}
Icon DisplayFolded() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) { Folded(Pen{c, s, ox, oy}, 0.75f, ink); };
}
Icon DisplayRailed() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        // The hanger's bar lies at 0.4 and the tee begins at 0.7 - 0.6 x 0.36 = 0.48, so the two
        // stay apart although they share one ink.
        Hanger(p, 0.5f, 0.1f, 0.36f, ink);
        Tee(p, 0.5f, 0.7f, 0.36f, ink);
    };
}
Icon DisplayFoldedRailed() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        Hanger(p, 0.3f, 0.05f, 0.22f, ink);
        Tee(p, 0.3f, 0.55f, 0.26f, ink);
        // The stack's left edge at 0.54 clears the tee's sleeve, which ends at 0.48.
        for (int i = 0; i < 3; ++i) p.Rect(0.74f, 0.85f - 0.13f * static_cast<float>(i), 0.2f, 0.05f, 0.02f, ink);
    };
}
Icon DisplayBoxes() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        Crate(p, 0.3f, 0.72f, 0.22f, ink);
        Crate(p, 0.72f, 0.72f, 0.22f, ink);
        Crate(p, 0.51f, 0.32f, 0.22f, ink);
    };
}

// A floor plan: the store's room and n added rooms beside it, the newest one with a plus.
Icon Expansion(int n) {
    return [n](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        // n + 1 rooms share a width of 0.8: 0.4 each for n = 1, 0.2 each for n = 3.
        const float w = 0.8f / static_cast<float>(n + 1);
        for (int i = 0; i <= n; ++i) {
            const float cx = 0.1f + w * (static_cast<float>(i) + 0.5f);
            // This box is the wall and the next one the floor, 0.04 smaller all round; the 0.02
            // taken off leaves gaps of 0.04 between rooms. At n = 3 the floor's half width is down
            // to 0.04, and from n = 6 it would be negative, so a longer plan needs other margins.
            p.Rect(cx, 0.55f, w * 0.5f - 0.02f, 0.25f, 0.03f, ink);
            p.Rect(cx, 0.55f, w * 0.5f - 0.06f, 0.21f, 0.02f, i == n ? kGreen : kSlate);
        }
        const float cx = 0.1f + w * (static_cast<float>(n) + 0.5f);
        p.Line(cx, 0.45f, cx, 0.65f, 0.05f, ink);
        p.Line(cx - 0.1f, 0.55f, cx + 0.1f, 0.55f, 0.05f, ink);
    };
}

// Interface symbols.
Icon Plus() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Line(0.5f, 0.2f, 0.5f, 0.8f, 0.16f, ink);
        p.Line(0.2f, 0.5f, 0.8f, 0.5f, 0.16f, ink);
    };
}
Icon Minus() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) { Pen{c, s, ox, oy}.Line(0.2f, 0.5f, 0.8f, 0.5f, 0.16f, ink); };
}
Icon CloseX() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Line(0.25f, 0.25f, 0.75f, 0.75f, 0.14f, ink);
        p.Line(0.75f, 0.25f, 0.25f, 0.75f, 0.14f, ink);
    };
}
Icon Tick() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Line(0.2f, 0.52f, 0.42f, 0.74f, 0.15f, ink);
        // Starts where the short stroke ends; the round ends overlap there and form a smooth
        // corner.
        p.Line(0.42f, 0.74f, 0.82f, 0.28f, 0.15f, ink);
    };
}
Icon Lock() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Ring(0.5f, 0.36f, 0.2f, 0.1f, ink);
        
        // Straight legs lead from the ring's middle down into the body. The body has the same ink
        // and swallows their ends and the bottom of the ring.
        p.Line(0.3f, 0.36f, 0.3f, 0.55f, 0.1f, ink);
        p.Line(0.7f, 0.36f, 0.7f, 0.55f, 0.1f, ink);
        p.Rect(0.5f, 0.7f, 0.32f, 0.22f, 0.06f, ink);
        // Comes after the body, since a hole cut earlier would be filled again. It goes through
        // the badge too.
        c.Erase([&](float x, float y) { return Circle(x, y, p.X(0.5f), p.Y(0.67f), 0.06f * s); });
    };
}
// A glass jar with a lid; the full one holds a pile of notes and coins.
Icon Jar(bool full) {
    return [full](Canvas& c, float s, float ox, float oy, Color) {
        Pen p{c, s, ox, oy};
        const Color glass = Hex(0xCFE6F2, 0.55f), rim = Hex(0xEAF6FC, 0.95f), lid = Hex(0x8A6A44);
        // The glass is laid first and the contents over it, so the notes keep their full colour
        // and the glass shows around them. The jar's colours are its own; the ink it is handed is
        // ignored.
        p.Rect(0.5f, 0.58f, 0.3f, 0.36f, 0.1f, glass);
        if (full) {
            p.Rect(0.5f, 0.62f, 0.26f, 0.3f, 0.08f, kGreen);
            for (float x : {0.36f, 0.5f, 0.64f}) p.Disc(x, 0.4f, 0.07f, Hex(0xF2C94C));
        } else {
            p.Rect(0.5f, 0.84f, 0.26f, 0.08f, 0.06f, kGreen);
            p.Disc(0.42f, 0.75f, 0.06f, Hex(0xF2C94C));
        }
        p.Line(0.27f, 0.3f, 0.27f, 0.86f, 0.03f, rim);
        p.Rect(0.5f, 0.16f, 0.24f, 0.07f, 0.03f, lid);
    };
}
Icon Bolt(Color fill) {
    return [fill](Canvas& c, float s, float ox, float oy, Color) {
        // Polygon copes with the inward corners at (0.46, 0.56) and (0.54, 0.4). The colour is
        // given to Bolt itself because the ink is ignored.
        Pen{c, s, ox, oy}.Poly({{0.58f, 0.02f}, {0.18f, 0.56f}, {0.46f, 0.56f}, {0.38f, 0.98f}, {0.82f, 0.4f}, {0.54f, 0.4f}}, fill);
    };
}
Icon Play() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Rect(0.5f, 0.5f, 0.42f, 0.3f, 0.08f, ink);
        // Slate whatever the ink, so the card needs a light one to show it; the ad button passes
        // white.
        p.Poly({{0.42f, 0.34f}, {0.66f, 0.5f}, {0.42f, 0.66f}}, Hex(0x3A4558));
    };
}
Icon Hand() {
    return [](Canvas& c, float s, float ox, float oy, Color) {
        Pen p{c, s, ox, oy};
        const Color skin = Hex(0xF6D2A8), line = Hex(0x7A4A2A);
        // Draws the three parts enlarged by `grow`, corner radius included. The whole hand goes
        // down in brown first and then in skin colour at its true size, which leaves an outline
        // 0.04 wide round the joined shape. Done part by part, the brown of one would cross the
        // skin of another.
        auto hand = [&](Color col, float grow) {
            p.Rect(0.4f, 0.22f, 0.075f + grow, 0.2f + grow, 0.075f + grow, col);     // the pointing finger
            p.Rect(0.52f, 0.68f, 0.26f + grow, 0.22f + grow, 0.12f + grow, col);     // palm and folded fingers
            p.Rect(0.26f, 0.6f, 0.08f + grow, 0.14f + grow, 0.08f + grow, col);      // thumb
        };
        hand(line, 0.04f);
        hand(skin, 0.f);
        for (float x : {0.55f, 0.68f}) p.Line(x, 0.52f, x, 0.62f, 0.03f, line);
    };
}
Icon Note() {
    return [](Canvas& c, float s, float ox, float oy, Color) {
        Pen p{c, s, ox, oy};
        p.Rect(0.5f, 0.5f, 0.48f, 0.28f, 0.05f, Hex(0x2E8A4A));
        p.Rect(0.5f, 0.5f, 0.42f, 0.22f, 0.03f, Hex(0x5DBE77));
        p.Disc(0.5f, 0.5f, 0.15f, Hex(0x2E8A4A));
        p.Line(0.5f, 0.4f, 0.5f, 0.6f, 0.05f, Hex(0xE6F6EA));
        for (float x : {0.16f, 0.84f}) p.Disc(x, 0.5f, 0.04f, Hex(0x2E8A4A));
    };
}

// A pair of footprints, the queue's floor sign, at (cx, cy) and size w.
void Feet(const Pen& p, float cx, float cy, float w, Color ink) {
    for (float side : {-1.f, 1.f}) {
        // The left foot is raised and the right one lowered by 0.08w, so they stand 0.16w apart as
        // if in step.
        const float x = cx + side * w * 0.22f, y = cy + (side < 0 ? -w * 0.08f : w * 0.08f);
        p.Rect(x, y + w * 0.1f, w * 0.13f, w * 0.26f, w * 0.13f, ink);   // the sole
        p.Disc(x, y - w * 0.3f, w * 0.1f, ink);                           // the toes
    }
}
Icon FeetSign() {
    return [](Canvas& c, float s, float ox, float oy, Color ink) { Feet(Pen{c, s, ox, oy}, 0.5f, 0.5f, 0.9f, ink); };
}
// The checkout counter with its till at the top and the queue's footprints leading down to it,
// the n newest places green.
Icon CounterQueue(int n) {
    return [n](Canvas& c, float s, float ox, float oy, Color ink) {
        Pen p{c, s, ox, oy};
        p.Rect(0.5f, 0.16f, 0.4f, 0.1f, 0.03f, ink);            // the counter
        p.Rect(0.34f, 0.05f, 0.1f, 0.06f, 0.02f, kAccentDeep);  // the till
        // With n = 2 there are 4 places at y 0.44, 0.59, 0.73 and 0.88, left and right in turn,
        // and the last two are green. The 2 places present without an update keep places - 1 above
        // 0, so the division for t holds even at n = 0.
        const int places = 2 + n;
        for (int i = 0; i < places; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(places - 1);
            const float x = 0.5f + (i % 2 ? 0.14f : -0.14f), y = 0.44f + t * 0.44f;
            Feet(p, x, y, 0.3f, i >= places - n ? kGreen : ink);
        }
    };
}

// Slider and scrollbar parts, stretched along their length.
eng::gl::Image Track(int w, int h, Color top, Color bottom, Color rim) {
    Canvas c(w, h);
    // The shorter side sets the radius, so the ends are half circles whichever way the bar runs.
    // At 64 x 28 it is 13, and the face, 2 pixels smaller all round, gets 11.
    const float fw = static_cast<float>(w), fh = static_cast<float>(h), r = std::min(fw, fh) / 2 - 1;
    c.Fill([=](float x, float y) { return RoundBox(x, y, fw / 2, fh / 2, fw / 2 - 1, fh / 2 - 1, r); }, rim);
    // A translucent face adds to the rim under it: the scrollbar's alpha of 0.35 over 0.2 comes
    // out at 0.35 + 0.2 x 0.65 = 0.48.
    c.Fill([=](float x, float y) { return RoundBox(x, y, fw / 2, fh / 2, fw / 2 - 3, fh / 2 - 3, r - 2); }, Vertical(top, bottom, fh));
    return c.ToImage();
}
eng::gl::Image Knob(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.Fill([=](float x, float y) { return Circle(x, y, s / 2, s / 2 + s * 0.03f, s * 0.46f); }, Hex(0x000000, 0.3f));
    c.Fill([=](float x, float y) { return Circle(x, y, s / 2, s / 2, s * 0.44f); }, kAccentDeep);
    // Covers the middle of the orange disc and leaves a ring 0.1 of the size wide, 6.4 pixels at a
    // size of 64.
    c.Fill([=](float x, float y) { return Circle(x, y, s / 2, s / 2, s * 0.34f); }, Vertical(kWhite, kPale, s));
    return c.ToImage();
}

}  // namespace

std::vector<Picture> Sprites() {
    std::vector<Picture> out;
    // `draw` is stored here and not run. Leaving out the last argument gives a picture without
    // borders, which then has no entry in slices.json.
    auto add = [&](std::string name, std::string shows, std::function<eng::gl::Image()> draw, std::optional<std::array<int, 4>> sliced = {}) {
        out.push_back({std::move(name), std::move(shows), std::move(draw), sliced});
    };
    // Side tabs (110x80) and page buttons (170x50), lit up when selected.
    for (const char* tab : {"store", "licenses", "services"}) {
        // The corner ends at 1 + 28 = 29 pixels, inside the border of 32, so stretching leaves the
        // rounding alone; a larger radius needs a larger border. The lambda captures nothing, so
        // the three selected tabs look alike and differ in name and text.
        add(std::string("store/tab-") + tab + "-on", std::string("the ") + tab + " tab, selected: a glowing orange rounded button",
            [] { return Button(220, 160, 28, Hex(0xFFB45A), kAccentDeep, Hex(0xFFFFFF, 0.45f)); }, std::array<int, 4>{32, 32, 32, 32});
        add(std::string("store/tab-") + tab + "-off", std::string("the ") + tab + " tab, not selected: a dark slate rounded button",
            [] { return Button(220, 160, 28, Hex(0x4A5770), kSlateDeep, Hex(0xFFFFFF, 0.12f)); }, std::array<int, 4>{32, 32, 32, 32});
    }
    for (const char* page : {"products", "furniture", "decor"}) {
        add(std::string("store/page-") + page + "-on", std::string("the ") + page + " page button, selected: orange, rounded",
            [] { return Button(340, 100, 24, Hex(0xFFB45A), kAccentDeep, Hex(0xFFFFFF, 0.45f)); }, std::array<int, 4>{28, 28, 28, 28});
        add(std::string("store/page-") + page + "-off", std::string("the ") + page + " page button, not selected: pale grey-blue, rounded",
            [] { return Button(340, 100, 24, kPale, kPaleDeep, Hex(0xFFFFFF, 0.6f)); }, std::array<int, 4>{28, 28, 28, 28});
    }
    // The catalogue card's target group (24x24): a coloured badge with a white symbol.
    add("store/icon-male", "the male symbol, white on a blue badge", [] { return Badge(48, Hex(0x3D7BD9), kWhite, Male()); });
    add("store/icon-female", "the female symbol, white on a pink badge", [] { return Badge(48, Hex(0xE0588F), kWhite, Female()); });
    add("store/icon-unisex", "the joined male and female symbol, white on a purple badge", [] { return Badge(48, Hex(0x8A5CC7), kWhite, Unisex()); });
    add("store/icon-trans", "the transgender symbol, white on a teal badge", [] { return Badge(48, Hex(0x39A6B8), kWhite, Trans()); });
    add("store/icon-lgbtq", "a rainbow arc on a white badge", [] { return Badge(48, kWhite, kWhite, Rainbow()); });
    // The rack a product needs (36x36), dark symbols on a white badge.
    add("store/rack-clothes", "rack kind clothes: a clothes rail with a tee", [] { return Badge(72, kWhite, kInk, RackClothes()); });
    add("store/rack-purse-perfume", "rack kind purses and perfume: a handbag and a bottle", [] { return Badge(72, kWhite, kInk, RackPurse()); });
    add("store/rack-glasses-caps", "rack kind caps and glasses: a cap over sunglasses", [] { return Badge(72, kWhite, kInk, RackGlasses()); });
    add("store/rack-belts", "rack kind belts: a belt buckle", [] { return Badge(72, kWhite, kInk, RackBelts()); });
    add("store/rack-shoes", "rack kind shoes: a shoe", [] { return Badge(72, kWhite, kInk, RackShoes()); });
    // What a furniture piece displays (36x36), white symbols on an orange badge.
    add("store/display-folded-clothes", "displays folded clothes: a stack of three", [] { return Badge(72, kAccent, kWhite, DisplayFolded()); });
    add("store/display-railed-clothes", "displays clothes on hangers: a tee on a hanger", [] { return Badge(72, kAccent, kWhite, DisplayRailed()); });
    add("store/display-folded-railed-clothes", "displays both: a hung tee beside a folded stack", [] { return Badge(72, kAccent, kWhite, DisplayFoldedRailed()); });
    // The same icon serves as a rack kind above in dark ink on white, so a change to it alters
    // both pictures.
    add("store/display-caps-glasses", "displays caps and glasses", [] { return Badge(72, kAccent, kWhite, RackGlasses()); });
    add("store/display-shoes", "displays shoes", [] { return Badge(72, kAccent, kWhite, RackShoes()); });
    add("store/display-purse-perfume", "displays purses and perfume", [] { return Badge(72, kAccent, kWhite, RackPurse()); });
    add("store/display-belts", "displays belts", [] { return Badge(72, kAccent, kWhite, RackBelts()); });
    // The expansion cards' pictures (and the expansion pop-up's), one more room each.
    for (int n = 1; n <= 3; ++n)
        add("store/expansion-" + std::to_string(n), "store expansion " + std::to_string(n) + ": a floor plan with " +
                std::to_string(n) + " added room(s), the newest green with a plus", [n] { return Badge(72, kPale, kWhite, Expansion(n)); });
    // The small store's: the same plan on a teal badge.
    for (int n = 1; n <= 3; ++n)
        add("store/small-expansion-" + std::to_string(n), "small store expansion " + std::to_string(n) +
                ": the floor plan with " + std::to_string(n) + " added room(s), on a teal badge", [n] { return Badge(72, Hex(0xCFEDEA), kWhite, Expansion(n)); });
    // `n` is captured by value because the lambda runs after the loop has ended, when a reference
    // would dangle. The plan is the same Expansion the store's cards use, so the badge colour is
    // what tells them apart.
    for (int n = 1; n <= 2; ++n)
        add("store/storage-expansion-" + std::to_string(n), "storage expansion " + std::to_string(n) +
                ": the floor plan of the storage room with " + std::to_string(n) + " added room(s), on an orange badge", [n] { return Badge(72, kAccent, kWhite, Expansion(n)); });
    add("store/display-storage-boxes", "stores boxes: three stacked crates", [] { return Badge(72, kAccent, kWhite, DisplayBoxes()); });
    // The delivery panel (buttons 130x44, the hand 40x40, the banner 260x44).
    add("energy_button", "the pay-with-energy button: a green rounded button with a yellow bolt at its left", [] {
        eng::gl::Image face = Button(260, 88, 22, Hex(0x55C26E), Hex(0x2F8A47), Hex(0xFFFFFF, 0.4f));
        Canvas bolt(260, 88);
        // Calls the icon directly, without Badge: a 60 pixel square at (14, 14), centred in the
        // height as 14 + 60 + 14 = 88. The bolt ends near x = 63, inside the left border of 90, so
        // it isn't stretched with the middle.
        Bolt(Hex(0xFFD84A))(bolt, 60, 14, 14, kWhite);
        const eng::gl::Image b = bolt.ToImage();
        for (std::size_t i = 0; i < face.rgba.size(); i += 4) {
            const float a = b.rgba[i + 3] / 255.f;
            // Both images hold straight colour, so this is a plain mix by the bolt's alpha: at a =
            // 0.5, a face of 100 and a bolt of 200 give 150. The face's alpha is left as it was,
            // which works because the bolt lies wholly on the opaque face.
            for (int k = 0; k < 3; ++k) face.rgba[i + k] = static_cast<std::uint8_t>(std::lround(face.rgba[i + k] * (1 - a) + b.rgba[i + k] * a));
        }
        return face;
    }, std::array<int, 4>{90, 22, 22, 22});
    add("rewarded_ad_button", "the watch-an-ad button: a blue rounded button with a play symbol", [] {
        eng::gl::Image face = Button(260, 88, 22, Hex(0x5A9BE6), Hex(0x2F66B8), Hex(0xFFFFFF, 0.4f));
        Canvas icon(260, 88);
        // The square starts at 100, so its middle is 100 + 30 = 130, half of 260. With the symbol
        // in the centre, the picture is given no nine-slice borders.
        Play()(icon, 60, 100, 14, kWhite);
        const eng::gl::Image b = icon.ToImage();
        for (std::size_t i = 0; i < face.rgba.size(); i += 4) {
            const float a = b.rgba[i + 3] / 255.f;
            for (int k = 0; k < 3; ++k) face.rgba[i + k] = static_cast<std::uint8_t>(std::lround(face.rgba[i + k] * (1 - a) + b.rgba[i + k] * a));
        }
        return face;
    });
    // Hand brings its own colours, so the white passed here has no effect; the same holds for the
    // note, the bolt and the jars below.
    add("pointing_hand", "a hand pointing up, outlined in brown", [] { return Glyph(80, kWhite, Hand()); });
    add("instant_delivery", "the delivered-at-once banner: a green rounded strip", [] {
        return Button(520, 88, 30, Hex(0x55C26E), Hex(0x2F8A47), Hex(0xFFFFFF, 0.4f));
    }, std::array<int, 4>{36, 36, 36, 36});
    // The cashiers' portraits for their panels: the template's symbol on its shirt colour, the
    // rewarded (faster) cashier's on its purple.
    add("cashiers/CashierF1", "cashier F1: the female symbol, white on a teal badge", [] { return Badge(140, Hex(0x167A68), kWhite, Female()); });
    add("cashiers/CashierM1", "cashier M1: the male symbol, white on a teal badge", [] { return Badge(140, Hex(0x167A68), kWhite, Male()); });
    add("cashiers/CashierF1_rewarded", "the rewarded cashier F1: the female symbol, white on a purple badge", [] { return Badge(140, Hex(0x7A3FB8), kWhite, Female()); });
    add("cashiers/CashierM1_rewarded", "the rewarded cashier M1: the male symbol, white on a purple badge", [] { return Badge(140, Hex(0x7A3FB8), kWhite, Male()); });
    // Shared interface pieces.
    add("ui/panel", "a rounded panel: dark navy, a thin light border", [] { return Panel(128, 128, 28, Hex(0x1C2433, 0.94f), Hex(0x141A26, 0.94f), Hex(0x5A6A86, 0.9f)); },
        std::array<int, 4>{40, 40, 40, 40});
    add("ui/panel-light", "a rounded panel: near white, a grey border", [] { return Panel(128, 128, 28, Hex(0xFBFCFE), Hex(0xEEF1F6), Hex(0xB8C2D2)); },
        std::array<int, 4>{40, 40, 40, 40});
    add("ui/button", "a rounded button face: orange", [] { return Button(128, 96, 24, Hex(0xFFB45A), kAccentDeep, Hex(0xFFFFFF, 0.45f)); },
        std::array<int, 4>{30, 30, 30, 30});
    add("ui/button-slate", "a rounded button face: dark slate", [] { return Button(128, 96, 24, Hex(0x4A5770), kSlateDeep, Hex(0xFFFFFF, 0.12f)); },
        std::array<int, 4>{30, 30, 30, 30});
    add("ui/plus", "a white plus on a green round button", [] { return Badge(80, kGreen, kWhite, Plus()); });
    add("ui/minus", "a white minus on a red round button", [] { return Badge(80, kRed, kWhite, Minus()); });
    add("ui/close", "a white cross on a red round button", [] { return Badge(80, kRed, kWhite, CloseX()); });
    add("ui/tick", "a white tick on a green round badge", [] { return Badge(64, kGreen, kWhite, Tick()); });
    add("ui/lock", "a padlock, dark on a pale badge", [] { return Badge(64, kPale, kSlate, Lock()); });
    add("ui/cash", "a green bank note", [] { return Glyph(80, kWhite, Note()); });
    add("ui/energy", "a yellow lightning bolt", [] { return Glyph(64, kWhite, Bolt(Hex(0xFFD84A))); });
    add("ui/tip-jar", "a glass tip jar with a few notes at the bottom", [] { return Glyph(128, kWhite, Jar(false)); });
    add("ui/tip-jar-full", "a glass tip jar full of notes and coins", [] { return Glyph(128, kWhite, Jar(true)); });
    add("ui/crosshair", "the crosshair: a small white dot with a dark rim", [] {
        Canvas c(32, 32);
        c.Fill([](float x, float y) { return Circle(x, y, 16, 16, 7); }, Hex(0x000000, 0.45f));
        c.Fill([](float x, float y) { return Circle(x, y, 16, 16, 5); }, kWhite);
        return c.ToImage();
    });
    add("ui/crosshair-ring", "the crosshair's hold ring: a white ring, filled radially as a hold runs", [] {
        Canvas c(96, 96);
        // A stroke 10 pixels wide, from radius 35 to 45, which leaves 3 pixels to the canvas edge
        // at 48.
        c.Fill([](float x, float y) { return std::fabs(Circle(x, y, 48, 48, 40)) - 5.f; }, kWhite);
        return c.ToImage();
    });
    add("ui/alert-dot", "the store alert's dot: a red disc with a white rim", [] {
        Canvas c(32, 32);
        c.Fill([](float x, float y) { return Circle(x, y, 16, 16, 14); }, kWhite);
        c.Fill([](float x, float y) { return Circle(x, y, 16, 16, 11); }, Hex(0xE53935));
        return c.ToImage();
    });
    add("ui/slider-track", "a slider's groove: a dark slate rounded bar with a light rim", [] {
        // The top and bottom borders of 14 use up the whole height of 28, so the bar can stretch
        // in its length alone.
        return Track(64, 28, kSlateDeep, kSlate, Hex(0xFFFFFF, 0.5f));
    }, std::array<int, 4>{14, 14, 14, 14});
    add("ui/slider-fill", "a slider's filled part: an orange rounded bar", [] {
        return Track(64, 28, Hex(0xFFB45A), kAccentDeep, Hex(0xFFFFFF, 0.5f));
    }, std::array<int, 4>{14, 14, 14, 14});
    add("ui/slider-handle", "a slider's knob: a white disc in an orange ring", [] { return Knob(64); });
    add("ui/scrollbar", "a scroll view's bar: a faint dark rounded groove", [] {
        // Here the left and right borders of 10 take the whole width of 20, so it is the height
        // that stretches.
        return Track(20, 64, Hex(0x2A3242, 0.35f), Hex(0x2A3242, 0.35f), Hex(0xFFFFFF, 0.2f));
    }, std::array<int, 4>{10, 10, 10, 10});
    add("ui/scrollbar-handle", "a scroll view's handle: an orange rounded bar", [] {
        return Track(20, 64, Hex(0xFFB45A), kAccentDeep, Hex(0xFFFFFF, 0.5f));
    }, std::array<int, 4>{10, 10, 10, 10});
    // The level-up pop-up's counter-update cards: the counter and its longer queue.
    for (int n = 1; n <= 2; ++n)
        add("levelup/counter-update-" + std::to_string(n), "checkout counter update " + std::to_string(n) +
                ": the counter with its queue's footprints, " + std::to_string(n) + " new place(s) green, on a pale badge",
            [n] { return Badge(220, kPale, kInk, CounterQueue(n)); });
    add("levelup/feet-sign", "the queue's floor sign: a pair of white footprints on a green badge", [] { return Badge(80, kGreen, kWhite, FeetSign()); });
    return out;
}

}  // namespace picturegen
