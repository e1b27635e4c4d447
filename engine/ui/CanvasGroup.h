#pragma once
// A group over an element and its children: multiplies their alpha, and can make them
// non-interactable or let pointer events pass through them. With ignoreParentGroups the groups
// above it no longer apply.
#include "engine/ui/UiPart.h"

namespace eng::ui {

class CanvasGroup : public UiPart {
public:
    CanvasGroup() : UiPart(Kind::Group) {}
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Masks the children of its element to the element's rectangle (drawing and pointer events).
class RectMask : public UiPart {
public:
    RectMask() : UiPart(Kind::Mask) {}
};

}  // namespace eng::ui
