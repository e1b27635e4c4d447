/*
 * Keeps a cached active-in-hierarchy flag for each object and asks the engine to activate or
 * deactivate a subtree when that flag flips. The other code here walks the transform tree for
 * layers and persistence and hands new components to the engine.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name, std::uint64_t id)
    : engine_(engine), name_(std::move(name)), id_(id), transform_(this) {}

// Refs share this token, so each of them reads as null from here on.
GameObject::~GameObject() { *alive_ = false; }

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    // A subtree whose flag does not change has descendants that do not change either.
    if (now == activeInHierarchy_) return;
    // Stored before the recursion because the children compute their flag from this one.
    activeInHierarchy_ = now;
    for (Transform* c : transform_.children()) c->gameObject()->RefreshActiveInHierarchy();
}

bool GameObject::persistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->persistent_;
}

void GameObject::SetLayerRecursively(int l) {
    setLayer(l);
    for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(l);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    // Under an inactive parent both readings are false, so only activeSelf_ changes.
    if (was == now) return;
    if (now)
        engine_.ActivateTree(this);
    else
        engine_.DeactivateTree(this);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    // Reads the cached flag without recomputing it, so RefreshActiveInHierarchy has to run first.
    const bool now = activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        engine_.ActivateTree(this);
    else
        engine_.DeactivateTree(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before registration, so the engine receives a component that already has its owner.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    engine_.RegisterComponent(raw);
}

}  // namespace eng
