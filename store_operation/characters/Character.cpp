/*
 * Keeps the colour slots of a body's renderers and repaints matching parts on a copy of each mesh,
 * which is then set back.
 */
#include "store_operation/characters/Character.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace garmora {

void Character::AddColoredRenderer(eng::MeshRenderer* renderer, std::vector<std::string> slots) {
    if (renderer) painted_.push_back({renderer->gameObject(), renderer, std::move(slots)});
}

void Character::Recolor(const std::map<std::string, eng::Vec4>& colors) {
    for (Painted& p : painted_) {
        // The raw renderer pointer is only usable while its object lives, so the reference is
        // tested first.
        if (!p.object) continue;
        eng::Mesh mesh = p.renderer->mesh();
        for (std::size_t i = 0; i < mesh.parts.size() && i < p.slots.size(); ++i)
            if (auto it = colors.find(p.slots[i]); it != colors.end()) mesh.parts[i].color = it->second;
        p.renderer->setMesh(std::move(mesh));
    }
}

}  // namespace garmora
