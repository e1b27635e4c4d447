#pragma once
// The seven box templates, in BoxesManager's template order (clothes, shoes, purses, glasses,
// caps, belts, furniture and decor), built from the box table: a box of the table's size in the
// kind's colour with two lids that the open and close clips turn, a printed label on each long
// side, the count label shown while carried, and for product boxes the item layouts with one slot
// transform per slot.
#include <vector>

#include "engine/core/Engine.h"
#include "player_stock/boxes/BoxLayoutTable.h"

namespace garmora {

std::vector<eng::Prefab> MakeBoxTemplates(const BoxLayoutTable& table);

}  // namespace garmora
