#pragma once
// Shows a list of objects one by one: each is activated, then a random wait of game time in
// [minDelay, maxDelay] comes before the next; the routine ends after the wait that follows the
// last one, or when its own object is deactivated.
//   start: begins the activations (the listed objects exist).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
}

namespace garmora {

class ObjectActivator : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> objectsToActivate;
    float minDelay = 1.f;
    float maxDelay = 3.f;
    float randomDelay = 0;  // the last delay drawn

    bool activating() const { return activating_; }

protected:
    void Start() override;
    void OnDisable() override { activating_ = false; }

private:
    eng::Routine ActivateInTurn();
    bool activating_ = false;
};

}  // namespace garmora
