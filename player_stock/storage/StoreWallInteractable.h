#pragma once
// A plain wall marker: targeted like any interactable (its highlight), nothing more. The storage
// room keeps one in front of its door and one in front of its shutter while it is locked.
#include "player_stock/interaction/Interactable.h"

namespace garmora {

class StoreWallInteractable : public Interactable {};

}  // namespace garmora
