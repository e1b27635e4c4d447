/*
 * Works out a path's world points and measures distances along them. Length, PointAt and SegmentAt
 * each gather the points again through WorldPoints and walk the legs in order, so nothing is
 * cached and the cost of a call grows with the number of points.
 */
#include "engine/nav/WaypointPath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
void CollectPoints(const Transform* t, std::vector<Vec3>& out) {
    for (const Transform* c : t->children()) {
        // The skip comes before the recursion, so an inactive child hides its descendants too.
        if (!c->gameObject()->activeSelf()) continue;
        out.push_back(c->position());
        CollectPoints(c, out);
    }
}
}  // namespace

std::vector<Vec3> WaypointPath::WorldPoints() const {
    std::vector<Vec3> out;
    if (!points.empty()) {
        out.reserve(points.size());
        for (const Vec3& p : points) out.push_back(transform()->TransformPoint(p));
        return out;
    }
    CollectPoints(transform(), out);
    return out;
}

float WaypointPath::Length() const {
    const std::vector<Vec3> pts = WorldPoints();
    float len = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) len += glm::distance(pts[i - 1], pts[i]);
    return len;
}

Vec3 WaypointPath::PointAt(float distance, Vec3* direction) const {
    const std::vector<Vec3> pts = WorldPoints();
    if (direction) *direction = Vec3(0.f);
    if (pts.empty()) return transform()->position();
    if (pts.size() == 1) return pts[0];
    float left = std::max(0.f, distance);
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float seg = glm::distance(pts[i - 1], pts[i]);
        // A leg between coinciding points has no direction and would divide by zero. With points
        // at 0, 3, 3 and 10, distance 5 leaves 2 after the first leg, skips the second and lands 2
        // into the third.
        if (seg <= 0) continue;
        if (direction) *direction = (pts[i] - pts[i - 1]) / seg;
        if (left <= seg || i + 1 == pts.size()) return pts[i - 1] + (pts[i] - pts[i - 1]) * std::min(1.f, left / seg);
        left -= seg;
    }
    return pts.back();
}

int WaypointPath::SegmentAt(float distance) const {
    const std::vector<Vec3> pts = WorldPoints();
    if (pts.size() < 2) return 0;
    float walked = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        walked += glm::distance(pts[i - 1], pts[i]);
        // Strictly less, so a distance exactly on a waypoint counts that waypoint as passed.
        if (distance < walked) return static_cast<int>(i - 1);
    }
    return static_cast<int>(pts.size() - 1);
}

}  // namespace eng
