/*
 * Lists the text with the render system while it is enabled; without that system, nothing happens.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void TextMesh::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void TextMesh::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng
