#include "player_stock/furniture/FurnitureManager.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"
#include "player_stock/racks/Rack.h"
#include "player_stock/racks/RacksHolder.h"

namespace garmora {

void FurnitureManager::AssignFurnitureDataKVPValue(Furniture* f) {
    if (!f) return;
    FurnitureData& d = f->furnitureDataKVP.second;
    d.myKey = f->furnitureDataKVP.first;
    d.furniturePosition = Vector3Data(f->transform()->position());
    d.furnitureRotation = QuaternionData(f->transform()->rotation());
    if (f->racksHolder) {
        const auto& racks = f->racksHolder->racksComponents;
        if (d.rackComponentsForSaving.size() < racks.size()) d.rackComponentsForSaving.resize(racks.size());
        for (std::size_t i = 0; i < racks.size(); ++i) {
            const Rack* rack = racks[i];
            if (!rack) continue;
            RackComponentsForSaving& r = d.rackComponentsForSaving[i];
            r.numOfStoredProducts = static_cast<int>(rack->storedProducts.size());
            if (const Product* first = rack->FirstItem()) {
                r.storedProductPrefabLicenseNum = first->licenseNum;
                r.storedProductPrefabIndexInLicense = first->indexInLicense;
            }
        }
    }
    const int key = f->furnitureDataKVP.first;
    furnitureData.erase(std::remove_if(furnitureData.begin(), furnitureData.end(),
                                       [&](const auto& kv) { return kv.first == key; }),
                        furnitureData.end());
    furnitureData.emplace_back(key, d);
}

void FurnitureManager::AddUniqueProduct(Product* product) {
    if (product && std::find(uniqueProductsRacked.begin(), uniqueProductsRacked.end(), product) ==
                       uniqueProductsRacked.end())
        uniqueProductsRacked.push_back(product);
}

}  // namespace garmora
