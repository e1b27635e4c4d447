#pragma once
// The small tap base of the objects tapped at the checkout counter (an item on the counter, the
// customer's cash or card). They are not targeted by the crosshair: a touch-down on the collider
// sets isMouseDown and calls onMouseDown(), the release clears it and calls onMouseUp(). The
// subclasses act on touch-down.
#include "engine/core/Component.h"
#include "engine/input/InputSystem.h"

namespace garmora {

class mIntractable : public eng::Component, public eng::MouseHandler {
public:
    bool isMouseDown = false;
    bool canInteract = true;

    virtual void onMouseDown() {}
    virtual void onMouseUp() {}

    void OnMouseDown(const eng::MouseEvent& e) override;
    void OnMouseUp(const eng::MouseEvent& e) override;
};

}  // namespace garmora
