/*
 * Bursts its own object, passing no settings to the mesh explosion.
 */
#include "foundation/effects/QuickStart.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshExplosion.h"

namespace garmora {

void QuickStart::ExplodeMe() { eng::MeshExplosion::Explode(*gameObject()); }

}  // namespace garmora
