#pragma once
// An on-screen joystick: put it on the element that takes the touches (its touch zone, with a
// raycast-target image); it moves the stick image after the finger and writes two virtual axes.
//
//   press    shows the images when hideOnRelease; with snapsToFinger the base and the stick jump
//            to the finger, which becomes the reference point; without it the press is a drag
//            from the stick's rest position.
//   drag     the stick follows the finger along the allowed axes; farther than movementRange
//            (canvas units) from the reference, with moveBase and snapsToFinger the base and the
//            reference follow by the excess, otherwise the stick stays on the circle. Each axis
//            is the stick's offset / movementRange, within -1..1.
//   release  base and stick back at rest, axes 0, images hidden when hideOnRelease.
// Callbacks: Awake keeps the rest positions; OnEnable registers the axes and the joystick with
// the input system (axis names changed after that are taken up at Start or the next write);
// OnDisable zeroes and unregisters them and releases the stick.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class OnScreenJoystick : public Component,
                         public ui::IPointerDownHandler,
                         public ui::IPointerUpHandler,
                         public ui::IInitializePotentialDragHandler,
                         public ui::IDragHandler {
public:
    enum class Axes { Horizontal = 1, Vertical = 2, Both = 3 };

    float movementRange = 50.f;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    bool hideOnRelease = false;
    bool moveBase = true;
    bool snapsToFinger = true;
    Axes axes = Axes::Both;
    Ref<ui::RectTransform> joystickBase;
    Ref<ui::RectTransform> stick;

    bool isJoystickDown() const { return down_; }
    // Hide the images while no finger holds the stick (the window's mouse and keys), or always
    // show them.
    void SetHideOnRelease(bool hide);
    bool imagesShown() const { return shown_; }
    Vec2 value() const { return value_; }
    // The stick's rest point on screen, and pixels per canvas unit at the stick (for scripts).
    Vec2 StickRestScreenPosition() const;
    float PixelsPerUnit() const;
    int activePointer() const { return pointer_; }

    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    // Drops the stick as a release does (the ad layer calls it before an interstitial).
    void Release();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // After each drag, for game hooks (the tutorial's first-move report).
    virtual void OnDragged() {}

private:
    void ShowImages(bool on);
    void SyncAxes();
    void WriteAxes(const Vec2& v);
    void Drag(const Vec2& screen);

    Vec2 stickRest_{0.f}, baseRest_{0.f};
    Vec2 reference_{0.f};  // screen pixels
    Vec2 value_{0.f};
    bool down_ = false;
    bool shown_ = true;
    bool pressed_ = false;
    int pointer_ = -1;
    bool registered_ = false;
    std::string registeredH_, registeredV_;
};

}  // namespace eng
