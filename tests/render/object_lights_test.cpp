// The point lights each drawn object is lit by: those whose range reaches its bounds, nearest
// first, at most four; suns light everything and are not listed.
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"

namespace {

using namespace eng;

LightItem Point(Vec3 at, float range) {
    LightItem l;
    l.type = LightType::Point;
    l.position = at;
    l.range = range;
    return l;
}

TEST(ObjectLights, NearestReachingPointLightsFirstAtMostFour) {
    LightItem sun;
    sun.type = LightType::Directional;
    const Bounds unitBox{Vec3{-0.5f}, Vec3{0.5f}};
    struct Case {
        const char* what;
        std::vector<LightItem> lights;
        std::array<std::int8_t, 4> expected;
    };
    const Case cases[] = {
        {"none", {}, {-1, -1, -1, -1}},
        {"a sun alone is not listed", {sun}, {-1, -1, -1, -1}},
        {"out of range", {sun, Point({0, 5.5f, 0}, 5)}, {-1, -1, -1, -1}},
        {"in range, measured to the bounds", {sun, Point({0, 5.4f, 0}, 5)}, {1, -1, -1, -1}},
        {"nearest first",
         {sun, Point({0, 4, 0}, 10), Point({0, 2, 0}, 10), Point({0, 3, 0}, 10)},
         {2, 3, 1, -1}},
        {"the four nearest of six",
         {Point({0, 6, 0}, 10), Point({0, 1, 0}, 10), Point({0, 5, 0}, 10), Point({0, 2, 0}, 10),
          Point({0, 4, 0}, 10), Point({0, 3, 0}, 10)},
         {1, 3, 5, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(LightsReaching(c.lights, unitBox), c.expected) << c.what;
}

}  // namespace
