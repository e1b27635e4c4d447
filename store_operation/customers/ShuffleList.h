#pragma once
// The shuffle the customers' services share: for each position from the front, a uniform pick
// among it and the positions after it, on the engine's seeded source, so a seeded run replays.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace garmora {

template <class T>
void ShuffleList(eng::Random& random, std::vector<T>& list) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const int j = random.RangeInclusive(i, static_cast<int>(list.size()) - 1);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace garmora
