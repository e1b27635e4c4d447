#pragma once
// The people walking along the street in front of the store: a pool of inactive pedestrians
// copied from the pedestrian templates (shuffled) and dealt over the street's spawn points in
// creation order. At most maxActivePedestrians walk at a time: the first ones minDelay to
// maxDelay game seconds apart, then each one that reaches the end of its sidewalk path is moved
// to a random spawn point and put back, and the next in pool order takes its place, until the day
// has ended. Rebuilt at every scene start and new day. Pedestrians never enter the store.
//   awake: seeds its own random source from the run's seed, so the street does not change the
//          draws of the customers.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/SpawnPosition.h"
#include "store_operation/pedestrians/PedestriansCatalog.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class PedestrianController;

// The values every pedestrian template shares.
struct PedestrianTemplateValues {
    float walkSpeed = 1.4f;
    float walkStyleShuffle_Delay = 4.f, walkStyleChange_Time = 0.6f;
};

class PedestriansPoolManager : public eng::Component {
public:
    bool isDebug = false;
    PedestriansCatalog pedestriansCatalog;
    PedestrianTemplateValues templateValues;
    std::vector<eng::Ref<eng::GameObject>> pedestriansPool;  // in creation order
    eng::Transform* pedsParent = nullptr;
    int totalPooledPedestrians = 10;
    std::vector<eng::Ref<SpawnPosition>> spawnPositions;
    float minDelay = 1.f, maxDelay = 3.f;
    float activationInterval = 2.f;  // the last pause drawn
    int maxActivePedestrians = 2;
    int activePedestrians = 0;  // counted as walking
    int nextActivationIndex = 0;
    int walksDone = 0;  // walks ended since the pool was built

    // Rebuilds the pool and starts the street.
    void ActivatePedestrians();
    // A pedestrian at the end of its path: back at a random spawn point, inactive; the next one
    // walks unless the day has ended.
    void ResetPedestrian(PedestrianController* pedestrian);
    // Activates the pedestrian at nextActivationIndex while fewer than the maximum walk.
    void ActivateNextPedestrian();
    void ResetPool();

    eng::Random& random() { return random_; }

protected:
    void Awake() override;

private:
    void BuildPool();
    // Activates one pool entry if it is there and inactive; false when nothing was activated.
    bool Activate(int index);
    eng::Routine ActivationRoutine();

    eng::Random random_;
    bool reportedEmpty_ = false;
};

}  // namespace garmora
