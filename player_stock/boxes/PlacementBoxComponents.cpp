/*
 * Writes one texture name into the material of each picture quad, skipping null entries.
 */
#include "player_stock/boxes/PlacementBoxComponents.h"

#include "engine/render/MeshRenderer.h"

namespace garmora {

void PlacementBoxComponents::DressPictures(const std::string& picture) {
    for (eng::MeshRenderer* quad : quads)
        if (quad) quad->material().texture = picture;
}

}  // namespace garmora
