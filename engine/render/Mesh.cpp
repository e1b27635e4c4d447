/*
 * Builds meshes from primitive shapes and computes the boxes that enclose them. LocalBounds takes
 * each part's unit box, carries it through the part's matrix and merges the results. The boxes
 * stay axis-aligned, so a rotated part may get a looser fit than its shape.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

const char* PrimitiveShapeName(PrimitiveShape s) {
    switch (s) {
        case PrimitiveShape::Box: return "Box";
        case PrimitiveShape::Cylinder: return "Cylinder";
        case PrimitiveShape::Sphere: return "Sphere";
        case PrimitiveShape::Capsule: return "Capsule";
        case PrimitiveShape::Quad: return "Quad";
    }
    return "Unknown";
}

void Bounds::Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // Arvo's method: the new extents from the absolute matrix.
    const Vec3 c = Vec3(m * Vec4(center(), 1.f));
    const Vec3 e = size() * 0.5f;
    Vec3 ne{0.f};
    // m[j][i] is column j, row i. Half extents (1, 2, 3) turned 90 degrees about z become (2, 1,
    // 3).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ne[i] += std::fabs(m[j][i]) * e[j];
    return Bounds{c - ne, c + ne};
}

float Bounds::DistanceTo(const Vec3& p) const {
    // A point inside the box clamps to itself, so its distance is 0.
    const Vec3 q = glm::clamp(p, min, max);
    return glm::length(p - q);
}

Mat4 MeshPart::LocalMatrix() const {
    // Applied right to left: scale, then rotate, then move, so the scale follows the part's own
    // axes.
    return glm::translate(Mat4(1.f), position) * glm::toMat4(rotation) * glm::scale(Mat4(1.f), scale);
}

Bounds PrimitiveBounds(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Capsule: return Bounds{{-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}};
        case PrimitiveShape::Quad: return Bounds{{-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}};
        default: return Bounds{Vec3{-0.5f}, Vec3{0.5f}};
    }
}

Bounds Mesh::LocalBounds() const {
    if (parts.empty()) return Bounds{};
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first part replaces both corners. An empty mesh returns earlier,
    // as it would keep these infinities.
    Bounds b{Vec3{inf}, Vec3{-inf}};
    for (const MeshPart& p : parts) b.Encapsulate(PrimitiveBounds(p.shape).Transformed(p.LocalMatrix()));
    return b;
}

Mesh Mesh::Primitive(PrimitiveShape shape) {
    Mesh m;
    m.name = PrimitiveShapeName(shape);
    MeshPart part;
    part.shape = shape;
    m.parts.push_back(part);
    return m;
}

Mesh Mesh::Composite(std::string name, std::vector<MeshPart> parts) {
    Mesh m;
    m.name = std::move(name);
    m.parts = std::move(parts);
    return m;
}

}  // namespace eng
