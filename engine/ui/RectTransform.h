#pragma once
// The rectangle of an interface element, relative to its parent's rectangle.
//
// anchorMin and anchorMax mark a region of the parent's rectangle (0..1 on each axis); the
// element's size is that region's size plus sizeDelta; its pivot (0..1 within itself) sits at
// the pivot's point of the anchor region moved by anchoredPosition. anchoredPosition is the x and
// y of the transform's local position, and the transform's local scale scales the element and its
// children about the pivot, so moving and scaling tweens of the transform move and scale the
// element. Rotation is not applied to interface rectangles.
//
// The layout pass of the UI system writes the resolved screen rectangle back into each element;
// read it through UiSystem (which refreshes the layout first) or, in a painter, from the draw list.
#include <cstdint>

#include "engine/ui/UiPart.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace eng::ui {

class RectTransform : public UiPart {
public:
    RectTransform() : UiPart(Kind::Rect) {}
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.f, 100.f};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& p);

    // Anchors at one point of the parent (min = max = at), with a fixed size.
    void SetAnchor(const Vec2& at, const Vec2& size, const Vec2& position = Vec2{0.f});
    // Stretches over the parent's rectangle, inset by the given margins (left, bottom, right, top).
    void Stretch(const Vec4& insets = Vec4{0.f});

    // ---- written by the layout pass (screen pixels, bottom-left origin)
    const Rect& screenRect() const { return screenRect_; }
    const Rect& clipRect() const { return clipRect_; }
    // The element's own rectangle in its local units, pivot at the origin.
    const Rect& localRect() const { return localRect_; }
    Vec2 pivotScreen() const { return pivotScreen_; }
    Vec2 scaleToScreen() const { return scaleToScreen_; }  // local units to screen pixels
    float groupAlpha() const { return alpha_; }  // product of the canvas groups above it
    std::uint64_t layoutStamp() const { return stamp_; }

private:
    friend class UiSystem;
    Rect screenRect_;
    Rect clipRect_;
    Rect localRect_;
    Vec2 pivotScreen_{0.f};
    Vec2 scaleToScreen_{1.f};
    float alpha_ = 1.f;
    std::uint64_t stamp_ = 0;
};

}  // namespace eng::ui
