/*
 * Pops a panel open or shut with two chained scale tweens, the second started when the first
 * completes. Each call first kills the tweens on the panel, so reopening during a close drops the
 * step that would hide the background.
 */
#include "foundation/ui/PopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace garmora {

namespace tw = eng::tween;

void PopPanelRealTime(bool open, eng::GameObject* inner, eng::GameObject* background) {
    constexpr float kPop = 0.35f, kSettle = 0.1f;
    if (!inner || !background) return;
    eng::Transform* t = inner->transform();
    tw::Kill(t);
    // The callbacks run later, when either object may be gone, so they hold Refs and look the
    // object up again.
    eng::Ref<eng::GameObject> bg(background);
    eng::Ref<eng::GameObject> panel(inner);
    if (open) {
        t->setLocalScale(eng::Vec3{0.f});
        background->SetActive(true);
        tw::Scale(t, 1.2f, kPop).SetUpdate(true).OnComplete([panel] {
            if (eng::GameObject* p = panel.Get()) tw::Scale(p->transform(), 1.f, kSettle).SetUpdate(true);
        });
        return;
    }
    tw::Scale(t, 1.2f, kSettle).SetUpdate(true).OnComplete([panel, bg] {
        eng::GameObject* p = panel.Get();
        if (!p) return;
        tw::Scale(p->transform(), 0.f, kPop).SetUpdate(true).OnComplete([bg] {
            if (eng::GameObject* b = bg.Get()) b->SetActive(false);
        });
    });
}

}  // namespace garmora
