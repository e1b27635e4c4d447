#pragma once
// A spot near the racks where a customer waits while every queue slot is taken.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class WaitForQueuePosition : public eng::Component {
public:
    bool isOccupied = false;
    eng::GameObject* position_Target = nullptr;  // where the customer stands; this object when empty

    eng::GameObject* Target() const { return position_Target ? position_Target : gameObject(); }
};

}  // namespace garmora
