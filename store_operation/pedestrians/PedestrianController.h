#pragma once
// One pedestrian of the street: activated by its pool, it stands at its spawn point and walks the
// point's sidewalk path once, looking around now and then; at the end of the path it hands itself
// back to the pool.
//   awake: takes its walker and animator component.
//   enable: walks, when it belongs to a pool (a figure being built stands as it is).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/Gender.h"

namespace garmora {

class MoveOnPath;
class PedestrianAnimatorController;
class PedestriansPoolManager;
class SpawnPosition;

class PedestrianController : public eng::Component {
public:
    bool DebugLogs = false;
    garmora::PedestriansPoolManager* PedestriansPoolManager = nullptr;
    PedestrianAnimatorController* AnimatorController = nullptr;
    Gender gender = Gender::Female;  // template
    MoveOnPath* moveOnPath = nullptr;
    bool Walk_OnEnable = true;
    eng::Ref<eng::GameObject> path_PedsWalk;
    eng::Ref<SpawnPosition> spawnPosition;

    // Stores the spawn point and moves the pedestrian to its position and rotation.
    void SetSpawnPosition(SpawnPosition* spawn);
    void SetWalkPath(eng::GameObject* path);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void OnReachEnd();
    int endKey_ = 0;
};

}  // namespace garmora
