/*
 * Waits in a coroutine begun on each enable, then deactivates the object carrying it.
 */
#include "foundation/behaviours/OffAfterTime.h"

#include "engine/core/GameObject.h"

namespace garmora {

void OffAfterTime::OnEnable() { StartCoroutine(TurnOff()); }

eng::Routine OffAfterTime::TurnOff() {
    co_await eng::WaitSeconds{offTime};
    gameObject()->SetActive(false);
}

}  // namespace garmora
