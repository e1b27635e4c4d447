#pragma once
// The checkout counter as a world object: "Interact to perform checkouts." Using it flies a
// counter camera from the player's eyes to a view over the counter (1 s), hides the player and
// the walking controls and sets GameConstants::playerAtCounter; the Leave button flies back
// (0.25 s) and restores everything. While a cashier is hired the counter cannot be used.
//
//   Start  the counter camera is off until the player comes to the counter.
#include "engine/core/Ref.h"
#include "player_stock/interaction/Interactable.h"

namespace eng {
class Camera;
class Collider;
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class AspectFovFitter;
class CheckOutSystem;

class CashCounterInteractable : public Interactable {
public:
    static constexpr const char* kHint = "Interact to perform checkouts.";

    eng::GameObject* cashCounterCam = nullptr;      // the counter camera's object
    eng::Camera* cashCounterCamera = nullptr;
    AspectFovFitter* cashCounterFovFitter = nullptr;  // fits the counter view to the screen
    eng::Transform* cashCounterCamPos = nullptr;    // the camera's pose at the counter
    eng::Transform* cashCounterPlayerPos = nullptr; // where the hidden player is put
    eng::Collider* myCollider = nullptr;
    float playerCamFOV = 60.f;
    float counterCamFOV = 55.f;  // the fitted angle, stored on each arrival
    float flyInTime = 1.f;
    float flyOutTime = 0.25f;
    bool once = false;
    // The change panel and the keypad, closed when the player is taken away from the counter.
    CheckOutSystem* checkOutSystem = nullptr;
    // The till's screen and its panels, shown while the player serves.
    eng::GameObject* checkoutCanvas = nullptr;

    void OnRaycastHit() override;
    void OnRaycastExit() override;
    bool OnTouchUp() override;
    void GoToCashCounter();
    void OnLeaveCashCounter();
    void OnCashierHired();
    void OnCashierShiftOver();
    bool IsFlying() const { return flying_; }

protected:
    void Start() override;

private:
    bool Usable() const;
    void SetPlayerView(bool atCounter);
    bool flying_ = false;
};

}  // namespace garmora
