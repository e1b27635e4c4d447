/*
 * Builds the canvas for setting down a box from its canvas file, then puts a BoxPlacementCanvas on
 * the root with its four buttons bound and its two colours read. The check function uses the same
 * binding table, so a renamed button path changes both together.
 */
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

}  // namespace

std::vector<std::string> BoxPlacementCanvasErrors(const eng::ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    eng::ui::CheckBindings(spec, Bindings(), errors);
    // The colours are values of the file, not widgets, so the binding check does not cover them
    // and they are checked by key and kind.
    eng::ui::CheckValues(spec, {{"validColor", eng::ui::ValueKind::Color}, {"inValidColor", eng::ui::ValueKind::Color}},
                         errors);
    return errors;
}

BoxPlacementCanvas* BuildBoxPlacementCanvas(eng::Engine& e) {
    const auto spec = ReadGameCanvas(kBoxPlacementCanvasFile);
    // Leaves before anything is built, so a canvas that can't be read adds no objects to the
    // engine.
    if (!spec) return nullptr;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(e, *spec);
    eng::GameObject* go = built.root();
    auto* canvas = go->AddComponent<BoxPlacementCanvas>();
    eng::ui::ApplyBindings(*canvas, go, Bindings());
    // The component's own colour is passed along as the fallback, so the component has to exist
    // before the colours are read.
    canvas->validColor = spec->ColorValue("validColor", eng::ui::Color::FromVec4(canvas->validColor)).ToVec4();
    canvas->inValidColor = spec->ColorValue("inValidColor", eng::ui::Color::FromVec4(canvas->inValidColor)).ToVec4();
    return canvas;
}

}  // namespace garmora
