/*
 * Turns a tween's progress into the share of the way travelled, by formula or by a cubic through
 * given points. The free Evaluate clamps progress, hands curves to EaseCurve and settles the exact
 * ends before it picks a formula; the flashes go through Swings, which repeats one stroke back and
 * forth. EaseCurve filters and sorts its points and works out their tangents once, when built, so
 * evaluating it is a search and one cubic.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace eng::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultOvershoot = 1.70158f;

float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// n strokes of equal time, alternating towards the end and back; n is made odd so the last
// stroke arrives at the end.
float Swings(float t, float param, float (*stroke)(float)) {
    // NaN fails the test, so it means one stroke, as does a value below 1. A parameter of 4 gives
    // 5 strokes.
    int n = param >= 1 ? static_cast<int>(std::lround(param)) : 1;
    n = std::clamp(n, 1, 99);
    if (n % 2 == 0) ++n;
    const float s = t * static_cast<float>(n);
    // Rounding can lift s to n when t is just below 1; the cap keeps it in the last stroke. With n
    // = 3 and t = 0.5, s is 1.5: stroke 1 is half done and runs back, so OutQuad's 0.75 becomes
    // 0.25.
    const int i = std::min(static_cast<int>(s), n - 1);
    const float g = stroke(s - static_cast<float>(i));
    return i % 2 == 0 ? g : 1 - g;
}

}  // namespace

EaseCurve::EaseCurve(std::vector<Vec2> points) {
    for (const Vec2& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.x <= 1) points_.push_back(p);
    // Stable, so among equal progress values the point given last stays last and is the one kept
    // below.
    std::stable_sort(points_.begin(), points_.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    // Equal progress values would give a zero-width span: keep the last of them.
    std::vector<Vec2> unique;
    for (const Vec2& p : points_) {
        if (!unique.empty() && p.x - unique.back().x < 1e-6f) unique.back() = p;
        else unique.push_back(p);
    }
    points_ = std::move(unique);
    // Monotone cubic tangents (Fritsch-Carlson).
    const std::size_t n = points_.size();
    tangents_.assign(n, 0.f);
    if (n < 2) return;
    std::vector<float> slope(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        slope[i] = (points_[i + 1].y - points_[i].y) / (points_[i + 1].x - points_[i].x);
    tangents_[0] = slope[0];
    tangents_[n - 1] = slope[n - 2];
    // A change of direction or a flat neighbour gets tangent 0, so the curve turns at the point
    // and not beyond it.
    for (std::size_t i = 1; i + 1 < n; ++i)
        tangents_[i] = slope[i - 1] * slope[i] <= 0 ? 0.f : (slope[i - 1] + slope[i]) / 2;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (slope[i] == 0) {
            tangents_[i] = tangents_[i + 1] = 0;
            continue;
        }
        const float a = tangents_[i] / slope[i], b = tangents_[i + 1] / slope[i];
        const float h = a * a + b * b;
        // Tangents too steep for the span would make it overshoot, so both shrink by one factor.
        // Slopes 1 and 9 give a middle tangent of 5; in the first span h = 1 + 25, k is about 0.59
        // and the tangents become 0.59 and 2.94.
        if (h > 9) {
            const float k = 3 / std::sqrt(h);
            tangents_[i] = k * a * slope[i];
            tangents_[i + 1] = k * b * slope[i];
        }
    }
}

float EaseCurve::Evaluate(float t) const {
    if (points_.empty()) return t;
    if (t <= points_.front().x) return points_.front().y;
    if (t >= points_.back().x) return points_.back().y;
    // Finds the first point beyond t. The two returns above leave t strictly inside the range, so
    // both i and i + 1 exist.
    const auto it = std::upper_bound(points_.begin(), points_.end(), t, [](float v, const Vec2& p) { return v < p.x; });
    const std::size_t i = static_cast<std::size_t>(it - points_.begin()) - 1;
    const Vec2 a = points_[i], b = points_[i + 1];
    const float h = b.x - a.x, s = (t - a.x) / h;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are per unit of progress, hence the factor h to fit them to s, which runs from 0 to
    // 1.
    return (2 * s3 - 3 * s2 + 1) * a.y + (s3 - 2 * s2 + s) * h * tangents_[i] + (-2 * s3 + 3 * s2) * b.y +
           (s3 - s2) * h * tangents_[i + 1];
}

float Evaluate(const EaseSpec& ease, float t) {
    if (!(t > 0)) t = 0;  // also catches NaN
    if (t > 1) t = 1;
    // Comes before the exact ends below, because a curve may start or end at other values than 0
    // and 1.
    if (ease.kind == Ease::Curve) return ease.curve ? ease.curve->Evaluate(t) : t;
    // The ends are returned directly since the formulas, with a rounded kPi, could miss them
    // slightly.
    if (t == 0) return 0;
    if (t == 1) return 1;
    switch (ease.kind) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return OutQuad(t);
        case Ease::InOutQuad: return InOutQuad(t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::OutBack: {
            const float c1 = ease.param > 0 ? ease.param : kDefaultOvershoot;
            const float c3 = c1 + 1;
            const float u = t - 1;
            // With the default overshoot, t = 0.5 already gives about 1.09, which then sinks back
            // to 1.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::Flash: return Swings(t, ease.param, OutQuad);
        case Ease::InOutFlash: return Swings(t, ease.param, InOutQuad);
        case Ease::Curve: break;
    }
    return t;
}

}  // namespace eng::tween
