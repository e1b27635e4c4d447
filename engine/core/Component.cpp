/*
 * Forwards a component's requests to its owner object and to the engine, which keeps the routines
 * and delayed calls. The alive flag is shared, so whoever holds a copy can still learn of the
 * death after the component is freed.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

Component::~Component() { *alive_ = false; }

Transform* Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && owner_ && owner_->activeInHierarchy();
}

// Before Awake only the flag changes, since WakeComponent reads it later; the same holds on an
// inactive object, where ActivateTree does. OnEnable or OnDisable is therefore triggered here just
// for a woken component on an active object.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (on)
        owner_->engine().EnableComponent(this);
    else
        owner_->engine().DisableComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { engine().StopRoutine(handle); }
void Component::StopAllCoroutines() { engine().StopRoutines(this); }

// A negative rate marks a call that runs once.
void Component::Invoke(const std::string& method, float delay, std::function<void()> fn) {
    engine().AddInvoke(this, method, delay, -1.f, std::move(fn));
}
void Component::InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> fn) {
    engine().AddInvoke(this, method, delay, rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& method) { engine().CancelInvokes(this, &method); }
void Component::CancelInvoke() { engine().CancelInvokes(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return engine().IsInvoking(this, &method); }
bool Component::IsInvoking() const { return engine().IsInvoking(this, nullptr); }

}  // namespace eng
