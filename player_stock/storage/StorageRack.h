#pragma once
// A storage-room rack holding whole boxes. Here only what a box picked off it needs: the rack
// lets go of the box.
#include "engine/core/Component.h"

namespace garmora {

class Box;

class StorageRack : public eng::Component {
public:
    // The box leaves its slot: it no longer stands on this rack.
    void OnBoxPicked(Box* box);
};

}  // namespace garmora
