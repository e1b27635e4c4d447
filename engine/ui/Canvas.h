#pragma once
// A canvas: the root of a tree of interface elements, drawn above the world in sort order
// (higher on top; equal orders in the order the canvases were enabled). Disabling the component
// hides the canvas and stops its events while its object stays active.
//
// CanvasScaler maps a reference resolution to the screen: canvas units are screen pixels divided
// by the scale factor. With MatchWidthOrHeight, the factor blends the width ratio and the height
// ratio on a log2 scale by matchWidthOrHeight (0 width, 1 height); Expand takes the smaller ratio
// (the whole reference fits), Shrink the larger (the reference fills the screen).
//
// GraphicRaycaster: the canvas takes pointer events only while one is present and enabled.
//
// Callbacks: OnEnable registers the canvas with the UI system, OnDisable removes it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/UiPart.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Canvas : public UiPart {
public:
    Canvas() : UiPart(Kind::Canvas) {}
    int sortOrder = 0;
    // The scale factor from canvas units to screen pixels, from the scaler when there is one.
    float ScaleFactor(const Vec2& screenSize) const;
    std::uint64_t enableSequence() const { return enableSeq_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enableSeq_ = 0;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.f, 720.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.f;
    float scaleFactor = 1.f;  // ConstantPixelSize

    float ComputeScaleFactor(const Vec2& screenSize) const;
};

class GraphicRaycaster : public Component {};

}  // namespace eng::ui
