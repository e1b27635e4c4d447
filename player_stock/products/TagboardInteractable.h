#pragma once
// The price-tag board of a rack: the product's picture and its shelf price, or an empty board.
// Looked at while the rack holds items (and no box is carried), the action button or a tap opens
// the set-price panel for the rack's product.
#include "player_stock/interaction/Interactable.h"

namespace eng {
class GameObject;
class TextMesh;
class Collider;
}  // namespace eng

namespace garmora {

class Product;
class Rack;

class TagboardInteractable : public Interactable {
public:
    Rack* rack = nullptr;
    Product* product = nullptr;
    eng::GameObject* tagBoardEmptyGO = nullptr;
    eng::GameObject* tagBoardWithProductGO = nullptr;
    eng::GameObject* productImage = nullptr;
    eng::TextMesh* productPriceText = nullptr;
    eng::Collider* boardCollider = nullptr;

    bool OnTouchUp() override;
    void OnRaycastHit() override;
    void OnRaycastExit() override;
    void OnSetPriceClicked();
    void UpdateTagboard(bool isRackFilled);
    // The text the board shows: "$" and the shelf price, "" when empty.
    std::string TagText() const;
};

}  // namespace garmora
