#pragma once
// Builds the box registry (with the seven box templates from the box table), the box stack and
// the box look-at panel's contents into the scene being built, and hands the templates to order
// processing. Run after BuildCanvasLayer and BuildDelivery.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildBoxes(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
