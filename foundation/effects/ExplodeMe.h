#pragma once
// A wall piece that bursts: Explode hands the piece to the mesh-explosion effect, which hides it
// at once (its collider goes with it, so the navigation mesh built next passes where it stood)
// and throws its pieces out and up, fading them away; the pieces carry no colliders and are gone
// in about a second.
#include "engine/core/Component.h"

namespace garmora {

class ExplodeMe : public eng::Component {
public:
    int fragmentsAcross = 3;     // fragments per side of the piece's face
    float fragmentSeconds = 0.9f;

    void Explode();
};

}  // namespace garmora
