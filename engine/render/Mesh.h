#pragma once
// Primitive meshes and simple composites of them, and the material they are drawn with.
//
// Unit primitives, centred on the origin in their own space:
//   Box       1 x 1 x 1
//   Cylinder  diameter 1, height 1 (axis +Y)
//   Sphere    diameter 1
//   Capsule   diameter 1, height 2 end to end (axis +Y)
//   Quad      1 x 1 in the XY plane, facing -Z (seen from in front when looking along +Z); two-sided
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class PrimitiveShape { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Quad = 4 };
inline constexpr int kPrimitiveShapeCount = 5;
const char* PrimitiveShapeName(PrimitiveShape s);

// An axis-aligned box.
struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // Grows to hold a point.
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    // The box that holds this one after a transform.
    Bounds Transformed(const Mat4& m) const;
    // Distance from a point to the nearest point of the box (0 inside).
    float DistanceTo(const Vec3& p) const;
};

// One primitive of a mesh, placed in the mesh's own space. A part with a colour keeps it whatever
// the material says (a rack's shelves against its frame); otherwise it takes the material's.
struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    Vec3 position{0.f};
    Quat rotation = kIdentityQuat;
    Vec3 scale{1.f};
    std::optional<Vec4> color;

    Mat4 LocalMatrix() const;
};

// A mesh: one primitive, or a few placed together.
struct Mesh {
    std::string name;
    std::vector<MeshPart> parts;

    bool empty() const { return parts.empty(); }
    Bounds LocalBounds() const;

    static Mesh Primitive(PrimitiveShape shape);
    static Mesh Box() { return Primitive(PrimitiveShape::Box); }
    static Mesh Cylinder() { return Primitive(PrimitiveShape::Cylinder); }
    static Mesh Sphere() { return Primitive(PrimitiveShape::Sphere); }
    static Mesh Capsule() { return Primitive(PrimitiveShape::Capsule); }
    static Mesh Quad() { return Primitive(PrimitiveShape::Quad); }
    static Mesh Composite(std::string name, std::vector<MeshPart> parts);
};

// How a surface looks: a colour, and optionally a named texture (an image in the assets'
// textures folder, without extension) repeated `tiling` times and shifted by `offset`.
struct Material {
    std::string name;
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    std::string texture;
    Vec2 textureOffset{0.f};
    Vec2 textureTiling{1.f};
    bool unlit = false;  // drawn in its colour alone, without light
};

// Unit-space bounds of one primitive.
Bounds PrimitiveBounds(PrimitiveShape shape);

}  // namespace eng
