#pragma once
// The older touch joystick, kept beside the movement joystick: nothing in the game reads it; the
// controls scene walks by it. Put it on the touch area (a raycast-target image); the handle and
// its base are rectangles of the same canvas.
//
//   modes     Fixed: the base stays put, the area's image is off; FixedFloating: the base stays
//             put and the offset is taken from where the finger went down; Float: the base jumps
//             under the finger; Dynamic: as Float, the base hidden until pressed and dragged along
//             by the finger once the handle is at its rim. Start forces Float.
//   drag      outside Fixed, a finger that leaves the touch area is ignored until the next
//             press. The handle offset (canvas units) is cut back to the ellipse of half the
//             base's width and height; Horizontal and Vertical are the offset over those halves,
//             rounded to three decimals, halves to even.
//   release   base back at its start, handle centred, outputs 0, isJoystickDown false.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
class Image;
}

namespace garmora {

enum class JoystickMode { Fixed = 0, FixedFloating = 1, Float = 2, Dynamic = 3 };

class Joystick_D : public eng::Component,
                   public eng::ui::IPointerDownHandler,
                   public eng::ui::IPointerUpHandler,
                   public eng::ui::IInitializePotentialDragHandler,
                   public eng::ui::IDragHandler {
public:
    // What a handle offset comes to: the offset kept within the base's ellipse, what the base
    // moves along in Dynamic, and the two outputs.
    struct Reading {
        eng::Vec2 offset{0.f};
        eng::Vec2 excess{0.f};
        float horizontal = 0;
        float vertical = 0;
    };
    static Reading Read(const eng::Vec2& offset, const eng::Vec2& baseSize);
    // value to three decimals, a half going to the even neighbour (0.0025 -> 0.002).
    static float RoundToThousandths(double value);

    JoystickMode m_JoystickMode = JoystickMode::Float;
    eng::Ref<eng::ui::RectTransform> handle;
    eng::Ref<eng::ui::RectTransform> handleBase;
    eng::Ref<eng::ui::RectTransform> touchArea;
    eng::Ref<eng::ui::Image> touchAreaImage;
    bool m_PointerIsInJoystickArea = false;
    bool once = false;  // the tutorial's first drag was reported
    float Horizontal = 0;
    float Vertical = 0;
    eng::Vec2 InputLocalPosition{0.f};
    bool isJoystickDown = false;

    // 0 to 3 (JoystickMode); anything else is refused and the mode kept. Returns whether it was taken.
    bool SetMode(int value);
    bool baseShown() const;

    void OnPointerDown(eng::ui::PointerEventData& e) override;
    void OnPointerUp(eng::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void SetUpMode();
    void ResetHandle();
    bool InArea(const eng::Vec2& screen) const;
    float CanvasScale() const;
    void ShowBase(bool on);

    eng::Vec2 baseStart_{0.f};   // the base's anchored position at start
    eng::Vec2 pivot_{0.f};       // FixedFloating: where the finger went down (screen pixels)
    eng::ui::Rect area_{};           // the touch area on screen at start
    int pointer_ = -1;
};

}  // namespace garmora
