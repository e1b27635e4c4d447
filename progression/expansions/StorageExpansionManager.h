#pragma once
// The storage room's expansions: the walls "currentStorageExpansion" removes (clamped to the
// walls there are, the stored value kept) and the cards of the storage page. A bought expansion's
// floor joins the volume storage racks may stand in.
//
//   Start  the placement volumes; every card's look.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class StorageExpansionCard;

class StorageExpansionManager : public eng::Component {
public:
    std::vector<std::vector<eng::GameObject*>> expansionsList;  // entry n - 1: the walls closing n
    std::vector<eng::GameObject*> expansionGroups;              // entry n - 1: storage expansion n's floor and walls
    std::vector<eng::Transform*> expansionAreas;
    std::vector<StorageExpansionCard*> expansionCards;

    int Bought() const;
    void ApplyBoughtAtBuild();
    void UnlockExpansion(int n);
    std::vector<eng::Transform*> BoughtAreas() const;

protected:
    void Start() override;

private:
    void OpenShape(int n);
    void ApplyAreas();
};

}  // namespace garmora
