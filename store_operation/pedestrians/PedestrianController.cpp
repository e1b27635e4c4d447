#include "store_operation/pedestrians/PedestrianController.h"

#include "engine/core/GameObject.h"
#include "store_operation/movers/MoveOnPath.h"

namespace garmora {

void PedestrianController::Awake() {
    if (!moveOnPath) moveOnPath = GetComponent<MoveOnPath>();
}

}  // namespace garmora
