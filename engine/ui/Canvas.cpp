/*
 * Works out how many screen pixels a canvas unit covers and keeps the UI system informed of
 * enabled canvases. ScaleFactor asks an enabled CanvasScaler on the same object and otherwise
 * gives 1.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

float CanvasScaler::ComputeScaleFactor(const Vec2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    // Guards the divisions and logarithms below against zero and negative sizes.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
    const float rw = screen.x / referenceResolution.x;
    const float rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = Clamp01(matchWidthOrHeight);
            const float logW = std::log2(rw), logH = std::log2(rh);
            // On a log scale opposite ratios cancel: rw 2 and rh 0.5 with m 0.5 give exp2(0) = 1,
            // where a plain average would give 1.25.
            return std::exp2(logW + (logH - logW) * m);
        }
    }
}

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (const auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) return s->ComputeScaleFactor(screenSize);
    return 1.f;
}

void Canvas::OnEnable() {
    if (auto* ui = engine().GetModule<UiSystem>()) {
        // The number returned is what enableSequence() reports, so enabling again renews it.
        enableSeq_ = ui->RegisterCanvas(this);
    } else {
        GM_WARN("canvas '", name(), "' enabled without a UI system; it is not drawn");
    }
}

void Canvas::OnDisable() {
    if (auto* ui = engine().GetModule<UiSystem>()) ui->UnregisterCanvas(this);
}

}  // namespace eng::ui
