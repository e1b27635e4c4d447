#pragma once
// Arranges the active children of an element: in a column (Vertical), a row (Horizontal) or a
// grid of fixed cells filled row by row (Grid), from the top-left corner inside the padding.
// Children keep their own size unless the group controls it (Vertical and Horizontal can stretch
// children across the group). With fitContent the element's own size along the stacking axis (both
// axes for a grid) grows or shrinks to hold its children, which is what a scroll view's content
// needs. The layout pass of the UI system runs it before placing the children.
#include "engine/ui/UiPart.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectTransform;

class LayoutGroup : public UiPart {
public:
    LayoutGroup() : UiPart(UiPart::Kind::Layout) {}
    enum class Kind { Vertical, Horizontal, Grid };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Kind kind = Kind::Vertical;
    Padding padding;
    Vec2 spacing{0.f};
    Vec2 cellSize{100.f, 100.f};  // grid
    int constraintCount = 0;      // grid columns; 0: as many as fit the width
    bool controlChildWidth = false;   // vertical: children span the inner width
    bool controlChildHeight = false;  // horizontal: children span the inner height
    bool fitContent = false;

    // The size the children need along each axis (unused axes give 0).
    Vec2 ContentSize(float innerWidth) const;
    // Places the children inside a rectangle of the given size (local units).
    void Arrange(const Vec2& ownSize) const;
};

}  // namespace eng::ui
