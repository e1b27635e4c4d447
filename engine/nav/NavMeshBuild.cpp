/*
 * Turns floor and obstacle boxes into one block of Detour mesh data by way of Recast. The boxes
 * become triangles, then voxels, regions, contours and polygons, each stage reading what the one
 * before it left, so their order is fixed. Everything a build works on is local to the call, apart
 * from the cancel flag the caller may share. The hash identifies the sources of a mesh before it
 * is built, while the checksum identifies the finished bytes.
 */
#include "engine/nav/NavMeshBuild.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {
// Detour's query filter passes a polygon only if its flags share a bit with the filter's include
// flags, so a polygon left at 0 is never walked.
constexpr unsigned short kWalkFlag = 1;
// Part of the source hash, so raising it changes the hash of the same boxes and settings.
constexpr std::uint32_t kBuildFormat = 1;  // raise when the build itself changes

using Box = NavMeshSources::Box;

// The 8 corners and 12 triangles of a box, appended to a triangle soup.
void AppendBox(const Box& b, std::vector<float>& verts, std::vector<int>& tris) {
    // Indices count from the vertices already there: for a second box base is 8, and face {2, 6,
    // 7} becomes {10, 14, 15}.
    const int base = static_cast<int>(verts.size() / 3);
    // A negative size would mirror the box and reverse its winding, turning the top face downwards
    // for Recast.
    const Vec3 h = glm::abs(b.size) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is +x, -y, +z. The face
        // table relies on this numbering.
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
    // The hull below is a monotone chain, which needs the points sorted by x and then by z (held
    // in the y of Vec2).
    std::sort(pts.begin(), pts.end(), [](const Vec2& a, const Vec2& c) { return a.x < c.x || (a.x == c.x && a.y < c.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); };
    // Eight points pushed at most once in each of the two passes fit in 16 entries.
    std::vector<Vec2> hull(16);
    std::size_t k = 0;
    // The lower chain. A cross product of zero also pops, which removes collinear points and the
    // duplicates an upright box gives, its top and bottom corners falling together.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The upper chain runs back from the last point; t keeps it from popping the finished lower
    // chain.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const Vec2& p : hull) out.insert(out.end(), {p.x, *minY, p.y});
    return out;
}

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so T must have no padding, whose content is not defined.
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(v));
    }
};

// A null flag means the build cannot be cancelled. Relaxed order is enough, as the flag announces
// no other data.
bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// Recast's working data, freed however the build ends.
struct Working {
    // An allocation may fail and leave a null, which allocated() reports and Recast's free
    // functions accept.
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    bool allocated() const { return hf && chf && cset && pmesh && dmesh; }
    ~Working() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};
}  // namespace

std::uint32_t NavChecksum(const unsigned char* data, std::size_t n) {
    Fnv f;
    f.Bytes(data, n);
    // Folds the high half into the low one, so all 64 bits count in the result.
    return static_cast<std::uint32_t>(f.h ^ (f.h >> 32));
}

std::uint64_t HashNavMeshSources(const NavMeshSources& sources) {
    const NavMeshSettings& s = sources.settings;
    Fnv f;
    f.Value(kBuildFormat);
    f.Value(static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    // The effective cell size is hashed, not the field: cellSize 0 with radius 0.5 gives the same
    // hash as cellSize 0.25.
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.EffectiveCellSize(), s.cellHeight})
        f.Value(v);
    for (const auto* list : {&sources.floors, &sources.obstacles}) {
        // The count marks where the floors end; without it, moving a box from the end of the
        // floors to the start of the obstacles would not change the hash.
        f.Value(static_cast<std::uint64_t>(list->size()));
        for (const Box& b : *list) {
            f.Value(b.center);
            f.Value(b.size);
            f.Value(b.rotation);
        }
    }
    return f.h;
}

// The outputs are cleared first and hold data only on Built. Cancellation is tested between stages
// and before ok, so a cancelled build reports Cancelled even if a stage had failed. After the last
// test the build runs to its end.
NavBuildOutcome BuildNavMeshData(const NavMeshSources& sources, const std::atomic<bool>* cancel, unsigned char** data,
                                 int* dataSize) {
    *data = nullptr;
    *dataSize = 0;
    const NavMeshSettings& s = sources.settings;
    if (sources.floors.empty()) return NavBuildOutcome::NoFloor;
    // The negated tests refuse NaN as well. A radius of 0 is allowed, but only with an explicit
    // cellSize, since the derived one would then be 0.
    if (!(s.EffectiveCellSize() > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0)
        return NavBuildOutcome::BadSettings;
    std::vector<float> verts;
    std::vector<int> tris;
    for (const Box& b : sources.floors) AppendBox(b, verts, tris);
    // Floors go in first, so the first floorTris triangles are exactly theirs. Only those are
    // offered for marking as walkable, and obstacle triangles keep RC_NULL_AREA.
    const int floorTris = static_cast<int>(tris.size() / 3);
    for (const Box& b : sources.obstacles) AppendBox(b, verts, tris);
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);

    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.EffectiveCellSize();
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so voxels do not grant the agent more than
    // its settings. The defaults give 36 voxels of height, 6 of climb and 2 cells of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: isolated regions under 64 are dropped, and those under 400 are merged into
    // a neighbour where possible. With cells of 0.15, 64 cells are 1.44 square units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch * 1.f;
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the grid is allocated, and widened first so that the product cannot overflow
    // an int. With cells of 0.15 the limit is a square of about 600 units a side.
    if (static_cast<long long>(cfg.width) * cfg.height > 4000LL * 4000LL) return NavBuildOutcome::TooLarge;

    // Floors are walked on where flat enough; obstacles are never walked on and hide what they cover.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), floorTris, areas.data());

    Working w;
    bool ok = w.allocated() && rcCreateHeightfield(&ctx, *w.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *w.hf, cfg.walkableClimb);
    if (Cancelled(cancel)) return NavBuildOutcome::Cancelled;
    if (ok) {
        // This filter can make the top of an obstacle walkable when it is within climbing height
        // of the floor; marking the footprints further down takes such places out again. The ledge
        // and headroom filters then work on its result.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.hf);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.hf, *w.chf);
        // Obstacles are solid: the floor under them (and a radius round them, by the erosion) is
        // not walked, whatever room there is between the floor and their top.
        for (const Box& b : sources.obstacles) {
            float lo = 0, hi = 0;
            const std::vector<float> outline = Footprint(b, &lo, &hi);
            // Nine floats are three points; a smaller outline has no area to mark. The range
            // starts one climb below the box, so with the default climb a box hovering 0.2 above
            // the floor still blocks it.
            if (ok && outline.size() >= 9)
                rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), lo - s.agentMaxClimb,
                                     hi, RC_NULL_AREA, *w.chf);
        }
        // Erosion has to follow the marking, or obstacles would be cut out without the agent's
        // radius around them. The distance field is what rcBuildRegions grows its regions from.
        ok = ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf) && rcBuildDistanceField(&ctx, *w.chf);
        if (Cancelled(cancel)) return NavBuildOutcome::Cancelled;
        ok = ok && rcBuildRegions(&ctx, *w.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
        if (Cancelled(cancel)) return NavBuildOutcome::Cancelled;
        ok = ok && rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset) &&
             rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh);
        if (Cancelled(cancel)) return NavBuildOutcome::Cancelled;
        ok = ok && rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.dmesh);
    }
    // Testing ok first matters: after a failed allocation pmesh may be null. A failed stage is
    // reported the same way as an empty mesh.
    if (!ok || w.pmesh->npolys <= 0) return NavBuildOutcome::NothingWalkable;
    rcPolyMesh& pmesh = *w.pmesh;
    rcPolyMeshDetail& dmesh = *w.dmesh;
    // Recast leaves the polygon flags for the caller to fill in.
    for (int i = 0; i < pmesh.npolys; ++i) pmesh.flags[i] = pmesh.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // These three are in world units, unlike their voxel counterparts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // Detour copies the arrays into its own block, so the result outlives the Recast data freed on
    // return.
    if (!dtCreateNavMeshData(&params, data, dataSize)) {
        if (*data) dtFree(*data);
        *data = nullptr;
        *dataSize = 0;
        return NavBuildOutcome::NothingWalkable;
    }
    return NavBuildOutcome::Built;
}

}  // namespace eng
