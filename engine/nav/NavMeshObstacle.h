#pragma once
// Something agents walk round that is not part of the built navigation mesh: a box lying on the
// floor. Its footprint (the local box `center` and `size`, turned by the object's yaw) is taken
// where the object stands when the obstacle is switched on; paths found while it is on bend round
// it, an agent radius off, and agents walking a path when an obstacle comes or goes look for
// their path again. Building the mesh again for every box that comes to rest would cost a
// rebuild each time; bending the few paths asked for costs next to nothing.
//   enable/disable: joins / leaves the current engine's navigation module.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMeshObstacle : public Component {
public:
    Vec3 center{0.f};  // local
    Vec3 size{1.f};    // local, full size

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// An obstacle's footprint on the ground: a rectangle in x-z turned by a yaw, with the heights
// it spans.
struct ObstacleFootprint {
    Vec3 center{0.f};
    Vec3 axisX{1.f, 0.f, 0.f}, axisZ{0.f, 0.f, 1.f};  // unit, flat
    float halfX = 0.5f, halfZ = 0.5f;
    float bottom = 0.f, top = 1.f;

    static ObstacleFootprint Of(const NavMeshObstacle& o);
    // Whether the flat segment from a to b passes inside the rectangle widened by margin.
    bool Crosses(const Vec3& a, const Vec3& b, float margin) const;
    bool Contains(const Vec3& p, float margin) const;
    // The corners of the rectangle widened by margin, in turn round it, at height y.
    std::array<Vec3, 4> Corners(float margin, float y) const;
};

// Bends a path (its corners, the start first) round the footprints it crosses that stand within
// an agent's height of it: each crossed leg goes by the shortest way round the rectangle's
// corners (an agent radius and a little more off) that `walkable` allows; `ground` puts a new
// corner on the mesh. A leg that starts or ends inside a footprint, or has no way round, is left
// as it is.
void BendPathRoundObstacles(std::vector<Vec3>& corners, const std::vector<ObstacleFootprint>& obstacles, float radius,
                            float height, const std::function<bool(const Vec3&, const Vec3&)>& walkable,
                            const std::function<Vec3(const Vec3&)>& ground);

}  // namespace eng
