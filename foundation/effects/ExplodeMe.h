#pragma once
// A wall piece that bursts: Explode hides the piece at once (its collider goes with it, so the
// navigation mesh built next passes where it stood) and throws a few fragments of its colour
// out and up, shrinking them away; the fragments carry no colliders and are gone in about a
// second.
#include "engine/core/Component.h"

namespace garmora {

class ExplodeMe : public eng::Component {
public:
    int fragmentsAcross = 3;     // fragments per side of the piece's face
    float fragmentSeconds = 0.9f;

    void Explode();
};

}  // namespace garmora
