/*
 * Holds a mesh and a material for one object and works out where the mesh's parts stand in the
 * world. A mesh change refreshes the data in mesh space; worldPose combines that with the object's
 * transform only when one of the two has changed. The render system finds the renderer through the
 * registration made on enable.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

MeshRenderer::MeshRenderer(Mesh mesh, Vec4 color) : mesh_(std::move(mesh)), material_(std::make_shared<Material>()) {
    material_->color = color;
    MeshChanged();
}

void MeshRenderer::setMesh(Mesh m) {
    mesh_ = std::move(m);
    MeshChanged();
}

void MeshRenderer::MeshChanged() {
    localBounds_ = mesh_.LocalBounds();
    partMatrices_.clear();
    for (const MeshPart& part : mesh_.parts) partMatrices_.push_back(part.LocalMatrix());
    // An exact identity test: a single unmoved part lets worldPose skip a matrix product. An empty
    // mesh gives false.
    partsAtOrigin_ = partMatrices_.size() == 1 && partMatrices_[0] == Mat4(1.f);
    poseValid_ = false;
}

// The cache is written without a lock, so two threads must not call this on one renderer at once.
// The returned reference shows new values after a later recompute.
const MeshRenderer::WorldPose& MeshRenderer::worldPose() const {
    const std::uint64_t stamp = transform()->changeStamp();
    if (poseValid_ && stamp == poseStamp_) return pose_;
    pose_.world = transform()->localToWorldMatrix();
    pose_.bounds = localBounds_.Transformed(pose_.world);
    pose_.parts.resize(partMatrices_.size());
    for (std::size_t i = 0; i < partMatrices_.size(); ++i)
        pose_.parts[i] = partsAtOrigin_ ? pose_.world : pose_.world * partMatrices_[i];
    poseStamp_ = stamp;
    poseValid_ = true;
    return pose_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // material() and effectiveColor() dereference the pointer unchecked, so null must not get past
    // here.
    if (!m) {
        GM_WARN("MeshRenderer '", name(), "': a null material was given; a plain white one is used");
        m = std::make_shared<Material>();
    }
    material_ = std::move(m);
    // Makes the next material() call copy before it hands out something to edit.
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownsMaterial_ = true;
    }
    return *material_;
}

Bounds MeshRenderer::worldBounds() const { return worldPose().bounds; }

void MeshRenderer::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void MeshRenderer::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng
