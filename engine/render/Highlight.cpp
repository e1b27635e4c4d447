/*
 * Registers the highlight with the render system while enabled, and does nothing if the engine has
 * no such module.
 */
#include "engine/render/Highlight.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Highlight::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void Highlight::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng
