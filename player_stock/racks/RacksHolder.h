#pragma once
// The parts of a furniture piece the rack interaction uses: its racks in rack order, its
// highlight, and its body collider (FurnitureMesh) that a resting touch holds to move it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/InputSystem.h"

namespace eng {
class Collider;
class GameObject;
}  // namespace eng

namespace garmora {

class FurnitureMesh;
class HighlightState;
class Rack;

class RacksHolder : public eng::Component {
public:
    HighlightState* highlightState = nullptr;
    std::vector<eng::GameObject*> racks;
    std::vector<Rack*> racksComponents;
    float placementRackYPos = 0;
    FurnitureMesh* rackMesh = nullptr;

    void OnPickedForPlacement();
    void OnPlaced();
};

class FurnitureMesh : public eng::Component, public eng::MouseHandler {
public:
    eng::Collider* myCollider = nullptr;
    bool isMouseDown = false;

    void OnMouseDown(const eng::MouseEvent& e) override;
    void OnMouseUp(const eng::MouseEvent& e) override;
};

class FixedPositionsHolder : public eng::Component {};

}  // namespace garmora
