/*
 * Builds a step's mark as a hidden child of the object it points at, so a step shows or hides it
 * by switching that child on or off. An arrow carries its own mesh, while an outline draws nothing
 * itself and passes its enabling and disabling on to a highlight on the marked object.
 */
#include "progression/tutorial/TutorialMark.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Highlight.h"
#include "engine/render/MeshRenderer.h"

namespace garmora {

namespace {
constexpr float kArrowHeight = 1.1f;  // metres above the marked object's origin
constexpr float kArrowSize = 0.18f;
const eng::Vec4 kMarkColor{1.f, 0.84f, 0.31f, 1.f};
}  // namespace

eng::GameObject* TutorialMark::marked() const {
    eng::Transform* parent = transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}

void TutorialMark::OnEnable() {
    if (outline) outline->SetOn(true);
}

void TutorialMark::OnDisable() {
    if (outline) outline->SetOn(false);
}

eng::GameObject* MakeTutorialMark(eng::GameObject* on, TutorialMark::Kind kind) {
    if (!on) return nullptr;
    const bool arrow = kind == TutorialMark::Kind::arrow;
    eng::GameObject* go = on->engine().CreateObject(arrow ? "TutorialArrow" : "TutorialOutline");
    go->transform()->SetParent(on->transform(), false);
    if (arrow) {
        go->transform()->setLocalPosition({0.f, kArrowHeight, 0.f});
        go->transform()->setLocalScale({kArrowSize, kArrowSize * 2.f, kArrowSize});
        go->AddComponent<eng::MeshRenderer>(eng::Mesh::Sphere(), kMarkColor);
    }
    auto* mark = go->AddComponent<TutorialMark>();
    mark->kind = kind;
    if (!arrow) {
        // The highlight sits on the marked object, not on the mark, so it has to be switched off
        // here to match the mark's hidden start.
        mark->outline = on->AddComponent<eng::Highlight>(kMarkColor);
        mark->outline->SetOn(false);
    }
    go->SetActive(false);
    return go;
}

}  // namespace garmora
