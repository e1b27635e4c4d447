#pragma once
// Builds the store computer's desk on the store layout's stock table spot (its body standing on
// the spot's floor, turned as the spot is), with its outline and the marker that shows it can be
// used, and sets the registry's StockTable.
namespace eng {
class Engine;
}

namespace garmora {

class ReferenceManager;

void BuildStockTable(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
