/*
 * Snaps one interface rectangle to either of two preset ones through a shared copy step, which
 * does nothing when either rectangle is missing.
 */
#include "foundation/ui/UIPositionSetter.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace garmora {

void UIPositionSetter::SetPositionAndSize(eng::ui::RectTransform* target) {
    eng::ui::RectTransform* own = rect.Get();
    if (!own || !target) return;
    // Anchors and pivot go in first because the anchored position is measured from them.
    own->anchorMin = target->anchorMin;
    own->anchorMax = target->anchorMax;
    own->pivot = target->pivot;
    own->sizeDelta = target->sizeDelta;
    own->setAnchoredPosition(target->anchoredPosition());
    own->transform()->setRotation(target->transform()->rotation());
}

void UIPositionSetter::SetToLeftPosition() { SetPositionAndSize(rectPosLeft.Get()); }
void UIPositionSetter::SetToRightPosition() { SetPositionAndSize(rectPosRight.Get()); }

}  // namespace garmora
