/*
 * Holds the reset callbacks of static events and singleton caches in one table, built on first use
 * so that statics in other files can register during their own initialisation;
 * ResetRegisteredStatics runs them by ascending id.
 */
#include "engine/core/Statics.h"

#include <map>

namespace eng {

namespace {

struct SceneResets {
    std::map<int, std::function<void()>> resets;  // in registration order
    int nextId = 1;
};

SceneResets& Registry() {
    static SceneResets registry;
    return registry;
}

}  // namespace

int AddSceneStaticReset(std::function<void()> reset) {
    auto& r = Registry();
    const int id = r.nextId++;
    r.resets.emplace(id, std::move(reset));
    return id;
}

void RemoveSceneStaticReset(int id) { Registry().resets.erase(id); }

void ResetRegisteredStatics() {
    for (const auto& [id, reset] : Registry().resets) reset();
}

}  // namespace eng
