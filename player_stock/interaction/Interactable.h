#pragma once
// The base of every object the player can use in the world: it can be targeted by the
// screen-centre ray (InteractionManager) and tapped.
//
// Targeting calls OnRaycastHit when the crosshair reaches the object and OnRaycastExit when it
// leaves. The base turns the highlight on and off and hides the hint line on exit; a subclass
// calls the base, then binds its action to the HUD's action button:
//     GameplayCanvas::ResetActionBttn(); GameplayCanvas::ActivateActionBttn(true, false, false);
//     actionBttn->onClick.AddListener(...); UICanvases::ShowHint("...");
// and on exit calls the base, then ResetActionBttn().
//
// Taps: a touch that begins on the object's collider calls OnTouchDown; its release calls
// OnTouchUp, whose base is the tap test: true only when the pointer is not over the interface,
// it moved at most maxMovementForMouseInput pixels since the touch-down, this object is the
// current target, canInteract holds and no tutorial runs. An override calls the base test, adds
// its own guards, runs its click action and returns true; otherwise false.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"

namespace garmora {

class HighlightState;

class Interactable : public eng::Component, public eng::MouseHandler {
public:
    bool canInteract = true;
    float raycastDetectionLength = 7.f;  // farthest hit, in world units, that still targets it
    HighlightState* highlightState = nullptr;  // may be absent
    bool isMouseDown = false;
    float maxMovementForMouseInput = 5.f;  // pixels between touch-down and release for a tap
    eng::Vec3 mouseDownPosition{0.f};      // pointer at the last touch-down (z = 0)
    float distance = 0;                    // pointer travel measured at the last release

    virtual void SetInteractable(bool state);
    virtual void OnTouchDown();
    virtual bool OnTouchUp();
    virtual void OnPickedForPlacement() {}
    virtual void OnPicked() {}
    virtual void OnRaycastHit();
    virtual void OnRaycastExit();

    // The input system's world taps, forwarded to OnTouchDown / OnTouchUp.
    void OnMouseDown(const eng::MouseEvent& e) override;
    void OnMouseUp(const eng::MouseEvent& e) override;

protected:
    // destroy: a target destroyed while targeted leaves the targeting first (its exit runs), so
    // its action, highlight and hint go with it; nothing is reached while the scene is torn down.
    void OnDestroy() override;
    // The pointer now: the position of the touch being handled, else the input's pointer.
    eng::Vec2 PointerPosition() const;
    // The pointer is over an interface element now.
    bool PointerOverUI() const;

private:
    const eng::MouseEvent* event_ = nullptr;  // set while a world tap is being handled
};

}  // namespace garmora
