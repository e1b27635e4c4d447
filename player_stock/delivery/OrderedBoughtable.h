#pragma once
// An order: a quantity (boxes of a product, or pieces of furniture or decor, each in its own box)
// and the catalogue line it is of. The cart hands a list of them to order processing.
#include <string>
#include <utility>
#include <vector>

namespace garmora {

class Boughtable;

using OrderedBoughtable = std::pair<int, Boughtable*>;
using OrderedBoughtables = std::vector<OrderedBoughtable>;

// The name and the picture of what an order brings ("" when the line has no item).
std::string BoughtableItemName(const Boughtable* b);
std::string BoughtableItemPicture(const Boughtable* b);

}  // namespace garmora
