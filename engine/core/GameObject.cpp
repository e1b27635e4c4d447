#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string name, std::uint64_t id)
    : engine_(engine), name_(std::move(name)), id_(id), transform_(this) {}

GameObject::~GameObject() { *alive_ = false; }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr)
        if (!g->activeSelf_) return false;
    return true;
}

bool GameObject::persistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->persistent_;
}

void GameObject::SetLayerRecursively(int l) {
    layer_ = l;
    for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(l);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was == now) return;
    if (now)
        engine_.ActivateTree(this);
    else
        engine_.DeactivateTree(this);
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    const bool now = activeInHierarchy();
    if (now == wasActiveInHierarchy) return;
    if (now)
        engine_.ActivateTree(this);
    else
        engine_.DeactivateTree(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    engine_.RegisterComponent(raw);
}

}  // namespace eng
