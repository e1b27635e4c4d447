#pragma once
// A seedable random source.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 12345) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }

    // [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // [min, max], both ends included.
    int RangeInclusive(int min, int max);
    // [min, max].
    float Range(float min, float max);
    float Value() { return Range(0.f, 1.f); }
    Vec2 InsideUnitCircle();
    template <class T>
    void Shuffle(std::vector<T>& v) {
        std::shuffle(v.begin(), v.end(), gen_);
    }

    // The current engine's random source.
    static Random& Global();

private:
    std::mt19937_64 gen_;
};

}  // namespace eng
