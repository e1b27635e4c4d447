#pragma once
// The store's decor: the piece templates, and those offered on the catalogue's decor page.
#include <vector>

#include "engine/core/Component.h"

namespace garmora {

class Decor;

class DecorManager : public eng::Component {
public:
    std::vector<Decor*> allDecorPrefabs;        // by template index
    std::vector<Decor*> allDecorPrefabsInShop;  // the decor page, in page order
};

}  // namespace garmora
