#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

MeshRenderer::MeshRenderer(Mesh mesh, Vec4 color) : mesh_(std::move(mesh)), material_(std::make_shared<Material>()) {
    material_->color = color;
}

void MeshRenderer::setMesh(Mesh m) { mesh_ = std::move(m); }

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (!m) {
        GM_WARN("MeshRenderer '", name(), "': a null material was given; a plain white one is used");
        m = std::make_shared<Material>();
    }
    material_ = std::move(m);
    ownsMaterial_ = false;
}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownsMaterial_ = true;
    }
    return *material_;
}

Bounds MeshRenderer::worldBounds() const {
    return mesh_.LocalBounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void MeshRenderer::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng
