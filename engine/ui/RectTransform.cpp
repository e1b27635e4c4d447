#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"

namespace eng::ui {

Vec2 RectTransform::anchoredPosition() const {
    const Vec3& p = transform()->localPosition();
    return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
    const Vec3& old = transform()->localPosition();
    transform()->setLocalPosition({p.x, p.y, old.z});
}

void RectTransform::SetAnchor(const Vec2& at, const Vec2& size, const Vec2& position) {
    anchorMin = anchorMax = at;
    sizeDelta = size;
    setAnchoredPosition(position);
}

void RectTransform::Stretch(const Vec4& insets) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    // left, bottom, right, top
    sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
    // With the pivot at p, the pivot point moves by insets.left*(1-p) - insets.right*p.
    setAnchoredPosition({insets.x * (1 - pivot.x) - insets.z * pivot.x, insets.y * (1 - pivot.y) - insets.w * pivot.y});
}

}  // namespace eng::ui
