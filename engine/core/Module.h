#pragma once
// An engine module (physics, tweens, UI, input, audio, rendering) hooked into the frame loop.
namespace eng {

class Engine;

class Module {
public:
    virtual ~Module() = default;
    // Lower runs first within each hook.
    virtual int Priority() const { return 0; }
    virtual void BeginFrame() {}          // before Start and the fixed steps (input, UI events)
    virtual void FixedStep(float /*dt*/) {}  // after the components' FixedUpdate of that step
    virtual void Update() {}              // after Update, routines and delayed calls (tweens)
    virtual void LateUpdate() {}          // after the components' LateUpdate
    virtual void EndFrame() {}            // after destruction at the end of the frame
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnObjectDestroyed(class GameObject& /*go*/) {}
};

}  // namespace eng
