#pragma once
// Pointer events of the interface and the handler interfaces components implement to get them.
//
// The event system hit-tests the top-most graphic under a pointer and sends each event to the
// nearest object, from the hit element up through its parents, that has an active and enabled
// component handling it:
//   down        when a touch begins;
//   up          when it ends, to the object that got the down;
//   click       when it ends over the same click handler it went down on, unless a drag of
//               another object took it over;
//   enter/exit  as the touch moves onto or off elements (and exit when it ends);
//   begin-drag, drag, end-drag  once the touch moved more than the drag threshold (or at once for
//               handlers that turn useDragThreshold off in OnInitializePotentialDrag).
// A handler component implements the matching interface beside eng::Component:
//   class PressScale : public eng::Component, public eng::ui::IPointerDownHandler { ... };
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng::ui {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.f};       // screen pixels, bottom-left origin
    Vec2 delta{0.f};          // movement since the last event of this pointer
    Vec2 pressPosition{0.f};  // where it went down
    Ref<GameObject> pointerCurrentRaycast;  // top-most element under the pointer now
    Ref<GameObject> pointerPress;           // the object that took the down
    Ref<GameObject> pointerDrag;            // the object that takes drags
    Ref<GameObject> pointerEnter;           // the element the pointer is over
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
};

enum class PointerEventKind { Down, Up, Click, Enter, Exit, InitializePotentialDrag, BeginDrag, Drag, EndDrag };

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace eng::ui
