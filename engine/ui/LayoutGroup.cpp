/*
 * Measures and places the children of a layout group. ContentSize and Arrange both take their
 * children from LaidOut and their grid columns from Columns, so size and placement agree when
 * given the same inner width. ContentSize only reads, while Arrange overwrites each child's
 * anchors, size and position but leaves the group's own size alone.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {

// Keeps child order, which becomes layout order. Inactive children and those without a
// RectTransform take up no space.
std::vector<RectTransform*> LaidOut(const GameObject* go) {
    std::vector<RectTransform*> out;
    for (Transform* c : go->transform()->children())
        if (c->gameObject()->activeSelf())
            if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

int Columns(const LayoutGroup& g, float innerWidth) {
    if (g.constraintCount > 0) return g.constraintCount;
    const float step = g.cellSize.x + g.spacing.x;
    if (step <= 0) return 1;
    // n cells have only n - 1 gaps, so one spacing is added to the width before dividing: width
    // 320, cell 100 and spacing 10 give 330 / 110 = 3. At least one column is kept, since callers
    // divide by the result.
    return std::max(1, static_cast<int>(std::floor((innerWidth + g.spacing.x) / step)));
}

}  // namespace

Vec2 LayoutGroup::ContentSize(float innerWidth) const {
    const auto kids = LaidOut(gameObject());
    const float n = static_cast<float>(kids.size());
    Vec2 size{padding.left + padding.right, padding.top + padding.bottom};
    // Without this return, n - 1 would be -1 and take a spacing off the padding.
    if (kids.empty()) return size;
    switch (kind) {
        case Kind::Vertical:
            for (auto* k : kids) size.y += k->sizeDelta.y;
            size.y += spacing.y * (n - 1);
            break;
        case Kind::Horizontal:
            for (auto* k : kids) size.x += k->sizeDelta.x;
            size.x += spacing.x * (n - 1);
            break;
        case Kind::Grid: {
            const int cols = Columns(*this, innerWidth);
            // Rounds up so a part-filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
            const int rows = (static_cast<int>(kids.size()) + cols - 1) / cols;
            const int usedCols = std::min(cols, static_cast<int>(kids.size()));
            size.x += usedCols * cellSize.x + (usedCols - 1) * spacing.x;
            size.y += rows * cellSize.y + (rows - 1) * spacing.y;
            break;
        }
    }
    return size;
}

void LayoutGroup::Arrange(const Vec2& ownSize) const {
    const auto kids = LaidOut(gameObject());
    const float innerW = ownSize.x - padding.left - padding.right;
    const float innerH = ownSize.y - padding.top - padding.bottom;
    // Positions are measured from the parent's top-left corner: x right, y down.
    auto place = [](RectTransform* k, float x, float y, float w, float h) {
        // With both anchors on one point, sizeDelta is the child's actual size.
        k->anchorMin = k->anchorMax = {0.f, 1.f};
        k->sizeDelta = {w, h};
        // The position is that of the pivot, and y is negated because it grows upwards there. A
        // 100 by 40 child at (10, 20) with a centred pivot gets (60, -40).
        k->setAnchoredPosition({x + k->pivot.x * w, -(y + (1 - k->pivot.y) * h)});
    };
    float cursor = 0;
    int i = 0;
    const int cols = kind == Kind::Grid ? Columns(*this, innerW) : 1;
    for (auto* k : kids) {
        switch (kind) {
            case Kind::Vertical: {
                // A stretched width is written into sizeDelta, so the child's earlier width is not
                // kept.
                const float w = controlChildWidth ? innerW : k->sizeDelta.x;
                place(k, padding.left, padding.top + cursor, w, k->sizeDelta.y);
                cursor += k->sizeDelta.y + spacing.y;
                break;
            }
            case Kind::Horizontal: {
                const float h = controlChildHeight ? innerH : k->sizeDelta.y;
                place(k, padding.left + cursor, padding.top, k->sizeDelta.x, h);
                cursor += k->sizeDelta.x + spacing.x;
                break;
            }
            case Kind::Grid: {
                // Fills row by row: with 3 columns, index 4 lands in column 1, row 1.
                const int col = i % cols, row = i / cols;
                place(k, padding.left + col * (cellSize.x + spacing.x), padding.top + row * (cellSize.y + spacing.y),
                      cellSize.x, cellSize.y);
                break;
            }
        }
        ++i;
    }
}

}  // namespace eng::ui
