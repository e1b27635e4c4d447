/*
 * Records vibration requests, stamped with game time and frame, on the current engine's module.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Engine.h"

namespace eng {

void Haptics::Play(const std::string& pattern) {
    if (!Engine::HasCurrent()) return;
    if (auto* h = Engine::Current().GetModule<Haptics>()) h->Record(pattern);
}

void Haptics::Record(const std::string& pattern) {
    constexpr std::size_t kKept = 256;  // a long session keeps the latest calls only
    // Drops the oldest call first, so the list never grows past 256 entries.
    if (calls_.size() >= kKept) calls_.erase(calls_.begin());
    const Engine& e = Engine::Current();
    calls_.push_back(Call{pattern, e.time().timeAsDouble, e.time().frameCount});
}

}  // namespace eng
