#pragma once
// A finger on the screen, as the input system reports it for one frame.
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};       // screen pixels, bottom-left origin, +Y up
    Vec2 deltaPosition{0.f};  // movement since the last frame
    Vec2 startPosition{0.f};  // where the finger went down
    TouchPhase phase = TouchPhase::Began;
    bool beganOverUI = false;  // the touch went down over an interface element

    bool ended() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
    // Straight-line travel from where it went down to where it is now.
    float travel() const { return glm::length(position - startPosition); }
};

}  // namespace eng

namespace eng {

// Keyboard input that edits text: typed characters, a backspace, or Enter.
struct TextInputEvent {
    enum class Kind { Text, Backspace, Submit };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, for Kind::Text
};

}  // namespace eng
