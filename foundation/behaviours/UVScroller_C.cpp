/*
 * Computes the texture offset afresh each frame from the game time, so rounding errors do not add
 * up.
 */
#include "foundation/behaviours/UVScroller_C.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace garmora {

void UVScroller_C::Update() {
    auto* renderer = GetComponent<eng::MeshRenderer>();
    if (!renderer) return;
    if (UseCustomTex && CustomTexName != kMainTexture) return;
    const float t = eng::Time::time() * scrollSpeed;
    // At 3 s with speed 2 and MainoffsetX 0.1, x is 0.6.
    renderer->material().textureOffset = eng::Vec2{MainoffsetX * t, MainoffsetY * t};
}

}  // namespace garmora
