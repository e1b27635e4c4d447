#pragma once
// Builds a decor piece standing in the store from its template: the body (a solid box of the
// template's size on the furniture layer, standing on the piece's origin, that the crosshair or a
// resting finger holds to move the piece), its placement parts and its ground grid. The caller
// lists it and gives it its pose and record.
namespace eng {
class Engine;
}

namespace garmora {

class Decor;

Decor* BuildDecorPiece(eng::Engine& engine, const Decor& decorTemplate, float placementRackYPos);

}  // namespace garmora
