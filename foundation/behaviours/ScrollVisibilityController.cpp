/*
 * Follows a scroll view and switches its images by bands of four. Start gathers the content's
 * children, subscribes to position changes and refreshes once; OnDestroy removes the subscription.
 */
#include "foundation/behaviours/ScrollVisibilityController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace garmora {

void ScrollVisibilityController::Start() {
    // Children are appended, so entries already in the list keep the lower indices that Refresh
    // counts from.
    if (eng::ui::RectTransform* c = content.Get())
        for (int i = 0; i < c->transform()->childCount(); ++i) images.emplace_back(c->transform()->GetChild(i)->gameObject());
    totalImages = static_cast<int>(images.size());
    if (eng::ui::ScrollRect* s = scrollRect.Get()) {
        // The listener holds a reference that it tests first, so a call after this component is
        // gone does nothing.
        eng::Ref<ScrollVisibilityController> self(this);
        listener_ = s->onValueChanged.AddListener([self](eng::Vec2) {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void ScrollVisibilityController::OnDestroy() {
    if (eng::ui::ScrollRect* s = scrollRect.Get(); s && listener_) s->onValueChanged.RemoveListener(listener_);
}

void ScrollVisibilityController::Refresh() {
    eng::ui::ScrollRect* s = scrollRect.Get();
    if (!s) return;
    normalizedY = s->verticalNormalizedPosition();
    int first = -1;
    if (normalizedY > 0 && normalizedY < 0.25f)
        first = 0;
    else if (normalizedY >= 0.25f && normalizedY < 0.5f)
        first = 4;
    else if (normalizedY >= 0.5f && normalizedY < 0.75f)
        first = 8;
    if (first < 0) return;
    const int count = static_cast<int>(images.size());
    // At position 0.3 first is 4: images 4 to 7 are activated, 8 onward deactivated, and 0 to 3
    // not touched.
    for (int i = first; i < count; ++i)
        if (eng::GameObject* go = images[static_cast<std::size_t>(i)].Get()) go->SetActive(i < first + 4);
}

}  // namespace garmora
