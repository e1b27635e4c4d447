/*
 * Builds the list of pictures this tool can generate: square surface materials, and smaller cards
 * and stickers with clear corners. Textures pairs a name and a description with a lambda, so
 * nothing is drawn until that lambda is called. For a material, Surface asks a function such as
 * Planks or Marble for the colour of each pixel and packs the answers into opaque bytes. Cards and
 * stickers instead lay shapes on a Canvas, where a later fill covers an earlier one, and turn it
 * into an image last. Variation comes from hard-coded seeds passed to the noise and hash calls,
 * and no state is kept between pictures.
 */
#include <cmath>

#include "tools/picturegen/Pictures.h"
#include "tools/picturegen/Raster.h"

namespace picturegen {
namespace {

// The patterns divide this by 4, 8, 16, 32 and 64 in whole numbers, so a new size must stay a
// multiple of 64 or the boards, tiles and noise periods no longer fit the picture exactly.
constexpr int kSize = 512;

// Surfaces are drawn in light greys with a hint of their own tone: the material's colour tints
// them, so a layout can recolour a floor without a new texture.
eng::gl::Image Surface(const std::function<Color(int x, int y)>& at) {
    eng::gl::Image img;
    img.width = img.height = kSize;
    img.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The material sees whole pixel coordinates from 0 to kSize - 1, row by row, and its
            // alpha is ignored.
            const Color c = at(x, y);
            std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            // Clamping comes before the cast because a float outside the byte's range has no
            // defined conversion. Materials may therefore overshoot 0 to 1 a little. Rounding
            // takes 0.5 to 128, where plain truncation would give 127.
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255));
            p[3] = 255;
        }
    return img;
}

// Noise of several octaves, repeating over the whole texture.
float Fractal(float x, float y, int basePeriod, int octaves, std::uint32_t seed) {
    // Needs at least one octave: with none, norm stays 0 and the final division is 0 by 0.
    float sum = 0, amp = 0.5f, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        // Maps the picture's width onto exactly one period, so x = 512 lands where x = 0 did and
        // the edges meet. With basePeriod 4 and 5 octaves the periods are 4, 8, 16, 32 and 64.
        // Each octave takes the next seed, so one call uses a run of seeds starting at the one
        // given.
        const float scale = static_cast<float>(period) / kSize;
        sum += amp * PeriodicNoise(x * scale, y * scale, period, seed + static_cast<std::uint32_t>(o));
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    // Dividing by the summed weights keeps the result in the range of a single noise call,
    // whatever the octave count. Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875.
    return sum / norm;
}

// Positive warm lifts red and lowers blue by the same share while green stays at v: v 0.9 with
// warm 0.03 gives 0.927, 0.9, 0.873.
Color Grey(float v, float warm) { return {v * (1 + warm), v, v * (1 - warm), 1}; }

// Eight boards across, each cut once at its own offset; grain runs along the boards.
Color Planks(int x, int y) {
    constexpr int kBoards = 8, kBoardW = kSize / kBoards;
    const int board = x / kBoardW, inBoard = x % kBoardW;
    const int cut = static_cast<int>(Hash01(board, 0, 11) * kSize);
    // Distance down from the board's cut, wrapping at the bottom. Adding kSize keeps the left side
    // of % from going negative, which would give a negative remainder. With the cut at 100, y =
    // 100 gives 0 and y = 40 gives 452.
    const int yy = (y - cut + kSize) % kSize;
    const float tone = 0.86f + 0.1f * Hash01(board, 0, 12);  // one board wraps round to its own cut
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Grain: long streaks (noise squashed along the board), with a few darker rings.
    const float streak = PeriodicNoise(fx / 6.f, fy / 64.f, kSize / 64, 13 + static_cast<std::uint32_t>(board));
    const float ring = std::sin((fx / 3.f + 6.f * PeriodicNoise(fx / 16.f, fy / 32.f, kSize / 32, 14)) * 0.9f);
    // Only the positive half of the sine darkens, which leaves separate dark lines with untouched
    // wood between them.
    float v = tone * (0.9f + 0.12f * streak) - 0.035f * std::max(0.f, ring);
    // Gaps between boards and at the cut.
    if (inBoard < 2 || inBoard >= kBoardW - 1) v *= 0.55f;
    if (yy < 2) v *= 0.6f;
    return Grey(v, 0.03f);
}

// Square tiles with grout; each tile its own shade.
Color Tiles(int x, int y) {
    constexpr int kTile = kSize / 4, kGrout = 4;
    const int tx = x / kTile, ty = y / kTile, ix = x % kTile, iy = y % kTile;
    // Each tile gives up two pixels on every side, so two neighbours make one four-pixel joint,
    // and the outer border completes its joint when the picture repeats.
    if (ix < kGrout / 2 || ix >= kTile - kGrout / 2 || iy < kGrout / 2 || iy >= kTile - kGrout / 2) return Grey(0.68f, 0.f);
    const float shade = 0.9f + 0.07f * Hash01(tx, ty, 21);
    const float speck = Fractal(static_cast<float>(x), static_cast<float>(y), 32, 3, 22);
    // A soft bevel at each tile's edge.
    const float edge = std::min({ix - kGrout / 2, kTile - kGrout / 2 - 1 - ix, iy - kGrout / 2, kTile - kGrout / 2 - 1 - iy});
    // Brightness climbs 0.94, 0.955, 0.97, 0.985 over the first four pixels and then stays at 1.
    const float bevel = edge < 4 ? 0.94f + 0.015f * static_cast<float>(edge) : 1.f;
    return Grey((shade + 0.05f * (speck - 0.5f)) * bevel, 0.01f);
}

// Broad cloud noise sets the slow changes in shade, and a hash of each pixel adds grit with no
// smoothing between neighbours. Subtracting 0.5 lets each layer both lighten and darken around the
// base of 0.78.
Color Concrete(int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float cloud = Fractal(fx, fy, 4, 5, 31);
    const float grit = Hash01(x, y, 32);
    float v = 0.78f + 0.18f * (cloud - 0.5f) + 0.05f * (grit - 0.5f);
    if (Hash01(x, y, 33) > 0.9985f) v -= 0.2f;  // pores
    return Grey(v, 0.f);
}

// Layers two noises, a coarse one starting at 8 periods across and a fainter one at 64, around a
// light base. Their weights are small so that the wall stays nearly even.
Color Plaster(int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float trowel = Fractal(fx, fy, 8, 4, 41);
    const float fine = Fractal(fx, fy, 64, 2, 42);
    return Grey(0.93f + 0.06f * (trowel - 0.5f) + 0.03f * (fine - 0.5f), 0.01f);
}

// Black and white squares, eight by eight, with a faint polish.
Color Checker(int x, int y) {
    constexpr int kSquare = kSize / 8;
    // The top left square is light. An even number of squares per side keeps the alternation going
    // where copies meet.
    const bool dark = ((x / kSquare) + (y / kSquare)) % 2 == 1;
    const float polish = Fractal(static_cast<float>(x), static_cast<float>(y), 8, 3, 51);
    return Grey((dark ? 0.22f : 0.93f) + 0.04f * (polish - 0.5f), 0.f);
}

// Pale stone with soft veins running across it.
Color Marble(int x, int y) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float warp = Fractal(fx, fy, 4, 5, 61);
    // The diagonal phase makes three full turns over the width or height, so it joins at the
    // edges, and the repeating warp bends it. The absolute sine touches 0 twice a turn, and each
    // touch is the middle of a vein.
    const float vein = std::abs(std::sin((fx + fy) * 6.2831853f * 3.f / kSize + 7.f * warp));
    float v = 0.9f + 0.05f * (Fractal(fx, fy, 16, 3, 62) - 0.5f);
    // The high power keeps veins thin: at vein 0 the full 0.28 is taken off, at 0.1 about 0.08,
    // and at 0.5 almost nothing.
    v -= 0.28f * std::pow(1.f - vein, 12.f);
    return Grey(v, 0.005f);
}

// Running-bond brick courses, each brick its own shade, with mortar joints.
Color Brick(int x, int y) {
    constexpr int kCourse = kSize / 8, kBrick = kSize / 4, kJoint = 5;
    const int course = y / kCourse, iy = y % kCourse;
    // Odd courses move by half a brick, 64 pixels. The wrap gives a brick split by the picture's
    // edge one index: in course 1, x = 448 and x = 0 both fall in brick 0, so the halves share a
    // shade.
    const int shifted = (x + (course % 2) * kBrick / 2) % kSize;
    const int brick = shifted / kBrick, ix = shifted % kBrick;
    // Mortar is drawn only on the top and left of a brick; the next brick or course supplies the
    // other two sides.
    if (iy < kJoint || ix < kJoint) return Grey(0.8f, 0.f);
    const float shade = 0.62f + 0.14f * Hash01(brick, course, 71);
    const float grain = Fractal(static_cast<float>(x), static_cast<float>(y), 32, 3, 72);
    return Grey(shade + 0.08f * (grain - 0.5f), 0.12f);
}

// Wide upright stripes of two tones, like a papered wall.
Color Stripes(int x, int y) {
    constexpr int kStripe = kSize / 8;
    // Eight stripes, an even count, so a dark one at the right edge meets a light one when the
    // picture repeats.
    const bool light = (x / kStripe) % 2 == 0;
    const float paper = Fractal(static_cast<float>(x), static_cast<float>(y), 16, 2, 81);
    return Grey((light ? 0.94f : 0.8f) + 0.03f * (paper - 0.5f), 0.01f);
}

// A customer's expression bubble, 256x256: a white card holding a face (happy: yellow; angry: red)
// or a sign.
constexpr int kBubble = 256;
// The first three count as happy. Heart and Cross replace the whole face with a sign and return
// early, so only the other three reach the eyes and mouth.
enum class Face { Smile, Grin, Heart, Frown, Fume, Cross };
eng::gl::Image Bubble(Face face) {
    Canvas c(kBubble, kBubble);
    const float s = static_cast<float>(kBubble);
    // A rounded card, a pale rim around a white face plate; the corners stay clear, and the world
    // renderer cuts clear texels out.
    c.Fill([=](float x, float y) { return RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.49f, s * 0.49f, s * 0.17f); }, Hex(0xD6DEE8));
    c.Fill([=](float x, float y) { return RoundBox(x, y, s * 0.5f, s * 0.5f, s * 0.44f, s * 0.44f, s * 0.12f); }, Hex(0xFFFFFF));
    const float cx = s * 0.5f, cy = s * 0.5f, r = s * 0.34f;
    const bool happy = face == Face::Smile || face == Face::Grin || face == Face::Heart;
    const Color ink = Hex(0x3A2A1A);
    if (face == Face::Heart) {
        c.Fill([=](float x, float y) {
            // Two circles form the lobes and a triangle pointing down forms the tip; y grows
            // downwards here.
            return Union(Union(Circle(x, y, cx - r * 0.42f, cy - r * 0.2f, r * 0.5f), Circle(x, y, cx + r * 0.42f, cy - r * 0.2f, r * 0.5f)),
                         Polygon(x, y, {{cx - r * 0.9f, cy}, {cx + r * 0.9f, cy}, {cx, cy + r * 0.95f}}));
        }, Hex(0xE8435A));
        return c.ToImage();
    }
    if (face == Face::Cross) {
        c.Fill([=](float x, float y) { return Circle(x, y, cx, cy, r); }, Hex(0xD9483B));
        c.Fill([=](float x, float y) {
            return Union(Segment(x, y, cx - r * 0.5f, cy - r * 0.5f, cx + r * 0.5f, cy + r * 0.5f, r * 0.14f),
                         Segment(x, y, cx + r * 0.5f, cy - r * 0.5f, cx - r * 0.5f, cy + r * 0.5f, r * 0.14f));
        }, Hex(0xFFFFFF));
        return c.ToImage();
    }
    c.Fill([=](float x, float y) { return Circle(x, y, cx, cy, r); }, happy ? Hex(0xFFCF3F) : Hex(0xF06A4F));
    // Eyes, and for an angry face brows slanting down to the nose.
    for (float side : {-1.f, 1.f}) {
        c.Fill([=](float x, float y) { return Circle(x, y, cx + side * r * 0.38f, cy - r * 0.18f, r * 0.1f); }, ink);
        if (!happy)
            c.Fill([=](float x, float y) {
                // Multiplying by side mirrors the brow. Its inner end sits lower, 0.32 r above the
                // centre against 0.5 r at the outer end, which gives the angry slant.
                return Segment(x, y, cx + side * r * 0.62f, cy - r * 0.5f, cx + side * r * 0.18f, cy - r * 0.32f, r * 0.07f);
            }, ink);
    }
    switch (face) {
        case Face::Smile:
            c.Fill([=](float x, float y) {
                // Removing an equal circle set 0.12 r higher leaves a crescent along the bottom,
                // about 10 pixels thick in the middle.
                return Subtract(Circle(x, y, cx, cy + r * 0.1f, r * 0.5f), Circle(x, y, cx, cy - r * 0.02f, r * 0.5f));
            }, ink);
            break;
        case Face::Grin:
            c.Fill([=](float x, float y) {
                // The box's lower edge lies 0.24 r below the centre and cuts the circle flat
                // there, leaving an open mouth with a straight top.
                return Subtract(Circle(x, y, cx, cy + r * 0.12f, r * 0.46f), RoundBox(x, y, cx, cy - r * 0.2f, r, r * 0.44f, 0));
            }, ink);
            break;
        case Face::Frown:
            c.Fill([=](float x, float y) {
                // Here the removed circle is the lower one, so the crescent left over is the top
                // arc and its ends point down.
                return Subtract(Circle(x, y, cx, cy + r * 0.78f, r * 0.46f), Circle(x, y, cx, cy + r * 0.9f, r * 0.46f));
            }, ink);
            break;
        default:  // fuming: a flat tight mouth and two puffs of steam
            c.Fill([=](float x, float y) { return Segment(x, y, cx - r * 0.3f, cy + r * 0.45f, cx + r * 0.3f, cy + r * 0.45f, r * 0.07f); }, ink);
            for (float side : {-1.f, 1.f})
                c.Fill([=](float x, float y) { return Circle(x, y, cx + side * r * 1.1f, cy - r * 0.85f, r * 0.18f); }, Hex(0xB0BEC5));
            break;
    }
    return c.ToImage();
}

// A sticker for the design lab, 256x256: a shape on a white die-cut disc, clear around it.
enum class StickerShape { Star, Bolt, Heart, Moon };
// Draws the disc first and the shape over it. The switch has no default, so a new StickerShape
// without a case would come out as a bare disc.
eng::gl::Image Sticker(StickerShape shape) {
    Canvas c(kBubble, kBubble);
    const float s = static_cast<float>(kBubble), cx = s * 0.5f, cy = s * 0.5f, r = s * 0.34f;
    c.Fill([=](float x, float y) { return Circle(x, y, cx, cy, s * 0.48f); }, Hex(0xFFFFFF));
    // Slightly smaller than the white disc, which leaves a white rim about 10 pixels wide.
    c.Fill([=](float x, float y) { return Circle(x, y, cx, cy, s * 0.44f); }, Hex(0xF4F1EA));
    switch (shape) {
        case StickerShape::Star: {
            std::vector<std::pair<float, float>> pts;
            for (int i = 0; i < 10; ++i) {
                // Starts straight up, at minus a quarter turn, and steps 36 degrees, alternating
                // outer tips and inner notches. Point 0 lands at about (128, 41).
                const float a = -1.5707963f + static_cast<float>(i) * 0.62831853f;
                const float rr = i % 2 == 0 ? r : r * 0.42f;
                pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
            }
            c.Fill([=](float x, float y) { return Polygon(x, y, pts); }, Hex(0xF5B301));
            break;
        }
        case StickerShape::Bolt:
            c.Fill([=](float x, float y) {
                return Polygon(x, y, {{cx + r * 0.15f, cy - r}, {cx - r * 0.55f, cy + r * 0.12f}, {cx - r * 0.02f, cy + r * 0.12f},
                                      {cx - r * 0.2f, cy + r}, {cx + r * 0.55f, cy - r * 0.15f}, {cx + r * 0.02f, cy - r * 0.15f}});
            }, Hex(0x2F80ED));
            break;
        case StickerShape::Heart:
            c.Fill([=](float x, float y) {
                return Union(Union(Circle(x, y, cx - r * 0.42f, cy - r * 0.2f, r * 0.5f), Circle(x, y, cx + r * 0.42f, cy - r * 0.2f, r * 0.5f)),
                             Polygon(x, y, {{cx - r * 0.9f, cy}, {cx + r * 0.9f, cy}, {cx, cy + r * 0.95f}}));
            }, Hex(0xE8435A));
            break;
        case StickerShape::Moon:
            c.Fill([=](float x, float y) {
                // The bite is moved right and up, so the crescent is thickest at the lower left.
                return Subtract(Circle(x, y, cx, cy, r * 0.85f), Circle(x, y, cx + r * 0.42f, cy - r * 0.22f, r * 0.7f));
            }, Hex(0x6B4FBB));
            break;
    }
    return c.ToImage();
}

}  // namespace

// A new picture needs its entry here as well as its drawing function. The lambdas capture nothing,
// so they stay valid after the list is returned.
std::vector<Picture> Textures() {
    return {
        {"planks", "wooden floor boards running up the picture, eight across, each with its own grain and one cut", [] { return Surface(Planks); }, {}},
        {"tiles", "square floor tiles, four by four, with grey grout", [] { return Surface(Tiles); }, {}},
        {"concrete", "cloudy grey concrete with grit and pores", [] { return Surface(Concrete); }, {}},
        {"plaster", "smooth wall plaster with soft trowel marks", [] { return Surface(Plaster); }, {}},
        {"checker", "black and white floor squares, eight by eight", [] { return Surface(Checker); }, {}},
        {"marble", "pale marble with soft grey veins running across it", [] { return Surface(Marble); }, {}},
        {"brick", "running-bond brick courses with light mortar joints", [] { return Surface(Brick); }, {}},
        {"stripes", "wide upright wallpaper stripes in two light tones", [] { return Surface(Stripes); }, {}},
        {"expression-happy-smile", "a white card holding a smiling yellow face", [] { return Bubble(Face::Smile); }, {}},
        {"expression-happy-grin", "a white card holding a yellow face with a wide open grin", [] { return Bubble(Face::Grin); }, {}},
        {"expression-happy-heart", "a white card holding a red heart", [] { return Bubble(Face::Heart); }, {}},
        {"expression-angry-frown", "a white card holding a red face with slanted brows and a frown", [] { return Bubble(Face::Frown); }, {}},
        {"expression-angry-fume", "a white card holding a red face with a tight mouth, fuming", [] { return Bubble(Face::Fume); }, {}},
        {"expression-angry-cross", "a white card holding a red disc with a white cross", [] { return Bubble(Face::Cross); }, {}},
        {"sticker-star", "a round white sticker with a yellow five-pointed star", [] { return Sticker(StickerShape::Star); }, {}},
        {"sticker-bolt", "a round white sticker with a blue lightning bolt", [] { return Sticker(StickerShape::Bolt); }, {}},
        {"sticker-heart", "a round white sticker with a red heart", [] { return Sticker(StickerShape::Heart); }, {}},
        {"sticker-moon", "a round white sticker with a purple crescent moon", [] { return Sticker(StickerShape::Moon); }, {}},
    };
}

}  // namespace picturegen
