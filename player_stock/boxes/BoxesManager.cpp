#include "player_stock/boxes/BoxesManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "player_stock/boxes/Box.h"
#include "player_stock/boxes/BoxInteractable.h"
#include "player_stock/furniture/Furniture.h"
#include "player_stock/products/Product.h"

namespace garmora {

namespace {
BoxData Snapshot(const Box& box) {
    BoxData d = box.boxData;
    d.boxPrefabIndexInBoxesManager = box.myIndexInBoxManager;
    d.myKey = box.boxDataKVP.first;
    const eng::Vec3 p = box.transform()->position();
    const eng::Quat q = box.transform()->rotation();
    d.boxPosition = Vector3Data(p);
    d.boxRotation = QuaternionData(q);
    d.isRackedBox = box.isRackedBox;
    d.isBoxOpen = box.boxInteractable && box.boxInteractable->isBoxOpen;
    if (box.isProductsBox && box.wearableBox) {
        const WearableBox& w = *box.wearableBox;
        d.numOfItems = w.occupiedTillIndex + 1;
        d.boxOccupiedTillIndex = w.occupiedTillIndex;
        d.storableProductType = w.storedProductType;
        d.isBoxEmpty = w.occupiedTillIndex < 0;
        if (w.product) {
            d.productLicenseNum = w.product->licenseNum;
            d.productIndexInLicense = w.product->indexInLicense;
        }
    } else if (box.furnitureAndDecorBox) {
        d.numOfItems = 1;
        d.isStorageFurnitureBox = box.furnitureAndDecorBox->isStorageFurnitureBox;
        d.isDecorBox = box.furnitureAndDecorBox->isDecorBox;
    }
    return d;
}
}  // namespace

void BoxesManager::RecordNewBox(Box* box) {
    if (!box) return;
    sessionBoxes.emplace_back(box);
    AssignBoxDataKVPValue(box);
}

void BoxesManager::AssignBoxDataKVPValue(Box* box) {
    if (!box) return;
    const int key = box->boxDataKVP.first;
    box->boxData = Snapshot(*box);
    box->boxDataKVP.second = box->boxData;
    boxesData.erase(std::remove_if(boxesData.begin(), boxesData.end(), [&](const auto& kv) { return kv.first == key; }),
                    boxesData.end());
    boxesData.emplace_back(key, box->boxData);
}

void BoxesManager::AddEmptyBox(Box* box) {
    if (box && !IsEmptyListed(box)) sessionEmptyBoxes.emplace_back(box);
}

void BoxesManager::RemoveEmptyBox(Box* box) {
    sessionEmptyBoxes.erase(std::remove_if(sessionEmptyBoxes.begin(), sessionEmptyBoxes.end(),
                                           [&](const eng::Ref<Box>& b) { return !b || b.Get() == box; }),
                            sessionEmptyBoxes.end());
}

bool BoxesManager::IsEmptyListed(const Box* box) const {
    return std::any_of(sessionEmptyBoxes.begin(), sessionEmptyBoxes.end(),
                       [&](const eng::Ref<Box>& b) { return b.Get() == box; });
}

const BoxData* BoxesManager::RecordOf(int key) const {
    for (const auto& kv : boxesData)
        if (kv.first == key) return &kv.second;
    return nullptr;
}

}  // namespace garmora
