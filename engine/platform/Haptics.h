#pragma once
// Haptics: the game asks for one vibration pattern; the call is recorded and returns at once.
// No device here plays it (the desktop window has none either); tests read what was asked.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Module.h"

namespace eng {

class Haptics : public Module {
public:
    struct Call {
        std::string pattern;
        double time = 0;  // game seconds
        std::int64_t frame = 0;
    };

    // Plays one pattern on the current engine's haptics (recorded; never blocks). Without an
    // engine or a haptics module it does nothing.
    static void Play(const std::string& pattern = "default");

    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    void Record(const std::string& pattern);

private:
    std::vector<Call> calls_;
};

}  // namespace eng
