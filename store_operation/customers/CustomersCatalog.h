#pragma once
// The customer templates a pool copies its shoppers from, and the character table whose rigs
// build them.
#include <vector>

#include "store_operation/characters/CharacterTable.h"

namespace garmora {

struct CustomerList {
    std::vector<CharacterTemplate> customerPrefabs;
};

// The values every customer template shares.
struct CustomerTemplateValues {
    float walkSpeed = 1.25f;
    float shoppingBagEnableDelay = 0.6f;
    float rotateDuration = 0.5f;
    float walkStyleShuffle_Delay = 3.f, walkStyleChange_Time = 0.6f;
};

struct CustomersCatalog {
    const CharacterTable* table = nullptr;  // the rigs and controllers the templates are built with
    CustomerTemplateValues templateValues;
    CustomerList allCustomerPrefabList;
    std::vector<CustomerList> customerPrefabLists;  // unused alternative sets
};

}  // namespace garmora
