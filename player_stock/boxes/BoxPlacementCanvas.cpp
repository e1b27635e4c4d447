#include "player_stock/boxes/BoxPlacementCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/GameCanvasFile.h"

namespace garmora {

namespace {

const eng::ui::BindingTable<BoxPlacementCanvas>& Bindings() {
    namespace ui = eng::ui;
    using C = BoxPlacementCanvas;
    static const ui::BindingTable<C> table = {
        ui::Bind("BoxPlacementCanvas.placeBttn", &C::placeBttn, "PlacementButtons/placeBttn"),
        ui::Bind("BoxPlacementCanvas.cancelBttn", &C::cancelBttn, "PlacementButtons/cancelBttn"),
        ui::Bind("BoxPlacementCanvas.rotateRightBttn", &C::rotateRightBttn, "PlacementButtons/rotateRightBttn"),
        ui::Bind("BoxPlacementCanvas.rotateLeftBttn", &C::rotateLeftBttn, "PlacementButtons/rotateLeftBttn")};
    return table;
}

eng::Vec4 ToVec4(const eng::ui::Color& c) { return {c.r, c.g, c.b, c.a}; }
eng::ui::Color ToColor(const eng::Vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

std::vector<std::string> BoxPlacementCanvasErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, Bindings(), errors);
    eng::ui::CheckValues(spec, {{"validColor", eng::ui::ValueKind::Color}, {"inValidColor", eng::ui::ValueKind::Color}},
                         errors);
    return errors;
}

BoxPlacementCanvas* BuildBoxPlacementCanvas(eng::Engine& e) {
    const auto spec = ReadGameCanvas(kBoxPlacementCanvasFile);
    if (!spec) return nullptr;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* go = built.root();
    auto* canvas = go->AddComponent<BoxPlacementCanvas>();
    eng::ui::ApplyBindings(*canvas, go, Bindings());
    canvas->validColor = ToVec4(spec->ColorValue("validColor", ToColor(canvas->validColor)));
    canvas->inValidColor = ToVec4(spec->ColorValue("inValidColor", ToColor(canvas->inValidColor)));
    return canvas;
}

}  // namespace garmora
