#pragma once
// A placed path of waypoints. Its points are the positions of its object's active descendants,
// in hierarchy order (depth first, parents before children), unless points are set in code,
// which are then local to the path's transform. The path is read where it is: moving the path
// object or a waypoint moves the path.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class WaypointPath : public Component {
public:
    std::vector<Vec3> points;  // local to the path object; empty: the child objects are the points

    std::vector<Vec3> WorldPoints() const;
    float Length() const;
    // The point at a distance along the path (clamped to its ends) and the direction of travel there.
    Vec3 PointAt(float distance, Vec3* direction = nullptr) const;
    // Index of the last waypoint at or before a distance along the path.
    int SegmentAt(float distance) const;
};

}  // namespace eng
