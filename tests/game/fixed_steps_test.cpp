// The window's game steps: at any frame rate the game runs one fixed step per step of real time,
// the display's jitter does not skip or double steps, and a very slow frame is capped.
#include <gtest/gtest.h>

#include <vector>

#include "app/FixedSteps.h"

namespace garmora::app {
namespace {

struct Case {
    const char* name;
    std::vector<double> frames;  // real seconds per frame, repeated for one second
    int stepsInASecond;          // at 1/60 s per step
    int mostInAFrame;
};

TEST(FixedSteps, GameTimeFollowsRealTimeAtAnyFrameRateUpToTheCap) {
    const Case cases[] = {
        {"60 fps", {1.0 / 60}, 60, 1},
        {"144 fps", {1.0 / 144}, 60, 1},
        {"30 fps", {1.0 / 30}, 60, 2},
        {"12 fps", {1.0 / 12}, 60, 5},
        {"display jitter around 60 fps", {0.0160, 0.0174}, 60, 1},
        {"4 fps: capped, the game runs slower", {0.25}, 24, FixedSteps::kMaxStepsPerFrame},
    };
    for (const Case& c : cases) {
        FixedSteps steps(1.0 / 60);
        int total = 0, most = 0;
        double t = 0;
        for (std::size_t i = 0; t < 1.0 - 1e-9; ++i) {
            const double frame = c.frames[i % c.frames.size()];
            t += frame;
            const int n = steps.StepsFor(frame);
            total += n;
            most = std::max(most, n);
        }
        EXPECT_NEAR(total, c.stepsInASecond, 1) << c.name;
        EXPECT_EQ(most, c.mostInAFrame) << c.name;
    }
}

TEST(FixedSteps, TimeWhilePausedIsNotOwed) {
    FixedSteps steps(1.0 / 60);
    EXPECT_EQ(steps.StepsFor(0.01), 0);
    steps.Forget();
    EXPECT_EQ(steps.StepsFor(0.01), 0) << "the 10 ms before the pause are forgotten";
    EXPECT_EQ(steps.StepsFor(-1.0), 0);
    EXPECT_EQ(steps.StepsFor(0.01), 1);
}

}  // namespace
}  // namespace garmora::app
