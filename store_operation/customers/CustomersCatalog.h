#pragma once
// The customer templates a pool copies its shoppers from, and the character table whose rigs
// build them.
#include <array>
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
    std::array<float, 5> waitStateShuffle_Delays{4.f, 3.f, 5.f, 6.f, 3.f};
    float waitStateChange_Time = 0.5f;
};

struct CustomersCatalog {
    const CharacterTable* table = nullptr;  // the rigs and controllers the templates are built with
    CustomerTemplateValues templateValues;
    CustomerList allCustomerPrefabList;
    std::vector<CustomerList> customerPrefabLists;  // unused alternative sets
};

}  // namespace garmora
