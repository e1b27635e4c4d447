#pragma once
// Draws a mesh at its object's transform with a material. The material may be shared between
// renderers (change it and all of them change); a per-object colour override tints this
// renderer alone. Drawn while enabled and its object is active, on its object's layer.
//   enable/disable: registers with the render system.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer : public Component {
public:
    MeshRenderer() : material_(std::make_shared<Material>()) { MeshChanged(); }
    explicit MeshRenderer(Mesh mesh, Vec4 color = Vec4{1.f});

    const Mesh& mesh() const { return mesh_; }
    void setMesh(Mesh m);

    // The material this renderer draws with; never null.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own material: copies a shared one the first time, so edits stay here.
    Material& material();

    // Per-object colour, drawn instead of the material's colour (parts with their own colour keep it).
    const std::optional<Vec4>& colorOverride() const { return colorOverride_; }
    void setColorOverride(const Vec4& c) { colorOverride_ = c; }
    void clearColorOverride() { colorOverride_.reset(); }
    Vec4 effectiveColor() const { return colorOverride_ ? *colorOverride_ : material_->color; }

    // The mesh's box in world space, at the object's current transform.
    Bounds worldBounds() const;

    // Where the mesh stands in the world: the object's matrix, the mesh's box and each part's
    // matrix. Kept from one call to the next until the object or one of its parents moves (the
    // transform's change stamp says so) or the mesh changes, so still objects cost nothing.
    struct WorldPose {
        Mat4 world{1.f};
        Bounds bounds;
        std::vector<Mat4> parts;  // world x part, one per mesh part
    };
    const WorldPose& worldPose() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MeshChanged();

    Mesh mesh_ = Mesh::Box();
    Bounds localBounds_;
    std::vector<Mat4> partMatrices_;  // each part's matrix in the mesh's space
    bool partsAtOrigin_ = true;       // one part, unmoved: its world matrix is the object's
    mutable WorldPose pose_;
    mutable std::uint64_t poseStamp_ = 0;
    mutable bool poseValid_ = false;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = true;
    std::optional<Vec4> colorOverride_;
};

}  // namespace eng
