#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshPrebuilder.h"
#include "engine/persist/DataFolder.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;  // as the build flags walkable polygons

// The cache file: magic, the inputs' hash, the mesh data's size and checksum, the mesh data.
constexpr char kCacheMagic[8] = {'G', 'M', 'N', 'A', 'V', 'M', 'S', '1'};
constexpr std::size_t kCacheHeader = sizeof(kCacheMagic) + 8 + 4 + 4;
// How many layouts' meshes are kept: a start builds the bare store and then the store with its
// furniture in place, and both must still be there at the next start.
constexpr std::size_t kKeptMeshes = 4;

template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(v));
}
template <class T>
T Get(const std::string& in, std::size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof(v));
    return v;
}

bool FiniteBox(const Vec3& c, const Vec3& s) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(c[i]) || !std::isfinite(s[i])) return false;
    return true;
}
}  // namespace

struct NavMeshModule::Impl {
    NavMeshSources sources;  // the boxes collected; the settings are the module's, taken at use
    // The cache files this module loaded or wrote, the latest last, each once.
    std::vector<std::string> used;
    void Used(const std::string& name) {
        used.erase(std::remove(used.begin(), used.end(), name), used.end());
        used.push_back(name);
    }
    dtNavMesh* mesh = nullptr;
    std::uint32_t checksum = 0;  // of the mesh data in use
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polys = 0;
    // The footprints of the obstacles switched on, taken again after one comes or goes.
    std::vector<ObstacleFootprint> footprints;
    bool footprintsStale = true;

    void Free() {
        if (query) dtFreeNavMeshQuery(query);
        if (mesh) dtFreeNavMesh(mesh);
        query = nullptr;
        mesh = nullptr;
        polys = 0;
    }
    ~Impl() { Free(); }

    // The polygon nearest p, searched within a box of the given half size.
    dtPolyRef Nearest(const Vec3& p, const Vec3& half, Vec3* at) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float nearest[3];
        const float pos[3] = {p.x, p.y, p.z};
        const float ext[3] = {half.x, half.y, half.z};
        if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, nearest)) || !ref) return 0;
        if (at) *at = {nearest[0], nearest[1], nearest[2]};
        return ref;
    }
};

NavMeshModule::NavMeshModule(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(kWalkFlag);
}

NavMeshModule::~NavMeshModule() {
    for (NavMeshAgent* a : agents_) a->module_ = nullptr;
}

NavMeshModule* NavMeshModule::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<NavMeshModule>() : nullptr;
}

bool NavMeshModule::built() const { return impl_->mesh != nullptr; }
std::size_t NavMeshModule::polygonCount() const { return static_cast<std::size_t>(impl_->polys); }

void NavMeshModule::ClearSources() {
    impl_->sources.floors.clear();
    impl_->sources.obstacles.clear();
}

namespace {
// Adds a box to a list, as every source does: finite only, the rotation normalised.
void AddBox(std::vector<NavMeshSources::Box>& to, const Vec3& center, const Vec3& size, const Quat& rotation,
            const char* what) {
    if (!FiniteBox(center, size)) {
        GM_WARN("navigation: ", what, " box must be finite; left out");
        return;
    }
    to.push_back({center, size, glm::normalize(rotation)});
}

// Whether the object would be active in the hierarchy with the overrides applied.
bool ActiveWith(const GameObject* go, const std::vector<ActiveOverride>& overrides) {
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        const GameObject* o = t->gameObject();
        const auto it = std::find_if(overrides.begin(), overrides.end(),
                                     [o](const ActiveOverride& a) { return a.object == o; });
        if (!(it != overrides.end() ? it->active : o->activeSelf())) return false;
    }
    return true;
}
}  // namespace

void NavMeshModule::AddFloorBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
    AddBox(impl_->sources.floors, center, size, rotation, "floor");
}

void NavMeshModule::AddObstacleBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
    AddBox(impl_->sources.obstacles, center, size, rotation, "obstacle");
}

NavMeshSources NavMeshModule::CollectBoxColliders(LayerMask floorLayers, LayerMask obstacleLayers,
                                                  const std::vector<ActiveOverride>& overrides) const {
    NavMeshSources out;
    out.settings = settings;
    for (BoxCollider* c : engine_.FindObjectsOfType<BoxCollider>(!overrides.empty())) {
        if (!c->enabled() || c->isTrigger()) continue;
        if (!overrides.empty() && !ActiveWith(c->gameObject(), overrides)) continue;
        const Transform* t = c->transform();
        const Vec3 scale = t->lossyScale();
        const Vec3 center = t->position() + t->rotation() * (c->center() * scale);
        const Vec3 size = c->size() * scale;
        const int layer = c->gameObject()->layer();
        if (floorLayers.Contains(layer))
            AddBox(out.floors, center, size, t->rotation(), "floor");
        else if (obstacleLayers.Contains(layer))
            AddBox(out.obstacles, center, size, t->rotation(), "obstacle");
    }
    return out;
}

void NavMeshModule::AddBoxCollidersOnLayers(LayerMask floorLayers, LayerMask obstacleLayers) {
    const NavMeshSources found = CollectBoxColliders(floorLayers, obstacleLayers);
    NavMeshSources& to = impl_->sources;
    to.floors.insert(to.floors.end(), found.floors.begin(), found.floors.end());
    to.obstacles.insert(to.obstacles.end(), found.obstacles.begin(), found.obstacles.end());
}

std::string NavMeshModule::CacheFileName() const {
    NavMeshSources current = impl_->sources;
    current.settings = settings;
    char name[40];
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin",
                  static_cast<unsigned long long>(HashNavMeshSources(current)));
    return name;
}

std::uint32_t NavMeshModule::meshChecksum() const { return impl_->mesh ? impl_->checksum : 0; }

void NavMeshModule::Prebuild(NavMeshSources sources) {
    if (!prebuilder_) prebuilder_ = std::make_unique<NavMeshPrebuilder>();
    prebuilder_->Ask(std::move(sources));
}

void NavMeshModule::WaitForPrebuilds() {
    if (prebuilder_) prebuilder_->WaitIdle();
}

bool NavMeshModule::Build() {
    const bool built = BuildMesh();
    if (built) onBuilt.Invoke();
    return built;
}

bool NavMeshModule::BuildMesh() {
    Impl& im = *impl_;
    im.Free();
    loadedFromCache_ = false;
    usedPrebuilt_ = false;
    NavMeshSources current = im.sources;
    current.settings = settings;
    const NavMeshSettings& s = settings;
    if (current.floors.empty()) {
        GM_WARN("navigation: no floor boxes to build a mesh from");
        return false;
    }
    if (!(s.EffectiveCellSize() > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
        GM_WARN("navigation: the build settings need positive cell sizes and agent height");
        return false;
    }
    const std::uint64_t hash = HashNavMeshSources(current);
    const std::string cacheName = CacheFileName();
    const std::string boxes = std::to_string(current.floors.size()) + " floor and " +
                              std::to_string(current.obstacles.size()) + " obstacle boxes";
    // The mesh built ahead for these very sources, when it is ready.
    auto takeBuiltAhead = [&](bool waitIfUnderWay) {
        std::optional<NavMeshPrebuilder::Built> b;
        if (prebuilder_) b = prebuilder_->Take(current, waitIfUnderWay);
        usedPrebuilt_ = b.has_value();
        return b;
    };
    if (const auto b = takeBuiltAhead(false))
        return Keep(b->data, b->size, hash, cacheName, "navigation: the mesh built ahead for " + boxes + " is used", true);

    // The cached mesh of these very inputs, when it is whole.
    DataFolder& folder = engine_.data();
    std::optional<std::string> cached = folder.Read(cacheName);
    if (cached) {
        const std::string& c = *cached;
        const bool whole = c.size() >= kCacheHeader && std::memcmp(c.data(), kCacheMagic, sizeof(kCacheMagic)) == 0 &&
                           Get<std::uint64_t>(c, 8) == hash && Get<std::uint32_t>(c, 16) == c.size() - kCacheHeader &&
                           Get<std::uint32_t>(c, 20) ==
                               NavChecksum(reinterpret_cast<const unsigned char*>(c.data()) + kCacheHeader,
                                           c.size() - kCacheHeader);
        if (whole) {
            const int size = static_cast<int>(c.size() - kCacheHeader);
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
            if (data) {
                std::memcpy(data, c.data() + kCacheHeader, static_cast<std::size_t>(size));
                if (Adopt(data, size, Get<std::uint32_t>(c, 20))) {
                    loadedFromCache_ = true;
                    im.Used(cacheName);
                    return true;
                }
            }
        }
    }
    // Being built ahead: its end is waited for rather than building it a second time.
    if (const auto b = takeBuiltAhead(true))
        return Keep(b->data, b->size, hash, cacheName, "navigation: the mesh built ahead for " + boxes + " is used", true);

    // One line for the build, written once its outcome is known.
    const std::string building = std::string("navigation: ") +
                                 (cached ? "the cached mesh " + cacheName + " is unreadable" : std::string("no cached mesh")) +
                                 "; building it for " + boxes;
    unsigned char* data = nullptr;
    int dataSize = 0;
    switch (BuildNavMeshData(current, nullptr, &data, &dataSize)) {
        case NavBuildOutcome::Built:
            return Keep(data, dataSize, hash, cacheName, building, false);
        case NavBuildOutcome::TooLarge:
            GM_WARN("navigation: the floor is too large for cell size ", s.EffectiveCellSize());
            return false;
        default:
            im.polys = 0;
            GM_WARN(building, ": no walkable mesh came out of them");
            return false;
    }
}

bool NavMeshModule::Keep(unsigned char* data, int dataSize, std::uint64_t hash, const std::string& cacheName,
                         const std::string& line, bool builtAhead) {
    Impl& im = *impl_;
    DataFolder& folder = engine_.data();
    // Kept for the next start, beside the meshes of the last few layouts used; older ones go.
    const std::uint32_t checksum = NavChecksum(data, static_cast<std::size_t>(dataSize));
    std::string file(kCacheMagic, sizeof(kCacheMagic));
    Put(file, hash);
    Put(file, static_cast<std::uint32_t>(dataSize));
    Put(file, checksum);
    file.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(dataSize));
    // The mesh is derived data: one that cannot be kept is used from memory and built again at the
    // next start, and the run's saves are not failed for it. One built ahead is taken in a frame
    // that must stay short (a purchase's): the writer thread keeps it.
    if (builtAhead) {
        GM_INFO(line);
        folder.WriteDerivedInBackground(cacheName, std::move(file), [line](const std::string& error) {
            GM_WARN(line, "; it is used from memory only, since it cannot be kept: ", error);
        });
    } else if (!folder.WriteDerived(cacheName, file)) {
        GM_WARN(line, "; it is used from memory only, since it cannot be kept: ", folder.lastError());
    } else {
        GM_WARN(line);
    }
    im.Used(cacheName);
    if (im.used.size() > kKeptMeshes)
        im.used.erase(im.used.begin(), im.used.end() - static_cast<std::ptrdiff_t>(kKeptMeshes));
    // Older meshes are removed by the next mesh built here: listing the folder waits for its
    // writer, which that short frame must not.
    if (!builtAhead) PruneKeptMeshes();
    return Adopt(data, dataSize, checksum);
}

void NavMeshModule::PruneKeptMeshes() {
    const Impl& im = *impl_;
    DataFolder& folder = engine_.data();
    for (const std::string& name : folder.List())
        if (name.rfind("navmesh-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0 &&
            std::find(im.used.begin(), im.used.end(), name) == im.used.end())
            folder.Delete(name);
}

bool NavMeshModule::Adopt(unsigned char* data, int size, std::uint32_t checksum) {
    Impl& im = *impl_;
    im.mesh = dtAllocNavMesh();
    im.query = dtAllocNavMeshQuery();
    const bool meshTookData = im.mesh && dtStatusSucceed(im.mesh->init(data, size, DT_TILE_FREE_DATA));
    if (!meshTookData) dtFree(data);
    if (!meshTookData || !im.query || dtStatusFailed(im.query->init(im.mesh, 2048))) {
        im.Free();
        GM_ERROR("navigation: Detour refused the mesh");
        return false;
    }
    const dtNavMesh* mesh = im.mesh;
    const dtMeshTile* tile = mesh->getTile(0);
    im.polys = (tile && tile->header) ? tile->header->polyCount : 0;
    im.checksum = checksum;
    for (NavMeshAgent* a : agents_)
        if (a->wantsPath_) a->pending_ = true;
    return true;
}

bool NavMeshModule::SamplePosition(const Vec3& p, Vec3* onMesh, float maxDistance) const {
    if (!impl_->query || !FiniteBox(p, Vec3(maxDistance)) || maxDistance < 0) return false;
    Vec3 at;
    if (!impl_->Nearest(p, Vec3(maxDistance), &at)) return false;
    if (glm::distance(at, p) > maxDistance + 1e-4f) return false;
    if (onMesh) *onMesh = at;
    return true;
}

bool NavMeshModule::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                  bool* complete) const {
    corners.clear();
    if (complete) *complete = false;
    Impl& im = *impl_;
    if (!im.query || !FiniteBox(from, to)) return false;
    const Vec3 half{2.f, 4.f, 2.f};
    Vec3 start, end;
    const dtPolyRef startRef = im.Nearest(from, half, &start);
    const dtPolyRef endRef = im.Nearest(to, half, &end);
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int npath = 0;
    if (dtStatusFailed(im.query->findPath(startRef, endRef, &start.x, &end.x, &im.filter, path, &npath, kMaxPathPolys)) ||
        npath == 0)
        return false;
    const bool reached = path[npath - 1] == endRef;
    if (!reached) {
        float closest[3];
        if (dtStatusFailed(im.query->closestPointOnPoly(path[npath - 1], &end.x, closest, nullptr))) return false;
        end = {closest[0], closest[1], closest[2]};
    }
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int n = 0;
    if (dtStatusFailed(im.query->findStraightPath(&start.x, &end.x, path, npath, straight, flags, refs, &n, kMaxCorners)))
        return false;
    for (int i = 0; i < n; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    if (complete) *complete = reached;
    if (!obstacles_.empty() && corners.size() >= 2) {
        if (im.footprintsStale) {
            im.footprints.clear();
            for (const NavMeshObstacle* o : obstacles_) im.footprints.push_back(ObstacleFootprint::Of(*o));
            im.footprintsStale = false;
        }
        // A leg may be walked when a straight walk from its start on the mesh reaches its end.
        auto walkable = [&im](const Vec3& from, const Vec3& to) {
            Vec3 at;
            const dtPolyRef ref = im.Nearest(from, {0.5f, 1.f, 0.5f}, &at);
            if (!ref) return false;
            float t = 0.f, normal[3];
            dtPolyRef visited[kMaxPathPolys];
            int count = 0;
            if (dtStatusFailed(im.query->raycast(ref, &at.x, &to.x, &im.filter, &t, normal, visited, &count, kMaxPathPolys)))
                return false;
            return t >= 1.f;
        };
        auto ground = [&im](const Vec3& p) {
            Vec3 at;
            return im.Nearest(p, {0.05f, 1.f, 0.05f}, &at) ? at : p;
        };
        BendPathRoundObstacles(corners, im.footprints, settings.agentRadius, settings.agentHeight, walkable, ground);
    }
    return !corners.empty();
}

// ---------------------------------------------------------------- agents

void NavMeshModule::Add(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end()) agents_.push_back(a);
}

void NavMeshModule::Remove(NavMeshAgent* a) { agents_.erase(std::remove(agents_.begin(), agents_.end(), a), agents_.end()); }

void NavMeshModule::Add(NavMeshObstacle* o) {
    if (std::find(obstacles_.begin(), obstacles_.end(), o) != obstacles_.end()) return;
    obstacles_.push_back(o);
    obstaclesChanged_ = true;
    impl_->footprintsStale = true;
}

void NavMeshModule::Remove(NavMeshObstacle* o) {
    const auto it = std::find(obstacles_.begin(), obstacles_.end(), o);
    if (it == obstacles_.end()) return;
    obstacles_.erase(it);
    obstaclesChanged_ = true;
    impl_->footprintsStale = true;
}

void NavMeshModule::BeginFrame() {
    // An obstacle came or went: the paths being walked are looked for again from where each
    // agent stands.
    // One switched on and off again within a frame (a box template set up) changes nothing.
    if (obstaclesChanged_) {
        obstaclesChanged_ = false;
        if (obstacles_ != obstaclesWalked_) {
            obstaclesWalked_ = obstacles_;
            for (NavMeshAgent* a : agents_)
                if (a->wantsPath_ && !a->corners_.empty()) a->pending_ = true;
        }
    }
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_)) {
        if (!a->pending_) continue;
        a->pending_ = false;
        std::vector<Vec3> corners;
        bool complete = false;
        if (CalculatePath(a->transform()->position(), a->destination_, corners, &complete)) {
            // The first corner is where the agent stands.
            if (!corners.empty()) corners.erase(corners.begin());
            a->corners_ = std::move(corners);
            a->complete_ = complete;
        } else {
            a->corners_.clear();
            a->complete_ = false;
            GM_WARN("navigation: ", a->gameObject()->name(), " finds no path to its destination");
        }
    }
}

void NavMeshModule::Update() {
    const float dt = engine_.time().deltaTime;
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_)) a->Advance(dt);
}

}  // namespace eng
