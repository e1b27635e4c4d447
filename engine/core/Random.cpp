/*
 * Draws numbers from a single generator, so the same seed and the same order of calls repeat a
 * sequence.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The standard distribution includes both ends, hence the minus one.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
}

int Random::RangeInclusive(int min, int max) {
    if (max < min) std::swap(min, max);
    return std::uniform_int_distribution<int>(min, max)(gen_);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (max == min) return min;
    // This distribution excludes its upper end, so the bound is moved one float up to make max
    // reachable.
    float v = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.f))(gen_);
    return std::min(v, max);
}

Vec2 Random::InsideUnitCircle() {
    float a = Range(0.f, 6.2831853f);
    // The square root spreads points evenly over the area; a plain radius would crowd the centre.
    float r = std::sqrt(Range(0.f, 1.f));
    return {r * std::cos(a), r * std::sin(a)};
}

Random& Random::Global() { return Engine::Current().random(); }

}  // namespace eng
