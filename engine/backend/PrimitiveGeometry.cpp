/*
 * Builds the vertices and indices of one unit shape per call. BuildPrimitive settles the division
 * counts, then calls the Builder's parts, which append to one shared Geometry: flat faces for the
 * box, bands and caps for the round shapes. Every triangle passes through Tri, which settles its
 * winding from the normals, so the parts may list corners in either direction. Vertices must
 * therefore be added, with their normals, before the triangles that use them.
 */
#include "engine/backend/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng::gl {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    Geometry g;
    // Returns the new vertex's index. Nothing is merged, so corners at one position can keep
    // different normals or texture coordinates.
    std::uint32_t Add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        g.vertices.push_back(Vertex{p, n, uv});
        return static_cast<std::uint32_t>(g.vertices.size() - 1);
    }
    // Adds a triangle, turned if need be so that it faces along its vertices' normals.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vertex &va = g.vertices[a], &vb = g.vertices[b], &vc = g.vertices[c];
        const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // A negative product means the corners turn the wrong way. For the Quad shape's first
        // triangle the cross product is (0, 0, 1) and the normals sum to (0, 0, -3), giving -3, so
        // b and c change places.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        g.indices.insert(g.indices.end(), {a, b, c});
    }
    // The corners must follow each other round the edge, as the quad is cut from a to c.
    void QuadIdx(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    void Face(const Vec3& n, const Vec3& u, const Vec3& v) {  // one side of the unit box
        const Vec3 c = n * 0.5f;
        const std::uint32_t a = Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        const std::uint32_t b = Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        const std::uint32_t d = Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        const std::uint32_t e = Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        QuadIdx(a, b, d, e);
    }
    // A disc cap at height y facing up (+1) or down (-1).
    void Cap(float y, float facing, int seg) {
        const Vec3 n{0, facing, 0};
        const std::uint32_t centre = Add({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t first = 0, prev = 0;
        // Runs to seg inclusive: the last rim vertex repeats the first one's position and closes
        // the circle, so 6 divisions give 7 rim vertices and 6 triangles.
        for (int i = 0; i <= seg; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            const Vec3 p{0.5f * std::cos(a), y, 0.5f * std::sin(a)};
            const std::uint32_t idx = Add(p, n, {0.5f + p.x, 0.5f + p.z});
            if (i == 0) first = idx;
            else Tri(centre, prev, idx);
            prev = idx;
        }
        (void)first;
    }
    // A ring band of a round shape between two latitudes of a sphere of radius 0.5 centred at cy.
    void SphereBand(float cy, float lat0, float lat1, int seg, int rings, float v0, float v1) {
        std::vector<std::uint32_t> prevRow;
        for (int r = 0; r <= rings; ++r) {
            const float t = static_cast<float>(r) / static_cast<float>(rings);
            const float lat = lat0 + (lat1 - lat0) * t;
            std::vector<std::uint32_t> row;
            // The last column lies on the first but has u = 1 instead of 0; sharing one vertex
            // would squeeze the whole texture backwards into the last column of quads.
            for (int i = 0; i <= seg; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
                const Vec3 n{std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a)};
                row.push_back(Add(Vec3{0, cy, 0} + n * 0.5f, n, {static_cast<float>(i) / static_cast<float>(seg), v0 + (v1 - v0) * t}));
            }
            if (r > 0)
                for (int i = 0; i < seg; ++i) {
                    const Vec3& pa = g.vertices[prevRow[i]].position;
                    const Vec3& pb = g.vertices[prevRow[i + 1]].position;
                    // At a pole cos(lat) is about 0 and the row shrinks to a point. A quad there
                    // would include a triangle without area, whose cross product says nothing
                    // about its winding, so one triangle is added instead.
                    if (glm::length(pa - pb) < 1e-6f) Tri(prevRow[i], row[i + 1], row[i]);  // at a pole
                    else if (glm::length(g.vertices[row[i]].position - g.vertices[row[i + 1]].position) < 1e-6f)
                        Tri(prevRow[i], prevRow[i + 1], row[i]);
                    else QuadIdx(prevRow[i], prevRow[i + 1], row[i + 1], row[i]);
                }
            prevRow = std::move(row);
        }
    }
    // The side of a cylinder of radius 0.5 from y0 to y1.
    void Side(float y0, float y1, int seg, float v0, float v1) {
        std::uint32_t pb = 0, pt = 0;
        for (int i = 0; i <= seg; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
            const Vec3 n{std::cos(a), 0, std::sin(a)};
            const float u = static_cast<float>(i) / static_cast<float>(seg);
            const std::uint32_t b = Add(Vec3{n.x * 0.5f, y0, n.z * 0.5f}, n, {u, v0});
            const std::uint32_t t = Add(Vec3{n.x * 0.5f, y1, n.z * 0.5f}, n, {u, v1});
            if (i > 0) QuadIdx(pb, b, t, pt);
            pb = b;
            pt = t;
        }
    }
};

}  // namespace

Geometry BuildPrimitive(PrimitiveShape shape, int segments) {
    const int seg = std::max(6, segments);
    // 24 segments give the sphere 12 rings and each capsule end 6. The minimum of 6 segments gives
    // 3 rings, and 3 / 2 rounds down to 1, so the capsule's own floor of 2 applies.
    const int rings = std::max(3, seg / 2);
    Builder b;
    switch (shape) {
        case PrimitiveShape::Box:
            b.Face({1, 0, 0}, {0, 0, 1}, {0, 1, 0});
            b.Face({-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
            b.Face({0, 1, 0}, {1, 0, 0}, {0, 0, 1});
            b.Face({0, -1, 0}, {1, 0, 0}, {0, 0, -1});
            b.Face({0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
            b.Face({0, 0, -1}, {1, 0, 0}, {0, 1, 0});
            break;
        case PrimitiveShape::Cylinder:
            b.Side(-0.5f, 0.5f, seg, 0, 1);
            b.Cap(0.5f, 1, seg);
            b.Cap(-0.5f, -1, seg);
            break;
        case PrimitiveShape::Sphere:
            b.SphereBand(0, -kPi / 2, kPi / 2, seg, rings, 0, 1);
            break;
        case PrimitiveShape::Capsule:
            // The ends are centred at y = -0.5 and 0.5, which makes the capsule 2 high. Where
            // parts meet, both have level normals and the same v (0.25 or 0.75), so shading and
            // texture continue without a step.
            b.SphereBand(-0.5f, -kPi / 2, 0, seg, std::max(2, rings / 2), 0, 0.25f);
            b.Side(-0.5f, 0.5f, seg, 0.25f, 0.75f);
            b.SphereBand(0.5f, 0, kPi / 2, seg, std::max(2, rings / 2), 0.75f, 1);
            break;
        case PrimitiveShape::Quad: {
            const Vec3 n{0, 0, -1};
            const std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
            const std::uint32_t c = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
            const std::uint32_t d = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
            const std::uint32_t e = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
            b.QuadIdx(a, c, d, e);
            break;
        }
    }
    // b.g is a member, not a local variable, so without the move both vectors would be copied.
    return std::move(b.g);
}

}  // namespace eng::gl
