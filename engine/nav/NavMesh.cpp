#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/persist/DataFolder.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkFlag = 1;

struct Box {
    Vec3 center, size;
    Quat rotation;
};

// The 8 corners and 12 triangles of a box, appended to a triangle soup.
void AppendBox(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
    const int base = static_cast<int>(verts.size() / 3);
    const Vec3 h = glm::abs(b.size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        const Vec3 w = b.center + b.rotation * local;
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Counter-clockwise seen from outside, as Recast takes its triangles (up faces walkable).
    static const int kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +Y
        {0, 1, 5}, {0, 5, 4},  // -Y
        {1, 3, 7}, {1, 7, 5},  // +X
        {0, 4, 6}, {0, 6, 2},  // -X
        {4, 5, 7}, {4, 7, 6},  // +Z
        {0, 2, 3}, {0, 3, 1},  // -Z
    };
    for (auto& f : kFaces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
}

// The outline of a box seen from above (convex hull of its corners), as x, y, z triples.
std::vector<float> Footprint(const Box& b, float* minY, float* maxY) {
    const Vec3 h = glm::abs(b.size) * 0.5f;
    std::vector<Vec2> pts;
    *minY = 1e30f;
    *maxY = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 w = b.center + b.rotation * Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        pts.push_back({w.x, w.z});
        *minY = std::min(*minY, w.y);
        *maxY = std::max(*maxY, w.y);
    }
    std::sort(pts.begin(), pts.end(), [](const Vec2& a, const Vec2& c) { return a.x < c.x || (a.x == c.x && a.y < c.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); };
    std::vector<Vec2> hull(16);
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vec2& p : hull) out.insert(out.end(), {p.x, *minY, p.y});
    return out;
}

// The cache file: magic, the inputs' hash, the mesh data's size and checksum, the mesh data.
constexpr char kCacheMagic[8] = {'G', 'M', 'N', 'A', 'V', 'M', 'S', '1'};
constexpr std::size_t kCacheHeader = sizeof(kCacheMagic) + 8 + 4 + 4;
constexpr std::uint32_t kCacheFormat = 1;  // raise when the build itself changes
// How many layouts' meshes are kept: a start builds the bare store and then the store with its
// furniture in place, and both must still be there at the next start.
constexpr std::size_t kKeptMeshes = 4;

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(v));
    }
};

std::uint32_t Checksum(const unsigned char* data, std::size_t n) {
    Fnv f;
    f.Bytes(data, n);
    return static_cast<std::uint32_t>(f.h ^ (f.h >> 32));
}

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
    std::vector<Box> floors, obstacles;
    // The cache files this module loaded or wrote, the latest last, each once.
    std::vector<std::string> used;
    void Used(const std::string& name) {
        used.erase(std::remove(used.begin(), used.end(), name), used.end());
        used.push_back(name);
    }
    std::uint64_t Hash(const NavMeshSettings& s) const {
        Fnv f;
        f.Value(kCacheFormat);
        f.Value(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
        for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.EffectiveCellSize(),
                        s.cellHeight})
            f.Value(v);
        for (const auto* list : {&floors, &obstacles}) {
            f.Value(static_cast<std::uint64_t>(list->size()));
            for (const Box& b : *list) {
                f.Value(b.center);
                f.Value(b.size);
                f.Value(b.rotation);
            }
        }
        return f.h;
    }
    dtNavMesh* mesh = nullptr;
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
    impl_->floors.clear();
    impl_->obstacles.clear();
}

void NavMeshModule::AddFloorBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
    if (!FiniteBox(center, size)) {
        GM_WARN("navigation: floor box must be finite; left out");
        return;
    }
    impl_->floors.push_back({center, size, glm::normalize(rotation)});
}

void NavMeshModule::AddObstacleBox(const Vec3& center, const Vec3& size, const Quat& rotation) {
    if (!FiniteBox(center, size)) {
        GM_WARN("navigation: obstacle box must be finite; left out");
        return;
    }
    impl_->obstacles.push_back({center, size, glm::normalize(rotation)});
}

void NavMeshModule::AddBoxCollidersOnLayers(LayerMask floorLayers, LayerMask obstacleLayers) {
    for (BoxCollider* c : engine_.FindObjectsOfType<BoxCollider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        const Transform* t = c->transform();
        const Vec3 scale = t->lossyScale();
        const Vec3 center = t->position() + t->rotation() * (c->center() * scale);
        const Vec3 size = c->size() * scale;
        const int layer = c->gameObject()->layer();
        if (floorLayers.Contains(layer))
            AddFloorBox(center, size, t->rotation());
        else if (obstacleLayers.Contains(layer))
            AddObstacleBox(center, size, t->rotation());
    }
}

std::string NavMeshModule::CacheFileName() const {
    char name[40];
    std::snprintf(name, sizeof(name), "navmesh-%016llx.bin",
                  static_cast<unsigned long long>(impl_->Hash(settings)));
    return name;
}

bool NavMeshModule::Build() {
    Impl& im = *impl_;
    im.Free();
    loadedFromCache_ = false;
    const NavMeshSettings& s = settings;
    if (im.floors.empty()) {
        GM_WARN("navigation: no floor boxes to build a mesh from");
        return false;
    }
    if (!(s.EffectiveCellSize() > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
        GM_WARN("navigation: the build settings need positive cell sizes and agent height");
        return false;
    }

    // The cached mesh of these very inputs, when it is whole.
    const std::uint64_t hash = im.Hash(s);
    const std::string cacheName = CacheFileName();
    DataFolder& folder = engine_.data();
    std::optional<std::string> cached = folder.Read(cacheName);
    if (cached) {
        const std::string& c = *cached;
        const bool whole = c.size() >= kCacheHeader && std::memcmp(c.data(), kCacheMagic, sizeof(kCacheMagic)) == 0 &&
                           Get<std::uint64_t>(c, 8) == hash && Get<std::uint32_t>(c, 16) == c.size() - kCacheHeader &&
                           Get<std::uint32_t>(c, 20) ==
                               Checksum(reinterpret_cast<const unsigned char*>(c.data()) + kCacheHeader,
                                        c.size() - kCacheHeader);
        if (whole) {
            const int size = static_cast<int>(c.size() - kCacheHeader);
            auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
            if (data) {
                std::memcpy(data, c.data() + kCacheHeader, static_cast<std::size_t>(size));
                if (Adopt(data, size)) {
                    loadedFromCache_ = true;
                    im.Used(cacheName);
                    return true;
                }
            }
        }
    }
    // One line for the build, written once its outcome is known.
    const std::string building = std::string("navigation: ") +
                                 (cached ? "the cached mesh " + cacheName + " is unreadable" : std::string("no cached mesh")) +
                                 "; building it for " + std::to_string(im.floors.size()) + " floor and " +
                                 std::to_string(im.obstacles.size()) + " obstacle boxes";
    std::vector<float> verts;
    std::vector<int> tris;
    for (const Box& b : im.floors) AppendBox(b, verts, tris);
    const int floorTris = static_cast<int>(tris.size() / 3);
    for (const Box& b : im.obstacles) AppendBox(b, verts, tris);
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);

    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.EffectiveCellSize();
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch * 1.f;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) {
        GM_WARN("navigation: the floor is too large for cell size ", cfg.cs);
        return false;
    }

    // Floors are walked on where flat enough; obstacles are never walked on and hide what they cover.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), floorTris, areas.data());

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    bool ok = hf && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb);
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
        // Obstacles are solid: the floor under them (and a radius round them, by the erosion) is
        // not walked, whatever room there is between the floor and their top.
        for (const Box& b : im.obstacles) {
            float lo = 0, hi = 0;
            const std::vector<float> outline = Footprint(b, &lo, &hi);
            if (ok && outline.size() >= 9)
                rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), lo - s.agentMaxClimb,
                                     hi, RC_NULL_AREA, *chf);
        }
        ok = ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok && pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        dtNavMeshCreateParams params;
        std::memset(&params, 0, sizeof(params));
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentMaxClimb;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        ok = dtCreateNavMeshData(&params, &data, &dataSize);
    } else {
        ok = false;
    }
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!ok) {
        if (data) dtFree(data);
        im.polys = 0;
        GM_WARN(building, ": no walkable mesh came out of them");
        return false;
    }
    // Kept for the next start, beside the meshes of the last few layouts used; older ones go.
    std::string file(kCacheMagic, sizeof(kCacheMagic));
    Put(file, hash);
    Put(file, static_cast<std::uint32_t>(dataSize));
    Put(file, Checksum(data, static_cast<std::size_t>(dataSize)));
    file.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(dataSize));
    // The mesh is derived data: one that cannot be kept is used from memory and built again at the
    // next start, and the run's saves are not failed for it.
    if (folder.WriteDerived(cacheName, file)) GM_WARN(building);
    else GM_WARN(building, "; it is used from memory only, since it cannot be kept: ", folder.lastError());
    im.Used(cacheName);
    if (im.used.size() > kKeptMeshes)
        im.used.erase(im.used.begin(), im.used.end() - static_cast<std::ptrdiff_t>(kKeptMeshes));
    for (const std::string& name : folder.List())
        if (name.rfind("navmesh-", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0 &&
            std::find(im.used.begin(), im.used.end(), name) == im.used.end())
            folder.Delete(name);
    return Adopt(data, dataSize);
}

bool NavMeshModule::Adopt(unsigned char* data, int size) {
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
