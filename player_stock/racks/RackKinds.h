#pragma once
// The five product racks. All share the add and take-back sequence of Rack; each moves items
// its own way:
//   ClothesRack        hangers (railed) or a folding table (packed); items on hangers sway, then
//                      hang still 0.75 s after landing; going back they play "Fold".
//   BagsRack           shelves for purses and perfumes; items turn to the slot at once.
//   BeltsRack          belts; hanging belts switch to their still look like clothes.
//   ShoesRack          shoes; the folded look's parts change layer with it.
//   HeadMannequinRack  caps on the heads' capPos, glasses on their glassesPos.
#include <string>
#include <vector>

#include "player_stock/racks/Rack.h"

namespace eng {
class Transform;
namespace anim {
class ClipPlayer;
}
}  // namespace eng

namespace garmora {

class MannequinHead : public eng::Component {
public:
    eng::Transform* capPos = nullptr;
    eng::Transform* glassesPos = nullptr;
};

class CapsGlassesRack : public eng::Component {};

class ClothesRack : public Rack {
public:
    std::vector<eng::anim::ClipPlayer*> hangersAnimationComponents;  // by slot; may be empty
    std::string foldAnimName = "Fold";
    int targetRemoveIndex = 0;

    void OnItemAdded() override;
    void OnItemRemoved() override;

protected:
    void AddItem() override;
    void RemoveItem() override;
};

class BagsRack : public Rack {
public:
    void OnItemAdded() override;
    void OnItemRemoved() override;

protected:
    void AddItem() override;
    void RemoveItem() override;
};

class BeltsRack : public Rack {
public:
    std::string foldAnimName = "Fold";
    void OnItemAdded() override;
    void OnItemRemoved() override;

protected:
    void AddItem() override;
    void RemoveItem() override;
};

class ShoesRack : public Rack {
public:
    void OnItemAdded() override;
    void OnItemRemoved() override;

protected:
    void AddItem() override;
    void RemoveItem() override;
};

class HeadMannequinRack : public Rack {
public:
    std::vector<MannequinHead*> mannequinHeads;
    bool isCap = false;
    bool isGlasses = false;
    void OnItemAdded() override;
    void OnItemRemoved() override;

protected:
    void AddItem() override;
    void RemoveItem() override;
};

}  // namespace garmora
