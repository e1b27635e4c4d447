#pragma once
// Base of every behaviour attached to a scene object.
//
// Callback order, per component:
//   Awake       once, when its object is first active in the hierarchy (even if the component is disabled);
//               in a scene being loaded, all at once after the scene is built, by ExecutionOrder().
//   OnEnable    after Awake and on every later activation while enabled.
//   Start       once, before its first Update, when active and enabled.
//   FixedUpdate every fixed step of game time (none while time scale is 0).
//   Update, LateUpdate  every frame while active and enabled.
//   OnDisable   when it or its object stops being active and enabled, and before OnDestroy.
//   OnDestroy   at the end of the frame it was destroyed in, if it had woken.
//   OnApplicationPause(bool), OnApplicationFocus(bool), OnApplicationQuit  while active and enabled.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }

    // Lower runs earlier for Awake and Start within a scene load or a frame. Declare it where
    // one manager must be awake before another.
    virtual int ExecutionOrder() const { return 0; }

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Delayed and repeating calls, by name (game time). Cancel by name or all at once.
    void Invoke(const std::string& method, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    const AliveToken& AliveFlag() const { return alive_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions mark the callback as not handled, and the engine calls it no more (as
    // with the contact messages below): an override must not call them.
    virtual void FixedUpdate() { unhandledFrame_ |= kFixedUpdateCall; }
    virtual void Update() { unhandledFrame_ |= kUpdateCall; }
    virtual void LateUpdate() { unhandledFrame_ |= kLateUpdateCall; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics contacts (raised by the physics module), only on components that handle them: the
    // first time one of these base versions runs it marks the message as not handled, and the
    // module asks that component no more. An override that handles the message must not call
    // the base version.
    enum ContactMessage : std::uint8_t {
        kTriggerEnterMessage = 1 << 0,
        kTriggerStayMessage = 1 << 1,
        kTriggerExitMessage = 1 << 2,
        kCollisionEnterMessage = 1 << 3,
        kCollisionStayMessage = 1 << 4,
        kCollisionExitMessage = 1 << 5,
    };
    virtual void OnTriggerEnter(Collider& /*other*/) { unhandledContacts_ |= kTriggerEnterMessage; }
    virtual void OnTriggerStay(Collider& /*other*/) { unhandledContacts_ |= kTriggerStayMessage; }
    virtual void OnTriggerExit(Collider& /*other*/) { unhandledContacts_ |= kTriggerExitMessage; }
    virtual void OnCollisionEnter(const Collision& /*c*/) { unhandledContacts_ |= kCollisionEnterMessage; }
    virtual void OnCollisionStay(const Collision& /*c*/) { unhandledContacts_ |= kCollisionStayMessage; }
    virtual void OnCollisionExit(const Collision& /*c*/) { unhandledContacts_ |= kCollisionExitMessage; }
    // False once the component was found not to handle the message.
    bool MayHandle(ContactMessage m) const { return (unhandledContacts_ & m) == 0; }

    // The per-frame callbacks, as the engine keeps one list of components for each.
    enum FrameCall : std::uint8_t {
        kFixedUpdateCall = 1 << 0,
        kUpdateCall = 1 << 1,
        kLateUpdateCall = 1 << 2,
    };

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    AliveToken alive_ = std::make_shared<bool>(true);
    std::uint64_t order_ = 0;  // creation order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyPending_ = false;
    bool startQueued_ = false;   // waits in the engine's list of components to start
    std::uint8_t unhandledContacts_ = 0;
    std::uint8_t unhandledFrame_ = 0;  // FrameCall bits found not handled
    std::uint8_t inFrameLists_ = 0;    // FrameCall bits of the engine's lists it is in
    std::uint8_t frameDrop_ = 0;       // FrameCall bits of the lists it leaves after their pass
};

}  // namespace eng
