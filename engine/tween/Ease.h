#pragma once
// Easing: how a tween's progress (0 at its start, 1 at its end) maps to the share of the way
// travelled. Every ease but a curve gives exactly 0 at 0 and exactly 1 at 1.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,     // overshoots the end and settles back; the parameter is the overshoot (default 1.70158)
    Flash,       // a burst that settles; with a parameter n > 1 (odd) it swings n times between the ends
    InOutFlash,  // as Flash, each swing easing in and out
    Curve,       // a curve given by points (see EaseCurve)
};

// A curve of (progress, value) points, progress in [0, 1] ascending. Between points the curve is a
// smooth monotone cubic through them (no overshoot between two points); before the first point it
// holds the first value, after the last the last value.
class EaseCurve {
public:
    EaseCurve() = default;
    // Points out of order are sorted; points with a progress outside [0, 1] or not finite are dropped.
    explicit EaseCurve(std::vector<Vec2> points);
    float Evaluate(float t) const;
    const std::vector<Vec2>& points() const { return points_; }
    bool empty() const { return points_.empty(); }

private:
    std::vector<Vec2> points_;
    std::vector<float> tangents_;
};

// An ease with its parameter (overshoot for OutBack, swing count for the flashes; 0 = default).
struct EaseSpec {
    Ease kind = Ease::OutQuad;
    float param = 0;
    std::shared_ptr<const EaseCurve> curve;  // for Ease::Curve
};

// The eased progress for t in [0, 1] (t is clamped).
float Evaluate(const EaseSpec& ease, float t);
inline float Evaluate(Ease ease, float t) { return Evaluate(EaseSpec{ease, 0, nullptr}, t); }

}  // namespace eng::tween
