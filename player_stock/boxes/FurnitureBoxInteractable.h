#pragma once
// The interactable of a furniture-and-decor box. It picks, carries and throws like any box; opening
// the carried box unpacks its piece: a piece built as a saved one is (named by its template id)
// rises out of the floor in front of the player into placement, with the next key of its kind,
// while the box leaves the hands hidden but stays the player's carried box (placing or selling the
// piece removes it). The placement's cancel button packs the piece back: it is destroyed, its key
// is given back, and the box comes back into the hands from returnFrom (local to the camera) in
// returnSeconds.
#include "engine/core/Math.h"
#include "player_stock/boxes/BoxInteractable.h"

namespace eng {
class GameObject;
}

namespace garmora {

class Decor;
class Furniture;

class FurnitureBoxInteractable : public BoxInteractable {
public:
    eng::GameObject* instFurnitureGO = nullptr;
    Furniture* instFurniture = nullptr;
    eng::GameObject* instDecorGO = nullptr;
    Decor* instDecor = nullptr;
    // From the box table's furnitureBox section.
    eng::Vec3 returnFrom{-0.164f, -0.239f, 3.267f};
    float returnSeconds = 0.5f;

    void OnOpenBoxClicked() override;
    void OpenBoxFurniture();
    void OpenBoxDecor();
    void OpenRackFromBox(bool isFurniture);
    void OnCloseFurnitureBoxClicked();
    void OnCloseDecorBoxClicked();

private:
    void RefuseToOpen();
    void Unpack(bool isFurniture);
    void LeaveHands();
    void BackIntoHands();
};

}  // namespace garmora
