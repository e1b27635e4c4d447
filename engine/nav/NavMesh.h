#pragma once
// Navigation over Recast/Detour: a walkable mesh built from floor boxes (their tops are walked
// on) and obstacle boxes (cut out of the floor, widened by the agent radius), and path queries on
// it. The module also drives the NavMeshAgents: paths asked for during a frame are computed at
// the start of the next (until then the agent's pathPending holds), and agents move after the
// frame's Update, by game time.
//
// A mesh can also be built ahead, on a worker thread, for a layout about to be made (Prebuild):
// a later Build whose boxes and settings are exactly those takes it in place of building it. The
// worker only turns boxes into Detour's mesh data; the Detour mesh and its queries are made and
// used on the main thread alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/physics/Layers.h"

namespace eng {

class Engine;
class GameObject;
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
    bool operator==(const NavMeshSettings&) const = default;
};

// What a mesh is built from: the floor and obstacle boxes, in the order they were added, and the
// settings. Equal sources build the same mesh.
struct NavMeshSources {
    struct Box {
        Vec3 center{0.f}, size{0.f};
        Quat rotation = kIdentityQuat;
        bool operator==(const Box&) const = default;
    };
    std::vector<Box> floors, obstacles;
    NavMeshSettings settings;
    bool operator==(const NavMeshSources&) const = default;
};

// An object counted as switched on or off when the colliders of a layout not yet made are collected.
struct ActiveOverride {
    const GameObject* object = nullptr;
    bool active = true;
};

class NavMeshPrebuilder;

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
    // The boxes AddBoxCollidersOnLayers would add, with the given objects counted as switched on
    // or off (and their children with them), and the settings: the sources of a layout about to
    // be made.
    NavMeshSources CollectBoxColliders(LayerMask floorLayers, LayerMask obstacleLayers,
                                       const std::vector<ActiveOverride>& overrides = {}) const;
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
    // Whether the last Build took the mesh built ahead instead of building it.
    bool usedPrebuilt() const { return usedPrebuilt_; }
    // A checksum of the mesh data in use (0 with none): the same mesh, the same sum.
    std::uint32_t meshChecksum() const;
    // Raised after each Build that left a mesh in use.
    Event<> onBuilt;

    // ---- building ahead
    // Builds the mesh of these sources on the worker thread, kept for a Build of exactly these
    // sources (the latest two asked for are kept; asking again for one kept or under way does
    // nothing). A Build of other sources builds its own; one of sources still being built ahead
    // waits for them instead of building them a second time. The worker is stopped, and a build
    // under way given up, when the module goes.
    void Prebuild(NavMeshSources sources);
    // Blocks until every mesh asked for ahead is built.
    void WaitForPrebuilds();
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

    bool BuildMesh();
    // Writes the cache file of mesh data (dtAlloc'd) with one line (a warning for a build; for a
    // mesh built ahead, information, the file written by the data folder's writer), then adopts it.
    bool Keep(unsigned char* data, int size, std::uint64_t hash, const std::string& cacheName, const std::string& line,
              bool builtAhead);
    void PruneKeptMeshes();  // removes the cache files of layouts no longer kept
    bool Adopt(unsigned char* data, int size, std::uint32_t checksum);  // takes Detour mesh data (dtAlloc'd)

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<NavMeshPrebuilder> prebuilder_;
    bool loadedFromCache_ = false;
    bool usedPrebuilt_ = false;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    bool obstaclesChanged_ = false;  // agents walking a path look for it again
    std::vector<NavMeshObstacle*> obstaclesWalked_;  // the obstacles the paths were last found round
};

}  // namespace eng
