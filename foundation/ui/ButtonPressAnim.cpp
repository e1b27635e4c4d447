/*
 * Pointer down and pointer up each stop any running scale change and start a coroutine that moves
 * the rectangle to the new scale. The coroutine starts from the current scale, so releasing
 * halfway through a press grows the button back from where it stands, without a jump.
 */
#include "foundation/ui/ButtonPressAnim.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace garmora {

void ButtonPressAnim::OnEnable() {
    if (eng::ui::RectTransform* rt = rectTransform.Get()) rt->transform()->setLocalScale(normalScale);
}

void ButtonPressAnim::OnPointerDown(eng::ui::PointerEventData&) { ScaleTowards(pressedScale); }

void ButtonPressAnim::OnPointerUp(eng::ui::PointerEventData&) { ScaleTowards(normalScale); }

void ButtonPressAnim::ScaleTowards(const eng::Vec3& target) {
    StopAllCoroutines();
    if (!rectTransform.Get()) {
        GM_WARN("button press scale on '", name(), "' has no rectangle to scale");
        return;
    }
    StartCoroutine(ScaleRoutine(target));
}

// The target is taken by value because the coroutine outlives the call that started it.
eng::Routine ButtonPressAnim::ScaleRoutine(eng::Vec3 target) {
    eng::ui::RectTransform* rt = rectTransform.Get();
    if (!rt) co_return;
    eng::Transform* t = rt->transform();
    const eng::Vec3 start = t->localScale();
    float k = 0.f;
    // With 0.1 seconds and 0.016 second frames, progress grows by 0.16, passes 1 after seven
    // frames, and the exact target is written.
    for (;;) {
        // A zero or negative speed means no animation: straight to the target.
        if (k >= 1.f || animationSpeed <= 0.f) {
            t->setLocalScale(target);
            co_return;
        }
        t->setLocalScale(start + (target - start) * std::clamp(k, 0.f, 1.f));
        k += eng::Time::deltaTime() / animationSpeed;
        co_await eng::NextFrame{};
        // The rectangle may have gone during the wait, so it is checked before the next write.
        if (!rectTransform.Get()) co_return;
    }
}

}  // namespace garmora
