#pragma once
// The look drag: the fingers that turn the view and the drag they give each frame.
//
// A finger is tracked from its first frame when it goes down inside the look area (the right
// half of the screen by default), not over the interface, is not tracked yet, and fewer than
// touchLimit fingers are tracked (0 or less: no limit). Each frame, for every touch in order, a
// tracked finger accepted by the mode adds its movement to the delta, and a finger that ended is
// forgotten. FirstTouch accepts only the oldest tracked finger, LastTouch the newest, All every one.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace eng {

class InputSystem;

enum class TouchDetectMode { FirstTouch = 0, LastTouch = 1, All = 2 };

class LookDrag {
public:
    TouchDetectMode mode = TouchDetectMode::FirstTouch;
    int touchLimit = 10;
    // The look area as fractions of the screen: x, y, width, height from the bottom-left corner.
    Vec4 area{0.5f, 0.f, 0.5f, 1.f};

    // The drag of this frame's touches, in pixels. Returns a newly tracked finger through
    // `started` (for first-look reports), or -1.
    Vec2 Gather(const std::vector<Touch>& touches, const Vec2& screenSize, int* started = nullptr);
    // The same for the input system's touches, plus its pointer look motion of the frame.
    Vec2 Gather(const InputSystem& input, int* started = nullptr);
    // Forgets every tracked finger (on lock, unlock and resume).
    void Reset() { tracked_.clear(); }
    const std::vector<int>& tracked() const { return tracked_; }

private:
    bool Accepts(int fingerId) const;
    std::vector<int> tracked_;
};

}  // namespace eng
