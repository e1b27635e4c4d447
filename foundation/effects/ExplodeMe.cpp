#include "foundation/effects/ExplodeMe.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace garmora {

void ExplodeMe::Explode() {
    eng::GameObject* self = gameObject();
    if (!self->activeInHierarchy()) return;
    eng::Transform* t = transform();
    const eng::Vec3 centre = t->position(), size = t->localScale();
    eng::Vec4 color{0.8f, 0.8f, 0.8f, 1.f};
    if (const auto* r = self->GetComponent<eng::MeshRenderer>()) color = r->effectiveColor();
    self->SetActive(false);

    eng::Engine& e = engine();
    eng::GameObject* debris = e.CreateObject(self->name() + "_Burst");
    const int n = std::max(1, fragmentsAcross);
    // The face the piece shows: its two longest sides; fragments fly off along the thinnest.
    const bool thinX = size.x <= size.z;
    const float across = thinX ? size.z : size.x;
    const eng::Vec3 out = thinX ? eng::Vec3{1.f, 0.f, 0.f} : eng::Vec3{0.f, 0.f, 1.f};
    const eng::Vec3 side = thinX ? eng::Vec3{0.f, 0.f, 1.f} : eng::Vec3{1.f, 0.f, 0.f};
    const eng::Vec3 piece{thinX ? size.x : across / n, size.y / n, thinX ? across / n : size.z};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            eng::GameObject* f = e.CreateObject("Fragment", debris->transform());
            const float u = (static_cast<float>(i) + 0.5f) / n - 0.5f, v = (static_cast<float>(j) + 0.5f) / n - 0.5f;
            const eng::Vec3 at = centre + side * (u * across) + eng::Vec3{0.f, v * size.y, 0.f};
            f->transform()->setPosition(at);
            f->transform()->setLocalScale(piece);
            f->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
            const float sign = (i + j) % 2 == 0 ? 1.f : -1.f;
            const eng::Vec3 land = at + out * (sign * (0.8f + 0.3f * j)) + side * (u * 0.6f);
            eng::tween::Jump(f->transform(), {land.x, 0.f, land.z}, 0.6f + 0.2f * (n - j), 1, fragmentSeconds);
            eng::tween::Scale(f->transform(), 0.f, fragmentSeconds);
        }
    e.Destroy(debris, fragmentSeconds + 0.1f);
}

}  // namespace garmora
