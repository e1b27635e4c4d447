#pragma once
// A point in the street where a customer (or a pedestrian) appears, facing the way it starts
// walking, and the path it walks from there into the store. The placement is read when the
// component wakes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace garmora {

class SpawnPosition : public eng::Component {
public:
    eng::Ref<eng::GameObject> pathToShop;

    const eng::Vec3& InitialPosition() const { return initialPosition_; }
    const eng::Quat& InitialRotation() const { return initialRotation_; }

protected:
    void Awake() override {
        initialPosition_ = transform()->position();
        initialRotation_ = transform()->rotation();
    }

private:
    eng::Vec3 initialPosition_{0.f};
    eng::Quat initialRotation_{1.f, 0.f, 0.f, 0.f};
};

// The spawn points of the store's three entrances.
struct SpawnPositionsCatalog {
    std::vector<eng::Ref<SpawnPosition>> spawnPositionsGateA, spawnPositionsGateB, spawnPositionsGateC;
};

}  // namespace garmora
