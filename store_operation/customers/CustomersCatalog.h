#pragma once
// The customer templates a pool copies its shoppers from, and the character table whose rigs
// build them.
#include <vector>

#include "store_operation/characters/CharacterTable.h"

namespace garmora {

struct CustomerList {
    std::vector<CharacterTemplate> customerPrefabs;
};

struct CustomersCatalog {
    const CharacterTable* table = nullptr;  // the rigs and controllers the templates are built with
    CustomerList allCustomerPrefabList;
    std::vector<CustomerList> customerPrefabLists;  // unused alternative sets
};

}  // namespace garmora
