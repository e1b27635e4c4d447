#pragma once
// One place in the checkout queue: where its customer stands (this object's pose), whether it is
// at the till, its place in the line and the floor marker and counter piece an upgrade shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace garmora {

class QueuePosition : public eng::Component {
public:
    bool isCheckOutPos = false;  // the till slot
    int queueIndex = 0;          // 0 at the till
    eng::GameObject* queuePosition_Target = nullptr;  // where the customer stands; this object when empty
    bool isOccupied = false;
    eng::Ref<eng::GameObject> queueSign;
    eng::Ref<eng::GameObject> counterUpdateMesh;

    eng::GameObject* Target() const { return queuePosition_Target ? queuePosition_Target : gameObject(); }
};

}  // namespace garmora
