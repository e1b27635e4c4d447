/*
 * Starts the mesh explosion on its own object, with fragment count and duration read at the call.
 */
#include "foundation/effects/ExplodeMe.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshExplosion.h"

namespace garmora {

void ExplodeMe::Explode() {
    eng::MeshExplosion::Settings s;
    s.piecesAcross = fragmentsAcross;
    s.seconds = fragmentSeconds;
    eng::MeshExplosion::Explode(*gameObject(), s);
}

}  // namespace garmora
