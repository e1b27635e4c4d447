/*
 * Turns the saved count of storage expansions into the state of the room: walls hidden, floor
 * groups shown and rack areas opened. ApplyBoughtAtBuild replays the shapes already bought, Start
 * hands over their areas and redraws the cards, and UnlockExpansion does both for a new purchase.
 * The saved count must be stored before UnlockExpansion runs, because the areas are taken from
 * that count and not from its argument.
 */
#include "progression/expansions/StorageExpansionManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/furniture/FurniturePlacementManager.h"
#include "progression/expansions/ExpansionManager.h"
#include "progression/expansions/StorageExpansionCard.h"

namespace garmora {

int StorageExpansionManager::Bought() const {
    // The longer list sets the limit, so an expansion with walls but no group still counts. With 3
    // wall entries and 2 groups, a saved 5 gives 3 and a saved -1 gives 0.
    const int most = static_cast<int>(std::max(expansionsList.size(), expansionGroups.size()));
    return std::clamp(PrefsManager::currentStorageExpansionNum(), 0, most);
}

void StorageExpansionManager::OpenShape(int n) {
    // Expansions are numbered from 1. An n of 0 wraps to a huge index, fails both bounds checks
    // and changes nothing.
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < expansionGroups.size() && expansionGroups[i]) expansionGroups[i]->SetActive(true);
    if (i < expansionsList.size())
        for (eng::GameObject* wall : expansionsList[i])
            if (wall) wall->SetActive(false);
}

void StorageExpansionManager::ApplyBoughtAtBuild() {
    for (int n = 1; n <= Bought(); ++n) OpenShape(n);
}

std::vector<eng::Transform*> StorageExpansionManager::BoughtAreas() const {
    std::vector<eng::Transform*> out;
    // The area list may be shorter than the bought count; expansions past its end, or with a null
    // entry, add no area.
    for (int n = 1; n <= Bought() && n <= static_cast<int>(expansionAreas.size()); ++n)
        if (eng::Transform* t = expansionAreas[static_cast<std::size_t>(n - 1)]) out.push_back(t);
    return out;
}

void StorageExpansionManager::ApplyAreas() {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->furniturePlacementManager) refs->furniturePlacementManager->SetAddedAreas(false, BoughtAreas());
}

void StorageExpansionManager::Start() {
    ApplyAreas();
    for (StorageExpansionCard* card : expansionCards)
        if (card) card->UpdateUI();
}

void StorageExpansionManager::UnlockExpansion(int n) {
    OpenShape(n);
    ApplyAreas();
    // The store's next expansion is built ahead over the room as it now stands.
    ReferenceManager* refs = ReferenceManager::Instance();
    if (refs && refs->expansionManager) refs->expansionManager->PrebuildNextMesh();
    for (StorageExpansionCard* card : expansionCards)
        if (card) card->UpdateUI();
}

}  // namespace garmora
