#pragma once
// A character that walks itself to a destination over the navigation mesh of the current
// engine's NavMeshModule, at speed, turning towards where it goes.
//   OnEnable   joins the module's agents; OnDisable leaves them (the path is kept, not walked).
// SetDestination asks for a path: pathPending holds until the module computes it at the start
// of the next frame. remainingDistance is along the path (infinite while pending); the agent
// stops once within stoppingDistance of the end.
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class NavMeshModule;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // world units per second
    float angularSpeed = 360.f;   // degrees per second
    float stoppingDistance = 0.f;
    bool isStopped = false;       // holds the agent where it is; its path is kept
    bool updateRotation = true;

    // False (logged) when there is no mesh or the point is not near it.
    bool SetDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool pathPending() const { return pending_; }
    bool hasPath() const { return !corners_.empty(); }
    // True when the path found ends at the destination.
    bool pathComplete() const { return complete_; }
    float remainingDistance() const;
    // The corners still to walk, the next first.
    const std::vector<Vec3>& pathCorners() const { return corners_; }
    Vec3 velocity() const { return velocity_; }
    // Places the agent at the nearest mesh point, dropping its path. False when it is far off.
    bool Warp(const Vec3& position);
    // Drops the path (and a pending one); the agent stands.
    void ResetPath();
    bool isOnNavMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshModule;
    void Advance(float dt);

    NavMeshModule* module_ = nullptr;
    Vec3 destination_{0.f};
    bool wantsPath_ = false;  // keeps looking for a path after the mesh is rebuilt
    bool pending_ = false;
    bool complete_ = false;
    std::vector<Vec3> corners_;
    Vec3 velocity_{0.f};
};

}  // namespace eng
