/*
 * Queues injected input and turns it once per frame into touch states. BeginFrame ages the
 * touches, applies the queue so that a finger begins or ends at most once per frame, lets the UI
 * handle touches, text and scrolls, and then has DispatchWorld send mouse-style calls to the
 * picked scene objects. Events that come too early for their finger stay queued for the next
 * frame. Named axes are kept apart from the queue and read directly. The static Input and Screen
 * calls at the end forward to the current engine's module, with fallback values when there is
 * none.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace eng {
namespace {

// One NaN or infinite coordinate would carry on into a touch's position and its summed delta, so
// the Inject calls drop such input before it is stored.
bool Finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void InputSystem::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        GM_WARN("screen size ", width, "x", height, " refused; keeping ", screenWidth(), "x", screenHeight());
        return;
    }
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

void InputSystem::InjectDown(int id, const Vec2& p) {
    if (!Finite(p)) return;
    queue_.push_back({Queued::Kind::Down, id, p});
}
void InputSystem::InjectMove(int id, const Vec2& p) {
    if (!Finite(p)) return;
    queue_.push_back({Queued::Kind::Move, id, p});
}
void InputSystem::InjectUp(int id, const Vec2& p) {
    if (!Finite(p)) return;
    queue_.push_back({Queued::Kind::Up, id, p});
}
// The zero position is only a filler: BeginFrame ignores it and a cancelled touch ends where it
// last was.
void InputSystem::InjectCancel(int id) { queue_.push_back({Queued::Kind::Cancel, id, Vec2{0.f}}); }
void InputSystem::InjectHover(const Vec2& p) {
    if (!Finite(p)) return;
    queue_.push_back({Queued::Kind::Hover, -1, p});
}
void InputSystem::InjectText(const std::string& s) {
    if (!s.empty()) text_.push_back({TextInputEvent::Kind::Text, s});
}
// Look motion is summed instead of queued: (3, 0) and (2, 1) within one frame are read as (5, 1).
void InputSystem::InjectLookMotion(const Vec2& pixels) {
    if (Finite(pixels)) pendingLook_ += pixels;
}
void InputSystem::InjectScroll(const Vec2& p, const Vec2& delta) {
    if (!Finite(p) || !Finite(delta)) return;
    queue_.push_back({Queued::Kind::Scroll, -1, p, delta});
}
void InputSystem::InjectBackspace() { text_.push_back({TextInputEvent::Kind::Backspace, {}}); }
void InputSystem::InjectSubmit() { text_.push_back({TextInputEvent::Kind::Submit, {}}); }

// Starts from the touch as of the last BeginFrame and replays the queued events over it, so the
// latest one decides: a held finger with Up and then Down waiting counts as down.
bool InputSystem::IsFingerDown(int id) const {
    bool down = false;
    for (const Touch& t : touches_)
        if (t.fingerId == id) down = !t.ended();
    for (const Queued& q : queue_) {
        if (q.fingerId != id) continue;
        if (q.kind == Queued::Kind::Down) down = true;
        if (q.kind == Queued::Kind::Up || q.kind == Queued::Kind::Cancel) down = false;
    }
    return down;
}

const Touch* InputSystem::FindTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void InputSystem::BeginFrame() {
    // Last frame's ended touches go; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.ended(); });
    // Ended touches are already gone here, which frees their finger ids for a Down held back from
    // the last frame.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2{0.f};
    }
    // While events are off, Up and Cancel still pass, so that fingers already down can end;
    // presses, moves, scrolls, text and look motion are dropped.
    if (!eventsEnabled_) {
        std::erase_if(queue_, [](const Queued& q) { return q.kind != Queued::Kind::Up && q.kind != Queued::Kind::Cancel; });
        text_.clear();
        pendingLook_ = Vec2{0.f};
    }
    lookMotion_ = pendingLook_;
    pendingLook_ = Vec2{0.f};
    std::vector<Queued> scrolls;
    std::set<int> changed;  // fingers that began or ended this frame
    std::set<int> blocked;  // fingers whose remaining events wait for the next frame
    std::vector<Queued> later;
    // Down, Move and Up of one finger arriving together spread over two frames: the first shows
    // Began and keeps Move and Up for later, the second applies both and shows Ended with the
    // whole movement as its delta. A further Down would wait for the third frame.
    for (const Queued& q : queue_) {
        if (q.kind == Queued::Kind::Hover) {
            pointer_ = q.position;
            continue;
        }
        if (q.kind == Queued::Kind::Scroll) {
            scrolls.push_back(q);
            continue;
        }
        // Once one event of a finger waits, its later ones wait too; otherwise an Up could
        // overtake the Move before it.
        if (blocked.count(q.fingerId)) {
            later.push_back(q);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == q.fingerId; });
        // Points into touches_, which a push_back may move; the one below runs only when no touch
        // was found.
        Touch* t = it == touches_.end() ? nullptr : &*it;
        switch (q.kind) {
            case Queued::Kind::Down:
                if (t) {
                    // The finger's touch ended earlier in this frame and still holds the id, so
                    // the new press waits until that touch has been removed.
                    if (changed.count(q.fingerId) || t->ended()) {
                        blocked.insert(q.fingerId);
                        later.push_back(q);
                    } else {
                        GM_DEBUG("finger ", q.fingerId, " pressed while already down; taken as a move");
                        t->deltaPosition += q.position - t->position;
                        t->position = q.position;
                        t->phase = TouchPhase::Moved;
                    }
                    break;
                }
                touches_.push_back({q.fingerId, q.position, Vec2{0.f}, q.position, TouchPhase::Began, false});
                changed.insert(q.fingerId);
                pointer_ = q.position;
                break;
            case Queued::Kind::Move:
                // A finger without a touch, such as one whose press was dropped while events were
                // off, has nothing to move.
                if (!t) break;
                if (changed.count(q.fingerId)) {
                    blocked.insert(q.fingerId);
                    later.push_back(q);
                    break;
                }
                // Deltas add up over the frame: moves from x 10 to 12 and then to 15 give 2 + 3 =
                // 5.
                t->deltaPosition += q.position - t->position;
                t->position = q.position;
                t->phase = TouchPhase::Moved;
                pointer_ = q.position;
                break;
            case Queued::Kind::Up:
            case Queued::Kind::Cancel:
                if (!t) break;
                if (changed.count(q.fingerId)) {
                    blocked.insert(q.fingerId);
                    later.push_back(q);
                    break;
                }
                if (q.kind == Queued::Kind::Up) {
                    t->deltaPosition += q.position - t->position;
                    t->position = q.position;
                    pointer_ = q.position;
                }
                t->phase = q.kind == Queued::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                changed.insert(q.fingerId);
                break;
            case Queued::Kind::Hover:
            case Queued::Kind::Scroll: break;
        }
    }
    // Replaced before the UI and the world handlers run, so whatever they inject lines up behind
    // the waiting events and is applied next frame.
    queue_ = std::move(later);

    auto* ui = engine_.GetModule<ui::UiSystem>();
    // Cover is tested before the UI handles the touches, so a panel that closes on this very tap
    // still counts as being under it. Moved and stationary touches keep false here; their
    // beganOverUI remembers how they started.
    std::vector<bool> overUI(touches_.size(), false);
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Began || t.ended()) overUI[i] = ui && ui->IsPointerOverUI(t.position);
        if (t.phase == TouchPhase::Began) t.beganOverUI = overUI[i];
    }
    if (ui) {
        ui->ProcessTouches(touches_);
        // Taken out of text_ first, so text injected while the UI handles this batch is kept for
        // the next frame.
        std::vector<TextInputEvent> text = std::move(text_);
        text_.clear();
        ui->ProcessText(text);
        for (const Queued& q : scrolls) ui->Scroll(q.position, q.delta);
    } else {
        // With no UI to read it, text would otherwise pile up and reach a later UI all at once.
        text_.clear();
    }
    DispatchWorld(overUI);
}

// Sends press and release to the object picked when the finger went down, even if the finger has
// since left it. Touches over the UI are sent too, with the overUI flag in the event, so handlers
// have to check it themselves. Moved and stationary touches cause no call.
void InputSystem::DispatchWorld(const std::vector<bool>& overUI) {
    auto send = [](GameObject* go, auto fn) {
        if (!go || go->destroyPending() || !go->activeInHierarchy()) return;
        // Handlers are gathered as Refs before the first call, because a handler may add, disable
        // or destroy components; each one is looked up and checked again right before its turn.
        std::vector<Ref<Component>> list;
        for (auto& c : go->components())
            if (dynamic_cast<MouseHandler*>(c.get())) list.emplace_back(c.get());
        for (auto& r : list)
            if (Component* c = r.Get(); c && c->isActiveAndEnabled()) fn(dynamic_cast<MouseHandler*>(c));
    };
    const std::vector<Touch> frame = touches_;  // handlers may inject more input
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const Touch& t = frame[i];
        MouseEvent e{t.fingerId, t.position, t.startPosition, t.travel(), overUI[i]};
        if (t.phase == TouchPhase::Began) {
            GameObject* go = picker_ ? picker_(t.position) : nullptr;
            // Stored even when nothing was picked, which replaces any older entry of this finger;
            // the release then stops at the null check.
            worldPressed_[t.fingerId] = go;
            send(go, [&](MouseHandler* h) { h->OnMouseDown(e); });
        } else if (t.ended()) {
            auto it = worldPressed_.find(t.fingerId);
            if (it == worldPressed_.end()) continue;
            GameObject* go = it->second.Get();
            // Erased before the handlers run, since one that destroys an object can change
            // worldPressed_ through OnObjectDestroyed and leave the iterator invalid.
            worldPressed_.erase(it);
            if (!go) continue;
            send(go, [&](MouseHandler* h) { h->OnMouseUp(e); });
            // A click needs a real release over the object that was pressed. A cancelled touch
            // gets OnMouseUp but not OnMouseUpAsButton.
            if (t.phase == TouchPhase::Ended && picker_ && picker_(t.position) == go)
                send(go, [&](MouseHandler* h) { h->OnMouseUpAsButton(e); });
        }
    }
}

// The cancels go through the queue, so touches end, and pressed objects get their OnMouseUp, in
// the next BeginFrame. Resuming needs no work.
void InputSystem::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Leaving the app lifts every finger and drops the look still owed.
    for (const Touch& t : touches_)
        if (!t.ended()) InjectCancel(t.fingerId);
    pendingLook_ = Vec2{0.f};
}

// Forgets presses on the destroyed object, so a later release of those fingers sends nothing.
void InputSystem::OnObjectDestroyed(GameObject& go) {
    for (auto it = worldPressed_.begin(); it != worldPressed_.end();)
        it = it->second.Get() == &go ? worldPressed_.erase(it) : std::next(it);
}

// Finger 0 stands in for mouse button 0; other buttons read as not pressed.
bool InputSystem::GetMouseButton(int button) const {
    if (button != 0) return false;
    const Touch* t = FindTouch(0);
    return t && !t->ended();
}
// True for one frame only, because the next BeginFrame turns Began into Stationary or a later
// phase.
bool InputSystem::GetMouseButtonDown(int button) const {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}
// A cancelled touch counts as a release as well.
bool InputSystem::GetMouseButtonUp(int button) const {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->ended();
}

void InputSystem::RegisterVirtualAxis(const std::string& name, const void* owner) {
    auto it = virtualAxes_.find(name);
    if (it != virtualAxes_.end() && it->second.owner != owner)
        GM_WARN("virtual axis '", name, "' registered twice; the later control takes it over");
    // Registering also sets the value back to 0, for a new owner and for the same one again.
    virtualAxes_[name] = {owner, 0.f};
}

void InputSystem::UnregisterVirtualAxis(const std::string& name, const void* owner) {
    auto it = virtualAxes_.find(name);
    // The owner check keeps a control that was taken over from removing the axis of its successor.
    if (it != virtualAxes_.end() && it->second.owner == owner) virtualAxes_.erase(it);
}

// Returns false for a name no control has registered. Values are limited to -1 to 1, so 1.7 is
// stored as 1, and NaN or infinity as 0.
bool InputSystem::SetVirtualAxis(const std::string& name, float value) {
    auto it = virtualAxes_.find(name);
    if (it == virtualAxes_.end()) return false;
    it->second.value = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
    return true;
}

// Needs no registration: the first write creates the axis. GetAxis reads it only when no virtual
// axis has the same name.
void InputSystem::SetInputAxis(const std::string& name, float value) {
    inputAxes_[name] = std::isfinite(value) ? std::clamp(value, -1.f, 1.f) : 0.f;
}

// Repeating the current state returns early, so the cancels are queued once per switch-off. They
// pass BeginFrame's filter and end the held touches there.
void InputSystem::SetEventsEnabled(bool on) {
    if (eventsEnabled_ == on) return;
    eventsEnabled_ = on;
    if (!on)
        for (const Touch& t : touches_)
            if (!t.ended()) InjectCancel(t.fingerId);
}

float InputSystem::GetAxis(const std::string& name) const {
    // Stored axis values are kept while events are off and show again once they are back on.
    if (!eventsEnabled_) return 0.f;
    if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) return it->second.value;
    if (auto it = inputAxes_.find(name); it != inputAxes_.end()) return it->second;
    return 0.f;
}

void InputSystem::RegisterJoystick(OnScreenJoystick* j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) joysticks_.push_back(j);
}
void InputSystem::UnregisterJoystick(OnScreenJoystick* j) { std::erase(joysticks_, j); }

// ------------------------------------------------------------------ short forms

namespace {
// Null before an engine exists or when it has no input module; the short forms below then answer
// with neutral values instead of failing.
InputSystem* Current() { return Engine::HasCurrent() ? Engine::Current().GetModule<InputSystem>() : nullptr; }
}  // namespace

int Input::touchCount() {
    auto* in = Current();
    return in ? in->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* in = Current();
    // An index outside the current touches gives a default Touch, so a loop running past
    // touchCount reads no foreign memory.
    if (!in || index < 0 || index >= in->touchCount()) return {};
    return in->touches()[static_cast<std::size_t>(index)];
}
Vec2 Input::mousePosition() {
    auto* in = Current();
    return in ? in->pointerPosition() : Vec2{0.f};
}
float Input::GetAxis(const std::string& name) {
    auto* in = Current();
    return in ? in->GetAxis(name) : 0.f;
}
// GetAxis applies no smoothing, so the raw value is the same.
float Input::GetAxisRaw(const std::string& name) { return GetAxis(name); }
bool Input::GetMouseButton(int b) {
    auto* in = Current();
    return in && in->GetMouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    auto* in = Current();
    return in && in->GetMouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    auto* in = Current();
    return in && in->GetMouseButtonUp(b);
}
int Screen::width() {
    auto* in = Current();
    return in ? in->screenWidth() : 1280;
}
int Screen::height() {
    auto* in = Current();
    return in ? in->screenHeight() : 720;
}

}  // namespace eng
