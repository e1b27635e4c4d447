/*
 * Swaps an object for a grid of small copies of itself and moves them by simple physics while they
 * fade. Explode does the setup once: it reads the target's look and pose, hides the target and
 * fills the piece list of a new object. Update then steps that list, using the ground level and
 * settings stored at the start. The list holds plain renderer pointers that are used unchecked, so
 * the pieces must live as long as the burst.
 */
#include "engine/render/MeshExplosion.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

GameObject* MeshExplosion::Explode(GameObject& target, const Settings& settings) {
    if (!target.activeInHierarchy()) return nullptr;
    Transform* t = target.transform();
    const Vec3 centre = t->position(), size = t->localScale();
    const Quat rotation = t->rotation();
    const MeshRenderer* look = target.GetComponent<MeshRenderer>();
    const Mesh mesh = look ? look->mesh() : Mesh::Box();
    const Vec4 color = look ? look->effectiveColor() : Vec4{0.8f, 0.8f, 0.8f, 1.f};
    target.SetActive(false);

    Engine& e = target.engine();
    GameObject* burst = e.CreateObject(target.name() + "_Burst");
    auto* effect = burst->AddComponent<MeshExplosion>(settings);
    effect->groundY_ = look ? look->worldBounds().min.y : centre.y - size.y * 0.5f;
    // The grid lies across the two widest sides; the pieces leave along the thinnest.
    int thin = 0;
    // The strict comparison keeps the lower axis on a tie. A size of (2, 1, 0.1) gives thin = 2, a
    // = 0 and b = 1, so with n = 3 a piece measures 0.667 x 0.333 x 0.1.
    for (int axis = 1; axis < 3; ++axis)
        if (size[axis] < size[thin]) thin = axis;
    const int a = (thin + 1) % 3, b = (thin + 2) % 3;
    const int n = std::max(1, settings.piecesAcross);
    Vec3 pieceSize = size;
    pieceSize[a] /= static_cast<float>(n);
    pieceSize[b] /= static_cast<float>(n);
    Vec3 outward{0.f};
    outward[thin] = 1.f;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Vec3 cell{0.f};
            // Cell centres in unit space: for n = 3 they are -0.333, 0 and 0.333.
            cell[a] = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
            cell[b] = (static_cast<float>(j) + 0.5f) / static_cast<float>(n) - 0.5f;
            GameObject* go = e.CreateObject("Piece", burst->transform());
            go->setLayer(target.layer());
            go->transform()->setPosition(centre + rotation * (cell * size));
            go->transform()->setRotation(rotation);
            go->transform()->setLocalScale(pieceSize);
            auto* r = go->AddComponent<MeshRenderer>(mesh, color);
            if (look) r->setSharedMaterial(look->sharedMaterial());
            // The material may be the target's own, so colour and fade go through the override and
            // leave it untouched.
            r->setColorOverride(color);
            // Alternate cells fly to either side; each also drifts away from the middle.
            const float side = (i + j) % 2 == 0 ? 1.f : -1.f;
            const float up = 0.5f + (cell[1] + 0.5f) * 0.5f;
            Piece p;
            p.renderer = r;
            p.rest = 0.5f * std::min({pieceSize.x, pieceSize.y, pieceSize.z});
            p.color = color;
            p.velocity = rotation * (outward * side + cell * 1.5f) * settings.speed + Vec3{0.f, settings.upSpeed * up, 0.f};
            p.spin = Vec3{cell[b], side, cell[a]} * settings.spin;
            effect->pieces_.push_back(p);
        }
    // The end is scheduled here; Update only moves and fades.
    e.Destroy(burst, settings.seconds);
    return burst;
}

void MeshExplosion::Update() {
    const float dt = Time::deltaTime();
    age_ += dt;
    // The share of life left: 0.45 s into 0.9 s gives 0.5. A duration of zero skips the division
    // and gives 0.
    const float left = settings_.seconds > 0 ? std::clamp(1.f - age_ / settings_.seconds, 0.f, 1.f) : 0.f;
    for (Piece& p : pieces_) {
        p.velocity.y -= settings_.gravity * dt;
        Transform* t = p.renderer->transform();
        Vec3 at = t->position() + p.velocity * dt;
        if (at.y < groundY_ + p.rest) {
            // Landed: it slides to a stop and tumbles no more.
            at.y = groundY_ + p.rest;
            // While time runs, gravity pulls a landed piece under the level again, so its sideways
            // speed halves at each update: 2, 1, 0.5.
            p.velocity = Vec3{p.velocity.x * 0.5f, 0.f, p.velocity.z * 0.5f};
            p.spin = Vec3{0.f};
        }
        t->setPosition(at);
        t->setRotation(Euler(p.spin * dt) * t->rotation());
        p.renderer->setColorOverride(Vec4{p.color.x, p.color.y, p.color.z, p.color.w * left});
    }
}

}  // namespace eng
