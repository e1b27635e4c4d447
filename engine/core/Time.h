#pragma once
// Game time (scaled) and real time, as the frame loop advances them.
#include <cstdint>

namespace eng {

struct TimeState {
    std::int64_t frameCount = 0;
    double timeAsDouble = 0;          // game seconds since start (scaled)
    double unscaledTimeAsDouble = 0;  // real seconds since start
    float deltaTime = 0;              // game seconds of this frame
    float unscaledDeltaTime = 0;      // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.f / 3.f;  // a longer frame counts as this much game time
    bool inFixedStep = false;
};

// Read access for game code: the current engine's clock.
struct Time {
    static float time();
    static float deltaTime();  // the fixed step inside FixedUpdate
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float s);
    static float fixedDeltaTime();
    static std::int64_t frameCount();
};

}  // namespace eng
