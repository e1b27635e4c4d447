#pragma once
// The cashiers' pop-up panels are built alike: the canvas file, its UICanvas wrapper (the
// "Panel" child scales open and closed) and the panel's component bound to its elements, left
// closed.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasFile.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/ui/UICanvas.h"

namespace garmora {

inline const eng::ui::BindingTable<UICanvas>& CashierPanelBinding() {
    static const eng::ui::BindingTable<UICanvas> table = {
        eng::ui::Bind("UICanvas.scalingPanel", &UICanvas::scalingPanel, "Panel")};
    return table;
}

// The faults of a cashier panel's file against the component's bindings.
template <class C>
std::vector<std::string> CashierPanelErrors(const eng::ui::CanvasSpec& spec, const eng::ui::BindingTable<C>& bindings) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, CashierPanelBinding(), errors);
    eng::ui::CheckBindings(spec, bindings, errors);
    return errors;
}

// Null when the file cannot be read. `more` binds further parts before the panel closes.
template <class C, class More>
C* BuildCashierPanel(eng::Engine& e, const char* file, const eng::ui::BindingTable<C>& bindings, More&& more) {
    const auto spec = ReadGameCanvas(file);
    if (!spec) return nullptr;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* go = built.root();
    auto* wrapper = go->AddComponent<UICanvas>();
    eng::ui::ApplyBindings(*wrapper, go, CashierPanelBinding());
    auto* canvas = go->AddComponent<C>();
    canvas->uiCanvas = wrapper;
    eng::ui::ApplyBindings(*canvas, go, bindings);
    more(*canvas, go);
    canvas->Bind();
    go->SetActive(false);
    return canvas;
}

}  // namespace garmora
