#include "player_stock/storage/StorageRack.h"

#include "player_stock/boxes/Box.h"

namespace garmora {

void StorageRack::OnBoxPicked(Box* box) {
    if (!box || box->storageRack != this) return;
    box->storageRack = nullptr;
    box->isRackedBox = false;
}

}  // namespace garmora
