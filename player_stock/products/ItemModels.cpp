/*
 * Builds each model as a list of coloured primitives and packs the list into one mesh under the
 * record's id. Products are chosen by type and then by words in the lowercased name, furniture by
 * id or by what the rack holds, decor by id alone. The word tests run in a fixed order and the
 * first match wins, so moving a check can change the model of a name that holds several of the
 * words. Nothing is kept between calls except constant tables, so the same record gives the same
 * parts.
 */
#include "player_stock/products/ItemModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <cstdint>
#include <string_view>

namespace garmora {
namespace {

using eng::MeshPart;
using eng::PrimitiveShape;
using eng::Vec3;
using eng::Vec4;
using Parts = std::vector<MeshPart>;

// For boxes and cylinders, at is the centre and size the full extent, so a base 0.04 high is
// centred at y = 0.02 to rest on the floor. Angles are in degrees.
MeshPart Part(PrimitiveShape shape, Vec3 at, Vec3 size, Vec4 color, Vec3 degrees = Vec3{0.f}) {
    MeshPart p;
    p.shape = shape;
    p.position = at;
    p.scale = size;
    p.rotation = eng::Euler(degrees);
    p.color = color;
    return p;
}
MeshPart Box(Vec3 at, Vec3 size, Vec4 c, Vec3 deg = Vec3{0.f}) { return Part(PrimitiveShape::Box, at, size, c, deg); }
MeshPart Cyl(Vec3 at, Vec3 size, Vec4 c, Vec3 deg = Vec3{0.f}) { return Part(PrimitiveShape::Cylinder, at, size, c, deg); }
MeshPart Ball(Vec3 at, Vec3 size, Vec4 c, Vec3 deg = Vec3{0.f}) { return Part(PrimitiveShape::Sphere, at, size, c, deg); }
MeshPart Pill(Vec3 at, Vec3 size, Vec4 c, Vec3 deg = Vec3{0.f}) { return Part(PrimitiveShape::Capsule, at, size, c, deg); }

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0xF2B233 gives 242/255, 178/255 and
// 51/255, about 0.95, 0.70 and 0.20.
Vec4 Rgb(int hex) { return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, 1.f}; }
// A k below 1 darkens. The cap at 1 matters only for k above 1, and alpha is left as it is.
Vec4 Shade(Vec4 c, float k) { return {std::min(1.f, c.x * k), std::min(1.f, c.y * k), std::min(1.f, c.z * k), c.w}; }

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// Finds plain substrings, so "boot" also matches "boots". Case counts: names must arrive
// lowercased and the words must be written in lower case.
bool Has(const std::string& name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return name.find(w) != std::string::npos; });
}

// Stable across runs and platforms (FNV-1a), so a product keeps its colour.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned gives the same hash whether char is signed or not, and the
    // multiplication relies on 32-bit wrap-around.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The order of the table decides, not the order of words in the name: "red leather belt" comes out
// leather brown because "leather" stands before "red". An empty name matches no word and goes
// straight to the palette.
Vec4 ProductColor(const std::string& name, const std::string& id) {
    struct Word {
        std::string_view word;
        int color;
    };
    static const Word kWords[] = {
        {"white", 0xF2F2EE}, {"black", 0x26262A}, {"denim", 0x3B5B8C}, {"jeans", 0x3B5B8C}, {"leather", 0x7A4A2A},
        {"canvas", 0xCDBB94}, {"rose", 0xE48AA6}, {"citrus", 0xF2B233}, {"cedar", 0x8A6A3E}, {"oud", 0x5A2E1E},
        {"amber", 0xD08A2E}, {"jasmine", 0xF3E7B0}, {"sea salt", 0x7CC4D6}, {"velvet", 0x7A1F3A}, {"silk", 0xF1E3CF},
        {"wool", 0x8C8C92}, {"cargo", 0x7D7A55}, {"chino", 0xC4A77A}, {"khaki", 0xB5A06E}, {"camel", 0xB88A56},
        {"red", 0xC8383A}, {"navy", 0x233A66}, {"grey", 0x8E9096}, {"gray", 0x8E9096}, {"green", 0x4E8A4E},
        {"pink", 0xE89AB8}, {"yellow", 0xEACB45}, {"brown", 0x6E4A30}, {"gold", 0xD2A93C}, {"beaded", 0xC9B27A},
        {"studded", 0x3A3A3E}, {"shearling", 0xA8825A}, {"puffer", 0xD9553B}, {"fleece", 0x5F7FA3}, {"thermal", 0x4A4A52},
        {"panama", 0xE6D7AE}, {"felt", 0x4B3B32}, {"suit", 0x2E3342}, {"tailored", 0x3A4258}, {"oxford", 0xA9C6E8},
    };
    for (const Word& w : kWords)
        if (name.find(w.word) != std::string::npos) return Rgb(w.color);
    static const int kPalette[] = {0xD9553B, 0x3E7CB1, 0x5FA35F, 0xE0A93B, 0x8E5BA8, 0x2E9C9C,
                                   0xC85A8A, 0x6B7F3A, 0x4A5AA8, 0xB8673A, 0x7A8C99, 0xC9B037};
    // The hash is reduced modulo the palette's 12 entries, so adding or removing one recolours
    // most products that get their colour here.
    return Rgb(kPalette[Hash(id) % std::size(kPalette)]);
}

// Clothes, laid out flat as if folded on a table or hung facing the customer.
Parts Top(Vec4 c, bool longSleeves, bool hood, float length) {
    // The body is centred at half its length, which puts the hem at y = 0. The collar strip
    // reaches z = -0.047, just in front of the body's face at -0.04, so it shows.
    Parts p{Box({0, length * 0.5f, 0}, {0.42f, length, 0.08f}, c),
            Box({0, length - 0.02f, -0.042f}, {0.16f, 0.05f, 0.01f}, Shade(c, 0.75f))};
    const float sleeve = longSleeves ? 0.46f : 0.2f;
    // The sign s mirrors both the sideways offset and the tilt. A long sleeve is centred 0.357
    // from the middle, a short one 0.274.
    for (float s : {-1.f, 1.f})
        p.push_back(Pill({s * (0.21f + sleeve * 0.32f), length - 0.1f - sleeve * 0.34f, 0}, {0.11f, sleeve * 0.5f, 0.08f},
                         Shade(c, 0.92f), {0, 0, s * 40.f}));
    if (hood) p.push_back(Ball({0, length + 0.05f, 0.02f}, {0.24f, 0.18f, 0.12f}, Shade(c, 0.85f)));
    return p;
}

// The leg height and centre are chosen to meet the waistband. At length 0.9 the legs, before their
// slight tilt, end at 0.43 + 0.435 = 0.865, exactly where the band begins; at 0.42 both meet at
// 0.385.
Parts Legs(Vec4 c, float length) {
    Parts p{Box({0, length, 0}, {0.4f, 0.07f, 0.09f}, Shade(c, 0.8f))};
    for (float s : {-1.f, 1.f}) p.push_back(Box({s * 0.1f, length * 0.5f - 0.02f, 0}, {0.19f, length - 0.03f, 0.08f}, c, {0, 0, s * -3.f}));
    return p;
}

// A dress is the skirt plus a bodice from 0.54 to 0.96 and two straps starting at 0.94. The small
// overlaps keep gaps from opening between the parts.
Parts Skirt(Vec4 c, bool dress) {
    Parts p{Cyl({0, 0.25f, 0}, {0.5f, 0.5f, 0.18f}, c), Box({0, 0.52f, 0}, {0.34f, 0.06f, 0.1f}, Shade(c, 0.8f))};
    if (dress) {
        p.push_back(Box({0, 0.75f, 0}, {0.32f, 0.42f, 0.09f}, c));
        for (float s : {-1.f, 1.f}) p.push_back(Box({s * 0.1f, 1.0f, 0}, {0.04f, 0.12f, 0.04f}, Shade(c, 0.85f)));
    }
    return p;
}

Parts Scarf(Vec4 c) {
    Parts p;
    // Bands 0.15 tall are set 0.16 apart, so a thin gap and the alternating shade separate the
    // folds.
    for (int i = 0; i < 4; ++i)
        p.push_back(Box({0, 0.08f + 0.16f * static_cast<float>(i), 0}, {0.2f, 0.15f, 0.05f}, i % 2 ? Shade(c, 0.85f) : c));
    p.push_back(Box({0, 0.72f, 0}, {0.34f, 0.14f, 0.06f}, c, {0, 0, 8}));
    return p;
}

// Builds a pair, one shoe on each side of x = 0. Sandal is tested before heel, and boot only when
// neither applies, so a name with both "heel" and "sandal" gets straps.
Parts Shoe(Vec4 c, const std::string& n) {
    const bool boot = Has(n, {"boot"}), heel = Has(n, {"heel"}), sandal = Has(n, {"sandal"});
    const Vec4 sole = Has(n, {"white", "canvas", "court", "running", "trail", "training"}) ? Rgb(0xF4F4F0) : Rgb(0x2A2522);
    Parts p;
    for (float s : {-1.f, 1.f}) {
        const float x = s * 0.09f;
        p.push_back(Box({x, 0.015f, 0}, {0.12f, 0.03f, 0.32f}, sole));
        if (sandal) {
            for (float z : {-0.08f, 0.05f}) p.push_back(Box({x, 0.05f, z}, {0.12f, 0.02f, 0.03f}, c));
        } else if (heel) {
            p.push_back(Box({x, 0.08f, -0.02f}, {0.1f, 0.06f, 0.24f}, c, {-12, 0, 0}));
            // The front is towards -Z, so the heel post stands at positive z, as does the boot
            // shaft below.
            p.push_back(Cyl({x, 0.07f, 0.13f}, {0.03f, 0.14f, 0.03f}, Shade(c, 0.7f)));
        } else {
            // The quarter turn about X lays the capsule along the foot, so its y size runs front
            // to back and its z size becomes the height.
            p.push_back(Pill({x, 0.07f, -0.03f}, {0.11f, 0.13f, 0.1f}, c, {90, 0, 0}));
            if (boot) p.push_back(Cyl({x, 0.16f, 0.08f}, {0.11f, 0.22f, 0.11f}, c));
            else p.push_back(Box({x, 0.1f, 0.08f}, {0.11f, 0.08f, 0.12f}, Shade(c, 0.9f)));
        }
    }
    return p;
}

Parts Belt(Vec4 c, const std::string& n) {
    // Rolled up, buckle on top.
    Parts p{Cyl({0, 0.03f, 0}, {0.34f, 0.06f, 0.34f}, c), Cyl({0, 0.035f, 0}, {0.2f, 0.06f, 0.2f}, Shade(c, 0.6f))};
    const Vec4 metal = Has(n, {"western"}) ? Rgb(0xD2A93C) : Rgb(0xC8CACE);
    p.push_back(Box({0, 0.07f, -0.15f}, {0.12f, 0.02f, 0.08f}, metal));
    if (Has(n, {"studded"}))
        for (int i = 0; i < 6; ++i) {
            // 1.047 radians is about a sixth of a turn, which spreads the six studs evenly; 0.5
            // only turns the whole ring.
            const float a = static_cast<float>(i) * 1.047f + 0.5f;
            p.push_back(Ball({0.14f * std::cos(a), 0.065f, 0.14f * std::sin(a)}, Vec3{0.025f}, metal));
        }
    return p;
}

Parts Headwear(Vec4 c, const std::string& n) {
    // Glasses come first and ignore the product colour: frame and lens have colours of their own,
    // picked by words in the name.
    if (Has(n, {"glasses", "aviator", "wayfarer"})) {
        const Vec4 frame = Has(n, {"aviator"}) ? Rgb(0xC9A640) : Rgb(0x1E1E22);
        const Vec4 lens = Has(n, {"sports"}) ? Rgb(0x3A7FC2) : Rgb(0x1A2430);
        Parts p{Box({0, 0.12f, 0}, {0.06f, 0.012f, 0.012f}, frame)};
        for (float s : {-1.f, 1.f}) {
            // Turned to face the front, the disc's z size becomes the lens height: 0.11 equals the
            // width for round glasses, while 0.08 gives a flatter oval.
            p.push_back(Cyl({s * 0.075f, 0.1f, 0}, {0.11f, 0.012f, Has(n, {"round"}) ? 0.11f : 0.08f}, lens, {90, 0, 0}));
            p.push_back(Box({s * 0.13f, 0.12f, 0.1f}, {0.01f, 0.012f, 0.2f}, frame));
        }
        return p;
    }
    if (Has(n, {"beanie"})) return {Ball({0, 0.12f, 0}, {0.24f, 0.26f, 0.24f}, c), Cyl({0, 0.04f, 0}, {0.25f, 0.07f, 0.25f}, Shade(c, 0.8f))};
    if (Has(n, {"cap", "snapback"}))
        return {Ball({0, 0.02f, 0}, {0.24f, 0.22f, 0.26f}, c), Cyl({0, 0.02f, -0.15f}, {0.2f, 0.012f, 0.16f}, Shade(c, 0.85f)),
                Ball({0, 0.125f, 0}, Vec3{0.025f}, Shade(c, 0.7f))};
    // Hats: a crown and a brim.
    const float brim = Has(n, {"bucket"}) ? 0.36f : 0.44f;
    // Any name not caught above ends here as a hat. The band is 0.225 wide against the crown's
    // 0.22, so it stands out instead of being hidden inside.
    return {Cyl({0, 0.01f, 0}, {brim, 0.015f, brim}, c), Cyl({0, 0.07f, 0}, {0.22f, 0.12f, 0.22f}, c),
            Cyl({0, 0.035f, 0}, {0.225f, 0.025f, 0.225f}, Shade(c, 0.55f))};
}

// Perfume words are tested first, then clutch; every other name becomes a bag with a flap and
// either a long strap or short handles.
Parts Accessory(Vec4 c, const std::string& n) {
    if (Has(n, {"perfume", "cologne", "eau de", "parfum"})) {
        const Vec4 glass = c;
        const bool round = Has(n, {"rose", "jasmine"});
        Parts p{round ? Ball({0, 0.08f, 0}, {0.13f, 0.15f, 0.07f}, glass) : Box({0, 0.075f, 0}, {0.11f, 0.15f, 0.05f}, glass),
                Cyl({0, 0.165f, 0}, {0.03f, 0.03f, 0.03f}, Rgb(0xC8CACE)),
                Box({0, 0.2f, 0}, {0.05f, 0.045f, 0.05f}, Has(n, {"oud", "cedar"}) ? Rgb(0x2A2522) : Rgb(0xD2A93C)),
                Box({0, 0.07f, -0.028f}, {0.06f, 0.04f, 0.004f}, Rgb(0xF4F0E6))};
        return p;
    }
    if (Has(n, {"clutch"})) return {Box({0, 0.08f, 0}, {0.3f, 0.16f, 0.05f}, c), Box({0, 0.13f, -0.027f}, {0.3f, 0.07f, 0.01f}, Shade(c, 0.85f), {-8, 0, 0})};
    const bool tote = Has(n, {"tote"});
    Parts p{Box({0, 0.14f, 0}, {tote ? 0.32f : 0.28f, tote ? 0.3f : 0.24f, 0.1f}, c),
            Box({0, 0.22f, -0.052f}, {0.26f, 0.07f, 0.01f}, Shade(c, 0.85f))};
    // This is the top edge of the body built above: 0.14 + 0.15 = 0.29 for a tote, 0.14 + 0.12 =
    // 0.26 otherwise. The straps hang on it, so a change to the body's height must be repeated
    // here.
    const float top = tote ? 0.29f : 0.26f;
    if (Has(n, {"crossbody", "satchel"})) {
        p.push_back(Pill({-0.16f, top + 0.12f, 0}, {0.02f, 0.14f, 0.02f}, Shade(c, 0.7f), {0, 0, -15}));
        p.push_back(Pill({0.16f, top + 0.12f, 0}, {0.02f, 0.14f, 0.02f}, Shade(c, 0.7f), {0, 0, 15}));
        p.push_back(Pill({0, top + 0.26f, 0}, {0.02f, 0.14f, 0.02f}, Shade(c, 0.7f), {0, 0, 90}));
    } else {
        for (float s : {-1.f, 1.f}) p.push_back(Pill({s * 0.06f, top + 0.05f, 0}, {0.02f, 0.05f, 0.02f}, Shade(c, 0.7f), {0, 0, s * 35.f}));
        p.push_back(Pill({0, top + 0.09f, 0}, {0.02f, 0.04f, 0.02f}, Shade(c, 0.7f), {0, 0, 90}));
    }
    return p;
}

// Names fall through to a plain top when no earlier word matches. "dress" is skipped when "shirt"
// is present, so a "dress shirt" becomes a long-sleeved top and not a dress.
Parts Clothes(Vec4 c, const std::string& n) {
    if (Has(n, {"jeans", "trousers", "pants", "leggings", "chino"})) return Legs(c, 0.9f);
    if (Has(n, {"shorts"})) return Legs(c, 0.42f);
    if (Has(n, {"dress"}) && !Has(n, {"shirt"})) return Skirt(c, true);
    if (Has(n, {"skirt"})) return Skirt(c, false);
    if (Has(n, {"scarf"})) return Scarf(c);
    if (Has(n, {"jacket", "blazer", "coat"})) return Top(c, true, false, 0.66f);
    if (Has(n, {"hoodie"})) return Top(c, true, true, 0.58f);
    if (Has(n, {"waistcoat", "bra"})) return {Box({0, 0.22f, 0}, {0.36f, 0.44f, 0.07f}, c), Box({0, 0.43f, -0.04f}, {0.1f, 0.06f, 0.01f}, Shade(c, 0.7f))};
    const bool longSleeves = Has(n, {"long sleeve", "shirt", "sweater", "pullover", "blouse", "overshirt", "knit", "compression"});
    // "t-shirt" contains "shirt" and so counts as long-sleeved above; the second test takes that
    // back.
    Parts p = Top(c, longSleeves && !Has(n, {"t-shirt", "tee"}), false, 0.56f);
    // The stripes sit at 0.10, 0.22, 0.34 and 0.46, within the 0.56 body, and reach just in front
    // of its face.
    if (Has(n, {"striped", "rugby"}))
        for (int i = 0; i < 4; ++i) p.push_back(Box({0, 0.1f + 0.12f * static_cast<float>(i), -0.041f}, {0.42f, 0.04f, 0.002f}, Rgb(0x23325C)));
    if (Has(n, {"graphic"})) p.push_back(Ball({0, 0.3f, -0.04f}, {0.16f, 0.16f, 0.004f}, Rgb(0xE8553B)));
    return p;
}

// Furniture: frames in dark metal, wood or white board.
const Vec4 kMetal = Rgb(0x3C3F46), kChrome = Rgb(0xB9BDC4), kWood = Rgb(0xA8794E), kBoard = Rgb(0xEDEAE3), kCard = Rgb(0xC79A62);

// The back panel must stay the first part, because the storage rack removes it by position.
Parts Shelves(float width, float height, float depth, int count, Vec4 frame, Vec4 shelf) {
    Parts p{Box({0, height * 0.5f, depth * 0.45f}, {width, height, 0.03f}, frame)};
    for (float s : {-1.f, 1.f}) p.push_back(Box({s * width * 0.5f, height * 0.5f, 0}, {0.04f, height, depth}, frame));
    for (int i = 0; i < count; ++i) {
        // Spreads the shelves from 0.08 up to height - 0.04: a height of 2.0 with three shelves
        // gives 0.08, 1.02 and 1.96. The max avoids dividing by zero for a single shelf, which
        // then lies at 0.08.
        const float y = 0.08f + (height - 0.12f) * static_cast<float>(i) / static_cast<float>(std::max(1, count - 1));
        p.push_back(Box({0, y, 0}, {width, 0.03f, depth}, shelf));
    }
    return p;
}

// Most branches accept either a known id or a product type, so a piece with a new id still gets a
// fitting rack. Clothes furniture that is not railed and has no id listed here ends as a storage
// rack.
Parts FurnitureParts(const FurnitureRecord& f) {
    const std::string& id = f.id;
    if (id == "clothes-rail" || (f.rackProductType == ProductType::clothes && f.storingState == FurnitureStoringState::railed)) {
        // The quarter turn about Z lays the cylinder along X, so its y size of 1.3 is the rail's
        // length and reaches the posts at -0.65 and 0.65.
        Parts p{Cyl({0, 1.5f, 0}, {0.04f, 1.3f, 0.04f}, kChrome, {0, 0, 90})};
        for (float s : {-0.65f, 0.65f}) {
            p.push_back(Cyl({s, 0.75f, 0}, {0.04f, 1.5f, 0.04f}, kChrome));
            p.push_back(Box({s, 0.02f, 0}, {0.06f, 0.04f, 0.5f}, kMetal));
        }
        static const int kHung[] = {0xD9553B, 0x3E7CB1, 0xF2F2EE, 0x5FA35F, 0x26262A};
        // Each garment is 0.6 tall and centred at 1.15, so it ends at 1.45, just under the rail.
        for (int i = 0; i < 5; ++i)
            p.push_back(Box({-0.44f + 0.22f * static_cast<float>(i), 1.15f, 0}, {0.06f, 0.6f, 0.4f}, Rgb(kHung[i])));
        return p;
    }
    if (id == "folding-table") {
        Parts p{Box({0, 0.78f, 0}, {1.3f, 0.05f, 0.7f}, kBoard)};
        for (float x : {-0.6f, 0.6f})
            for (float z : {-0.3f, 0.3f}) p.push_back(Box({x, 0.38f, z}, {0.04f, 0.76f, 0.04f}, kMetal));
        static const int kFolded[] = {0xC8383A, 0x3B5B8C, 0xF2F2EE};
        // The stacks rest on the board: its top is 0.78 + 0.025 = 0.805, and so is their
        // underside, 0.85 - 0.045.
        for (int i = 0; i < 3; ++i) p.push_back(Box({-0.4f + 0.4f * static_cast<float>(i), 0.85f, 0}, {0.3f, 0.09f, 0.3f}, Rgb(kFolded[i])));
        return p;
    }
    if (id == "wall-shelf-rail") {
        Parts p = Shelves(1.4f, 2.0f, 0.4f, 3, kBoard, kWood);
        p.push_back(Cyl({0, 1.2f, -0.05f}, {0.03f, 1.3f, 0.03f}, kChrome, {0, 0, 90}));
        for (int i = 0; i < 4; ++i) p.push_back(Box({-0.45f + 0.3f * static_cast<float>(i), 0.9f, -0.05f}, {0.05f, 0.5f, 0.3f}, Rgb(i % 2 ? 0x3E7CB1 : 0xE0A93B)));
        return p;
    }
    if (id == "shoes-rack" || f.rackProductType == ProductType::shoes) {
        Parts p;
        for (float s : {-0.6f, 0.6f}) p.push_back(Box({s, 0.6f, 0}, {0.04f, 1.2f, 0.45f}, kMetal));
        for (int i = 0; i < 4; ++i) {
            const float y = 0.15f + 0.3f * static_cast<float>(i);
            p.push_back(Box({0, y, 0}, {1.2f, 0.03f, 0.42f}, kWood, {-14, 0, 0}));
            // The shoes take the same -14 degree tilt as their shelf, so they lie along it.
            for (int k = 0; k < 3; ++k) p.push_back(Box({-0.35f + 0.35f * static_cast<float>(k), y + 0.06f, 0}, {0.2f, 0.09f, 0.3f}, Rgb(k % 2 ? 0xF4F4F0 : 0x7A4A2A), {-14, 0, 0}));
        }
        return p;
    }
    if (id == "mannequin-heads" || f.rackProductType == ProductType::capsAndGlasses) {
        Parts p{Box({0, 0.45f, 0}, {1.1f, 0.9f, 0.45f}, kBoard)};
        for (float x : {-0.33f, 0.f, 0.33f}) {
            p.push_back(Cyl({x, 1.0f, 0}, {0.08f, 0.2f, 0.08f}, kBoard));
            p.push_back(Ball({x, 1.22f, 0}, {0.2f, 0.26f, 0.22f}, Rgb(0xE9DCCB)));
        }
        // The left head wears a cap and the right one glasses; the middle one stays bare.
        p.push_back(Ball({-0.33f, 1.31f, 0}, {0.22f, 0.14f, 0.24f}, Rgb(0xC8383A)));
        p.push_back(Box({0.33f, 1.24f, -0.11f}, {0.16f, 0.04f, 0.02f}, Rgb(0x1A2430)));
        return p;
    }
    if (id == "belts-stand" || f.rackProductType == ProductType::belt) {
        Parts p{Cyl({0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, kMetal), Cyl({0, 0.8f, 0}, {0.05f, 1.6f, 0.05f}, kChrome)};
        static const int kBelts[] = {0x7A4A2A, 0x26262A, 0xCDBB94, 0x6E4A30};
        for (int i = 0; i < 4; ++i) {
            // The arms point at 45, 135, 225 and 315 degrees. The part's rotation takes degrees
            // while sin and cos need radians, hence both values. Using sin for x and cos for z
            // matches a turn about Y, so each arm's long side points away from the pole and the
            // belt hangs near its outer end.
            const float a = 90.f * static_cast<float>(i) + 45.f;
            const float rad = a * eng::kDeg2Rad;
            p.push_back(Box({0.16f * std::sin(rad), 1.4f, 0.16f * std::cos(rad)}, {0.03f, 0.02f, 0.3f}, kChrome, {0, a, 0}));
            p.push_back(Box({0.28f * std::sin(rad), 1.15f, 0.28f * std::cos(rad)}, {0.04f, 0.5f, 0.02f}, Rgb(kBelts[i]), {0, a, 0}));
        }
        return p;
    }
    if (f.rackProductType == ProductType::purseAndPerfume) {
        // The shelves come out at 0.08, 0.82 and 1.56. The bags are placed for the lowest and the
        // bottles for the middle one, so a new height or shelf count means moving the goods too.
        Parts p = Shelves(1.2f, 1.6f, 0.4f, 3, kWood, kBoard);
        p.push_back(Box({-0.3f, 0.22f, 0}, {0.3f, 0.24f, 0.15f}, Rgb(0x7A4A2A)));
        p.push_back(Box({0.3f, 0.2f, 0}, {0.28f, 0.2f, 0.15f}, Rgb(0xC85A8A)));
        for (int i = 0; i < 4; ++i) p.push_back(Box({-0.36f + 0.24f * static_cast<float>(i), 0.9f, 0}, {0.08f, 0.15f, 0.05f}, Rgb(i % 2 ? 0xF2B233 : 0x7CC4D6)));
        return p;
    }
    // Storage racks: a metal frame with card boxes on its shelves.
    const bool large = f.id.find("large") != std::string::npos;
    const float w = large ? 1.8f : 1.1f;
    Parts p = Shelves(w, 2.0f, 0.6f, 4, kMetal, Rgb(0x8A8E96));
    p.erase(p.begin());  // open at the back
    // Fills the lower three of the four shelves and leaves the top one empty. Each box is centred
    // in its share of the width: a large rack has boxes at x = -0.6, 0 and 0.6, each 1.8 / 3.4 =
    // 0.53 wide, which leaves a gap of about 0.07 between them.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < (large ? 3 : 2); ++k)
            p.push_back(Box({-w * 0.5f + w * (0.5f + static_cast<float>(k)) / (large ? 3.f : 2.f), 0.24f + 0.61f * static_cast<float>(row), 0},
                            {w / (large ? 3.4f : 2.4f), 0.3f, 0.45f}, Shade(kCard, 1.f - 0.06f * static_cast<float>((row + k) % 2))));
    return p;
}

// The fallback passes an empty name to ProductColor, so the sphere's colour depends only on the
// id.
Parts DecorParts(const DecorRecord& d) {
    const std::string& id = d.id;
    if (id == "potted-plant")
        return {Cyl({0, 0.2f, 0}, {0.4f, 0.4f, 0.4f}, Rgb(0xB5603A)), Cyl({0, 0.41f, 0}, {0.44f, 0.04f, 0.44f}, Rgb(0x9A4E2E)),
                Ball({0, 0.85f, 0}, {0.6f, 0.7f, 0.6f}, Rgb(0x3E8A45)), Ball({-0.18f, 1.05f, -0.05f}, {0.36f, 0.4f, 0.36f}, Rgb(0x4FA055)),
                Ball({0.17f, 1.1f, 0.04f}, {0.32f, 0.38f, 0.32f}, Rgb(0x357A3C))};
    if (id == "floor-lamp")
        return {Cyl({0, 0.02f, 0}, {0.4f, 0.04f, 0.4f}, kMetal), Cyl({0, 0.8f, 0}, {0.04f, 1.6f, 0.04f}, kMetal),
                Cyl({0, 1.65f, 0}, {0.45f, 0.35f, 0.45f}, Rgb(0xF3E7C4))};
    // Each smaller disc is centred 0.005 higher than the one under it, so the tops lie at 0.02,
    // 0.025 and 0.03 and never share a plane.
    if (id == "round-rug")
        return {Cyl({0, 0.01f, 0}, {1.6f, 0.02f, 1.6f}, Rgb(0x9C3A48)), Cyl({0, 0.015f, 0}, {1.2f, 0.02f, 1.2f}, Rgb(0xE0C48A)),
                Cyl({0, 0.02f, 0}, {0.7f, 0.02f, 0.7f}, Rgb(0x3E5A8C))};
    // The glass lies in front of the frame and the slanted highlight in front of the glass; at
    // equal depth they would flicker or vanish.
    if (id == "standing-mirror")
        return {Box({0, 0.95f, 0}, {0.6f, 1.7f, 0.05f}, kWood), Box({0, 0.95f, -0.03f}, {0.5f, 1.6f, 0.01f}, Rgb(0xCFE3EE)),
                Box({0, 0.02f, 0.1f}, {0.5f, 0.04f, 0.4f}, kWood, {0, 0, 0}), Box({0.1f, 1.3f, -0.036f}, {0.08f, 0.5f, 0.002f}, Rgb(0xF4FAFD), {0, 0, -20})};
    if (id == "waiting-bench") {
        Parts p{Box({0, 0.45f, 0}, {1.4f, 0.08f, 0.45f}, kWood), Box({0, 0.5f, -0.02f}, {1.3f, 0.06f, 0.4f}, Rgb(0x3E7CB1))};
        for (float x : {-0.6f, 0.6f}) p.push_back(Box({x, 0.21f, 0}, {0.06f, 0.42f, 0.4f}, kMetal));
        return p;
    }
    // The picture's layers step towards the viewer from z = -0.021 to -0.027, so overlapping
    // shapes cover each other in a fixed order.
    if (id == "wall-art")
        return {Box({0, 0.5f, 0}, {0.9f, 0.7f, 0.04f}, Rgb(0x2A2522)), Box({0, 0.5f, -0.021f}, {0.8f, 0.6f, 0.005f}, Rgb(0xF2E6CF)),
                Ball({-0.15f, 0.55f, -0.025f}, {0.3f, 0.3f, 0.004f}, Rgb(0xD9553B)), Box({0.15f, 0.4f, -0.026f}, {0.3f, 0.2f, 0.004f}, Rgb(0x3E7CB1), {0, 0, 15}),
                Box({0.05f, 0.68f, -0.027f}, {0.4f, 0.06f, 0.004f}, Rgb(0xE0A93B))};
    // Anything else: a small plinth with a sphere, so it still shows.
    return {Box({0, 0.3f, 0}, {0.5f, 0.6f, 0.5f}, kBoard), Ball({0, 0.8f, 0}, Vec3{0.4f}, ProductColor("", id))};
}

}  // namespace

eng::Mesh ProductModel(const ProductRecord& product) {
    const std::string n = Lower(product.productName);
    const Vec4 c = ProductColor(n, product.id);
    Parts parts;
    // There is no default case: a type without a case would leave parts empty.
    switch (product.productType) {
        case ProductType::clothes: parts = Clothes(c, n); break;
        case ProductType::shoes: parts = Shoe(c, n); break;
        case ProductType::belt: parts = Belt(c, n); break;
        case ProductType::capsAndGlasses:
            // Headwear goes by words alone, so glasses whose name lacks the word get it added:
            // "retro round" becomes "retro round glasses" and still gets round lenses.
            parts = Headwear(c, product.productEnum == ProductEnum::glasses && !Has(n, {"glasses"}) ? n + " glasses" : n);
            break;
        case ProductType::purseAndPerfume: parts = Accessory(c, n); break;
    }
    return eng::Mesh::Composite(product.id, std::move(parts));
}

eng::Mesh FurnitureModel(const FurnitureRecord& furniture) {
    return eng::Mesh::Composite(furniture.id, FurnitureParts(furniture));
}

eng::Mesh DecorModel(const DecorRecord& decor) { return eng::Mesh::Composite(decor.id, DecorParts(decor)); }

}  // namespace garmora
