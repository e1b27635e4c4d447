#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"

namespace eng {

namespace {
constexpr float kClearance = 0.1f;  // beyond the agent radius, where a bent path turns
constexpr int kMaxBends = 24;       // legs bent per path at most
}  // namespace

void NavMeshObstacle::OnEnable() {
    if (NavMeshModule* m = NavMeshModule::Current()) m->Add(this);
}
void NavMeshObstacle::OnDisable() {
    if (NavMeshModule* m = NavMeshModule::Current()) m->Remove(this);
}

ObstacleFootprint ObstacleFootprint::Of(const NavMeshObstacle& o) {
    const Transform* t = o.transform();
    const Vec3 scale = t->lossyScale();
    ObstacleFootprint f;
    f.center = t->TransformPoint(o.center);
    Vec3 x = t->rotation() * Vec3{1.f, 0.f, 0.f}, z = t->rotation() * Vec3{0.f, 0.f, 1.f};
    x.y = 0.f;
    z.y = 0.f;
    // A box on its side: take the flat axis that is longer as it stands.
    if (glm::length(x) < 1e-3f) x = glm::cross(Vec3{0.f, 1.f, 0.f}, z);
    if (glm::length(z) < 1e-3f) z = glm::cross(x, Vec3{0.f, 1.f, 0.f});
    f.axisX = glm::normalize(x);
    f.axisZ = glm::normalize(Vec3{-f.axisX.z, 0.f, f.axisX.x});
    // The footprint holds the whole turned box: each local corner projected on the flat axes.
    const Vec3 half = glm::abs(o.size * scale) * 0.5f;
    f.halfX = f.halfZ = 0.f;
    f.bottom = std::numeric_limits<float>::infinity();
    f.top = -f.bottom;
    for (int k = 0; k < 8; ++k) {
        const Vec3 local{k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z};
        const Vec3 d = t->rotation() * local;
        f.halfX = std::max(f.halfX, std::abs(glm::dot(d, f.axisX)));
        f.halfZ = std::max(f.halfZ, std::abs(glm::dot(d, f.axisZ)));
        f.bottom = std::min(f.bottom, f.center.y + d.y);
        f.top = std::max(f.top, f.center.y + d.y);
    }
    return f;
}

bool ObstacleFootprint::Crosses(const Vec3& a, const Vec3& b, float margin) const {
    // Liang-Barsky clipping of the segment against the widened rectangle, in its own frame.
    const Vec3 pa = a - center, pb = b - center;
    const float p0[2] = {glm::dot(pa, axisX), glm::dot(pa, axisZ)};
    const float p1[2] = {glm::dot(pb, axisX), glm::dot(pb, axisZ)};
    const float h[2] = {halfX + margin, halfZ + margin};
    float t0 = 0.f, t1 = 1.f;
    for (int i = 0; i < 2; ++i) {
        const float d = p1[i] - p0[i];
        if (std::abs(d) < 1e-7f) {
            if (std::abs(p0[i]) >= h[i]) return false;
            continue;
        }
        float ta = (-h[i] - p0[i]) / d, tb = (h[i] - p0[i]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 >= t1) return false;
    }
    return t1 - t0 > 1e-5f;
}

bool ObstacleFootprint::Contains(const Vec3& p, float margin) const {
    const Vec3 d = p - center;
    return std::abs(glm::dot(d, axisX)) < halfX + margin && std::abs(glm::dot(d, axisZ)) < halfZ + margin;
}

std::array<Vec3, 4> ObstacleFootprint::Corners(float margin, float y) const {
    const Vec3 x = axisX * (halfX + margin), z = axisZ * (halfZ + margin);
    std::array<Vec3, 4> c{center + x + z, center - x + z, center - x - z, center + x - z};
    for (Vec3& p : c) p.y = y;
    return c;
}

void BendPathRoundObstacles(std::vector<Vec3>& corners, const std::vector<ObstacleFootprint>& obstacles, float radius,
                            float height, const std::function<bool(const Vec3&, const Vec3&)>& walkable,
                            const std::function<Vec3(const Vec3&)>& ground) {
    if (obstacles.empty() || corners.size() < 2) return;
    // What the agent would touch: widened a hair less than the corners stand off, so a bent leg
    // running along an edge does not count as crossing it.
    const float touch = radius - 1e-3f;
    std::vector<char> given(obstacles.size(), 0);  // no way round it: left alone from then on
    for (int bends = 0; bends < kMaxBends; ++bends) {
        std::size_t leg = 0, hit = obstacles.size();
        for (std::size_t i = 0; i + 1 < corners.size() && hit == obstacles.size(); ++i) {
            const Vec3& a = corners[i];
            const Vec3& b = corners[i + 1];
            const float floor = std::min(a.y, b.y);
            for (std::size_t k = 0; k < obstacles.size(); ++k) {
                const ObstacleFootprint& o = obstacles[k];
                if (given[k] || o.top < floor || o.bottom > floor + height) continue;
                if (o.Contains(a, touch) || o.Contains(b, touch) || !o.Crosses(a, b, touch)) continue;
                leg = i;
                hit = k;
                break;
            }
        }
        if (hit == obstacles.size()) return;
        const ObstacleFootprint& o = obstacles[hit];
        const Vec3 a = corners[leg], b = corners[leg + 1];
        const std::array<Vec3, 4> round = o.Corners(radius + kClearance, a.y);
        // The shortest walk a, then one to three corners in turn either way round, then b.
        std::vector<Vec3> best;
        float bestLength = std::numeric_limits<float>::infinity();
        std::vector<Vec3> way;
        for (int start = 0; start < 4; ++start)
            for (int step : {1, 3})
                for (int count = 1; count <= 3; ++count) {
                    way.clear();
                    for (int j = 0; j < count; ++j) way.push_back(ground(round[static_cast<std::size_t>((start + j * step) % 4)]));
                    float length = 0.f;
                    bool ok = true;
                    Vec3 from = a;
                    for (std::size_t j = 0; j <= way.size() && ok; ++j) {
                        const Vec3& to = j < way.size() ? way[j] : b;
                        length += glm::distance(Vec3{from.x, 0.f, from.z}, Vec3{to.x, 0.f, to.z});
                        ok = length < bestLength && !o.Crosses(from, to, touch) && walkable(from, to);
                        from = to;
                    }
                    if (ok) {
                        best = way;
                        bestLength = length;
                    }
                }
        if (best.empty()) {
            given[hit] = 1;
            continue;
        }
        corners.insert(corners.begin() + static_cast<std::ptrdiff_t>(leg + 1), best.begin(), best.end());
    }
}

}  // namespace eng
