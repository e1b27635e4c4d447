#pragma once
// Keeps its object turned towards the player's camera.
//   enable: takes the camera from the registry's player.   update: turns (when there is one).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace garmora {

class SimpleLookAt : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace garmora
