#pragma once
// The window's game steps: real frame time accumulates and the game runs whole fixed steps of
// the headless runner's length, so customers, physics and timers behave at any frame rate as
// they do in the tests. A frame a little shorter or longer than a step (the display's jitter)
// still runs one. A slow frame runs at most kMaxStepsPerFrame steps and the rest of its time is
// dropped: a slow machine slows the game down instead of falling further behind each frame.
#include <algorithm>

namespace garmora::app {

class FixedSteps {
public:
    static constexpr int kMaxStepsPerFrame = 6;

    explicit FixedSteps(double step) : step_(step) {}
    double step() const { return step_; }

    // How many steps the frame that took `realSeconds` runs.
    int StepsFor(double realSeconds) {
        owed_ += std::max(0.0, realSeconds);
        int steps = 0;
        while (owed_ + step_ * kJitter >= step_ && steps < kMaxStepsPerFrame) {
            owed_ -= step_;
            ++steps;
        }
        if (steps == kMaxStepsPerFrame) owed_ = std::min(owed_, 0.0);
        return steps;
    }
    // Time that passed while the game did not run (paused) is not owed.
    void Forget() { owed_ = 0; }

private:
    static constexpr double kJitter = 0.125;  // of a step
    double step_;
    double owed_ = 0;
};

}  // namespace garmora::app
