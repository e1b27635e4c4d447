#pragma once
// Triangle geometry of the unit primitives (see engine/render/Mesh.h for their sizes), with
// outward normals and texture coordinates. Triangles are wound counter-clockwise seen from
// outside in world coordinates.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng::gl {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// segments: divisions around round shapes (at least 6).
Geometry BuildPrimitive(PrimitiveShape shape, int segments);

}  // namespace eng::gl
