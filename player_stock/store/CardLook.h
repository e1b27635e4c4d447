#pragma once
// What the store canvas's cards share: showing or hiding a part that may be absent, and binding
// a button to an operation of a card that may be destroyed before the tap.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace garmora {

inline void SetShown(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
inline void SetShown(eng::Component* part, bool on) {
    if (part) part->gameObject()->SetActive(on);
}

// Adds owner->fn as a listener of the button's click; nothing without a button.
template <class C>
void OnClick(eng::ui::Button* button, C* owner, void (C::*fn)()) {
    if (!button) return;
    eng::Ref<C> self(owner);
    button->onClick.AddListener([self, fn] {
        if (C* c = self.Get()) (c->*fn)();
    });
}

}  // namespace garmora
