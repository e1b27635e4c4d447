/*
 * Runs the list in a coroutine; the activating flag is up from Start until the routine ends or the
 * component is disabled.
 */
#include "foundation/behaviours/ObjectActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace garmora {

void ObjectActivator::Start() {
    activating_ = true;
    StartCoroutine(ActivateInTurn());
}

eng::Routine ObjectActivator::ActivateInTurn() {
    for (std::size_t i = 0; i < objectsToActivate.size(); ++i) {
        // An entry that no longer resolves is skipped, but its wait still runs.
        if (eng::GameObject* go = objectsToActivate[i].Get()) go->SetActive(true);
        randomDelay = eng::Random::Global().Range(minDelay, maxDelay);
        co_await eng::WaitSeconds{randomDelay};
    }
    activating_ = false;
}

}  // namespace garmora
