#pragma once
// A scroll view: dragging moves the content inside the viewport (the scroll view's own rectangle
// when no viewport is set), kept within bounds so the content always covers the viewport along a
// scrolling axis (content smaller than the viewport stays at the top, or left). The normalised
// position is 0..1 per axis: x 0 left, 1 right; y 0 bottom, 1 top. Give the viewport a RectMask
// so what is scrolled out is neither drawn nor hit. With inertia, content let go while moving
// glides on and slows down (its speed multiplied by decelerationRate each real second), stopping
// at the bounds. LateUpdate moves it, on real time, so it also glides while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Listeners<Vec2> onValueChanged;
    // A bar's handle (optional), stretched in its bar along the scrolling axis to the part of the
    // content in view and moved with it; the bar hides while the content fits the view.
    Ref<RectTransform> scrollbarHandle;

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(const Vec2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
    bool isDragging() const { return dragging_; }
    Vec2 velocity() const { return velocity_; }  // screen pixels per second
    void StopMovement() { velocity_ = Vec2{0.f}; }
    // The mouse wheel: lines (+Y away from the player: towards the top; +X: to the right), each
    // scrollSensitivity screen pixels; a view that scrolls only sideways takes the wheel's Y.
    float scrollSensitivity = 60.f;
    void Scroll(Vec2 lines);
    // Back at the top (and the left), not moving: how a panel opens.
    void ScrollToTop();

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;
    void OnDisable() override { StopMovement(); }

private:
    RectTransform* View() const;
    void PlaceScrollbar();
    // Moves the content by a screen-pixel offset, clamped to the bounds; returns the offset moved.
    Vec2 MoveContent(Vec2 screenDelta);
    bool dragging_ = false;
    Vec2 velocity_{0.f};
};

}  // namespace eng::ui
