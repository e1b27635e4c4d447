#pragma once
// Navigation over Recast/Detour: a walkable mesh built from floor boxes (their tops are walked
// on) and obstacle boxes (cut out of the floor, widened by the agent radius), and path queries on
// it. The module also drives the NavMeshAgents: paths asked for during a frame are computed at
// the start of the next (until then the agent's pathPending holds), and agents move after the
// frame's Update, by game time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/physics/Layers.h"

namespace eng {

class Engine;
class NavMeshAgent;
class NavMeshObstacle;

struct NavMeshSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.3f;   // highest step walked up
    float agentMaxSlope = 45.f;   // degrees
    float cellSize = 0;           // horizontal voxel size; 0: half the agent radius
    float cellHeight = 0.05f;     // vertical voxel size
    // The voxel size used: fine enough that the radius erodes in whole cells, and no finer.
    float EffectiveCellSize() const { return cellSize > 0 ? cellSize : agentRadius * 0.5f; }
};

class NavMeshModule : public Module {
public:
    explicit NavMeshModule(Engine& engine);
    ~NavMeshModule() override;

    // The current engine's module, or null.
    static NavMeshModule* Current();

    NavMeshSettings settings;

    // ---- building: collect boxes, then Build
    void ClearSources();
    void AddFloorBox(const Vec3& center, const Vec3& size, const Quat& rotation = kIdentityQuat);
    void AddObstacleBox(const Vec3& center, const Vec3& size, const Quat& rotation = kIdentityQuat);
    // Adds the active box colliders on the floor layers as floors and on the obstacle layers as
    // obstacles (triggers left out).
    void AddBoxCollidersOnLayers(LayerMask floorLayers, LayerMask obstacleLayers);
    // Builds the mesh from the boxes collected; false (logged) when nothing is walkable. Agents
    // with a destination look for their path again. The mesh is derived data: it is kept in the
    // data folder in a file named by a hash of the boxes and settings ("navmesh-<hash>.bin") and
    // loaded from there while they are unchanged; a missing, stale or corrupt file is rebuilt
    // (logged once) and replaced. The meshes of the last four layouts used are kept.
    bool Build();
    // The cache file name for the boxes collected and the settings.
    std::string CacheFileName() const;
    // Whether the last Build loaded the cached mesh instead of building it.
    bool loadedFromCache() const { return loadedFromCache_; }
    bool built() const;
    std::size_t polygonCount() const;
    // The obstacles switched on.
    std::size_t obstacleCount() const { return obstacles_.size(); }

    // ---- queries
    // The nearest point on the mesh within maxDistance of p.
    bool SamplePosition(const Vec3& p, Vec3* onMesh, float maxDistance) const;
    // Corners of the shortest path from one point to another (both on the mesh), bent round the
    // obstacles switched on (NavMeshObstacle). When the goal cannot be reached the path ends at
    // the nearest reachable point and complete is false.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, bool* complete = nullptr) const;

    void BeginFrame() override;
    void Update() override;

    struct Impl;

private:
    friend class NavMeshAgent;
    friend class NavMeshObstacle;
    void Add(NavMeshAgent* a);
    void Remove(NavMeshAgent* a);
    void Add(NavMeshObstacle* o);
    void Remove(NavMeshObstacle* o);

    bool Adopt(unsigned char* data, int size);  // takes Detour mesh data (dtAlloc'd)

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    bool loadedFromCache_ = false;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    bool obstaclesChanged_ = false;  // agents walking a path look for it again
    std::vector<NavMeshObstacle*> obstaclesWalked_;  // the obstacles the paths were last found round
};

}  // namespace eng
