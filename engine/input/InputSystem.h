#pragma once
// The input system: one queue for every pointer, touch and text event (injected by tests, the
// headless script player and the desktop window), turned into this frame's touches at the start
// of each frame, then handed to the UI event system and to world objects under the finger.
//
// Rules of the queue: each finger changes phase at most once per frame, so a press and a release
// queued together are seen in two frames (a tap is never lost); moves queued in one frame add up.
// Touches and the pointer are in screen pixels, origin bottom-left, +Y up.
//
// Pointer look: a mouse that holds the pointer turns the view without a finger. Its motion, in the
// pixels a look finger would have moved for the same turn, adds up in the queue and is this
// frame's lookMotion() (the look drag adds it to the fingers' drag).
//
// Wheel: a scroll at a screen point goes to the scroll view under it (the UI system's Scroll).
//
// Virtual axes: an on-screen control registers an axis name while it is enabled and writes its
// value; GetAxis reads it, else the engine's own input axis of that name (the keyboard in the
// window), else 0.
//
// World taps: a picker (filled by the physics and camera layer) names the object under a screen
// point; components implementing MouseHandler on it get OnMouseDown at the press, OnMouseUp at the
// release (on the object pressed, wherever the finger ends) and OnMouseUpAsButton when the
// release is still over that object.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"

namespace eng {

class Engine;
class GameObject;
class OnScreenJoystick;

// What a world object hears of a finger.
struct MouseEvent {
    int fingerId = 0;
    Vec2 position{0.f};      // now
    Vec2 downPosition{0.f};  // at the press
    float travel = 0;        // straight-line distance between the two
    bool overUI = false;     // the pointer is over an interface element now
};

// The tap rule: a release counts as a tap when the finger moved at most maxMovement pixels since
// the press and is not over the interface.
struct TapRule {
    float maxMovement = 5.f;
    bool Accepts(const MouseEvent& e) const { return !e.overUI && e.travel <= maxMovement; }
};

// Components on world objects implement what they need.
class MouseHandler {
public:
    virtual ~MouseHandler() = default;
    virtual void OnMouseDown(const MouseEvent& /*e*/) {}
    virtual void OnMouseUp(const MouseEvent& /*e*/) {}
    virtual void OnMouseUpAsButton(const MouseEvent& /*e*/) {}
};

class InputSystem : public Module {
public:
    using WorldPicker = std::function<GameObject*(const Vec2& screen)>;

    explicit InputSystem(Engine& engine) : engine_(engine) {}
    int Priority() const override { return -100; }
    void BeginFrame() override;
    void OnApplicationPause(bool paused) override;
    void OnObjectDestroyed(GameObject& go) override;

    // ---- screen (default 1280 x 720)
    Vec2 screenSize() const { return screen_; }
    int screenWidth() const { return static_cast<int>(screen_.x); }
    int screenHeight() const { return static_cast<int>(screen_.y); }
    // Sizes below 1 pixel are refused (logged, the old size kept).
    void SetScreenSize(int width, int height);

    // ---- injection (all go through the queue)
    void InjectDown(int fingerId, const Vec2& position);
    void InjectMove(int fingerId, const Vec2& position);
    void InjectUp(int fingerId, const Vec2& position);
    void InjectCancel(int fingerId);
    // The pointer moving with no finger down (a mouse hovering).
    void InjectHover(const Vec2& position);
    void InjectText(const std::string& utf8);
    void InjectBackspace();
    void InjectSubmit();
    // Look motion with no finger (the mouse holding the pointer), in look-finger pixels.
    void InjectLookMotion(const Vec2& pixels);
    // The wheel turned over a screen point; delta in lines (+Y: away from the player, up).
    void InjectScroll(const Vec2& position, const Vec2& delta);
    bool HasPendingInput() const { return !queue_.empty(); }
    // The event system: while off, no press, move, look, text, scroll or key reaches anything and
    // every axis reads 0; fingers down when it goes off are cancelled (their release still comes).
    void SetEventsEnabled(bool on);
    bool eventsEnabled() const { return eventsEnabled_; }
    // Ids of the fingers that are down (or queued to go down) and not queued to lift.
    bool IsFingerDown(int fingerId) const;

    // ---- this frame
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int fingerId) const;
    Vec2 lookMotion() const { return lookMotion_; }
    Vec2 pointerPosition() const { return pointer_; }
    // The first finger (id 0) stands for the mouse's left button.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // ---- axes
    void RegisterVirtualAxis(const std::string& name, const void* owner);
    // Only the owner that registered the axis removes it.
    void UnregisterVirtualAxis(const std::string& name, const void* owner);
    bool IsVirtualAxisRegistered(const std::string& name) const { return virtualAxes_.count(name) != 0; }
    // False when no control registered the axis.
    bool SetVirtualAxis(const std::string& name, float value);
    // The engine's own axis of that name (keyboard in the window; scripts without a joystick).
    void SetInputAxis(const std::string& name, float value);
    float GetAxis(const std::string& name) const;
    float GetAxisRaw(const std::string& name) const { return GetAxis(name); }
    // The engine's own axis of that name only (the keyboard in the window), even while an
    // on-screen control has registered the name; 0 when never set.
    float GetInputAxis(const std::string& name) const {
        auto it = inputAxes_.find(name);
        return it == inputAxes_.end() ? 0.f : it->second;
    }

    // ---- world taps and on-screen joysticks
    void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
    void RegisterJoystick(OnScreenJoystick* j);
    void UnregisterJoystick(OnScreenJoystick* j);
    const std::vector<OnScreenJoystick*>& joysticks() const { return joysticks_; }

private:
    struct Queued {
        enum class Kind { Down, Move, Up, Cancel, Hover, Scroll } kind;
        int fingerId;
        Vec2 position;
        Vec2 delta{0.f};  // a scroll's
    };
    struct AxisValue {
        const void* owner;
        float value;
    };
    void DispatchWorld(const std::vector<bool>& overUI);

    Engine& engine_;
    Vec2 screen_{1280.f, 720.f};
    std::vector<Queued> queue_;
    std::vector<TextInputEvent> text_;
    std::vector<Touch> touches_;
    Vec2 pointer_{0.f};
    Vec2 pendingLook_{0.f}, lookMotion_{0.f};
    std::map<std::string, AxisValue> virtualAxes_;
    std::map<std::string, float> inputAxes_;
    WorldPicker picker_;
    std::map<int, Ref<GameObject>> worldPressed_;
    std::vector<OnScreenJoystick*> joysticks_;
    bool eventsEnabled_ = true;
};

// Game code's short forms, on the current engine's input system (neutral values without one).
struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    static Vec2 mousePosition();
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

struct Screen {
    static int width();
    static int height();
};

}  // namespace eng
