#pragma once
// The job seekers of the store front: a batch of ten inactive cashiers made from the templates
// (templates and demanded pays shuffled apart, used in turn with the spawn points), two of them
// activated 1 to 3 s apart. When the last active job seeker of the batch has left, the cashier
// manager asks for a new batch.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "store_operation/characters/CharacterTable.h"

namespace garmora {

class CashierController;
class CashierManager;
struct CashierMarkerSet;

// A spawn point of cashiers with the four paths they walk from it.
class SpawnPositionCashier : public eng::Component {
public:
    int spawnPosIndex = 0;
    eng::Ref<eng::GameObject> path_WalkToShopFront, path_WalkToCounter, path_LeaveFromShopFront, path_LeaveFromShopCounter;

    const eng::Vec3& InitialPosition() const { return initialPosition_; }
    const eng::Quat& InitialRotation() const { return initialRotation_; }
    void CachePose() {
        initialPosition_ = transform()->position();
        initialRotation_ = transform()->rotation();
    }

protected:
    void Awake() override { CachePose(); }

private:
    eng::Vec3 initialPosition_{0.f};
    eng::Quat initialRotation_{1.f, 0.f, 0.f, 0.f};
};

// The job-seeker templates (and the table their rigs come from).
struct CashiersCatalog {
    const CharacterTable* table = nullptr;
    std::vector<CharacterTemplate> cashierPrefabs;
};

// Builds one cashier from its template, inactive, its names, looks and markers filled in; null
// when the template cannot be built.
CashierController* CreateCashier(eng::Engine& engine, const CharacterTable& table, const CharacterTemplate& tpl,
                                 eng::Transform* parent, const eng::Vec3& position, const std::string& name = {},
                                 const CashierMarkerSet* markers = nullptr);

class CashiersPoolManager : public eng::Component {
public:
    bool isDebug = false;
    CashiersCatalog cashiersCatalog;
    CashierManager* cashierManager = nullptr;
    eng::Transform* cashiersParent = nullptr;
    int totalPooledCashiers = 10;
    std::vector<SpawnPositionCashier*> spawnPositions;
    std::vector<eng::Ref<eng::GameObject>> cashiersPool;
    std::vector<eng::Ref<eng::GameObject>> tempCashierPool;
    std::vector<eng::Ref<CashierController>> allCashierControllers;
    float minDelay = 1.f, maxDelay = 3.f;
    float activationInterval = 2.f;
    int maxActiveCashiers = 2;
    int cashiersActive = 0;
    int prefabIndex = 0, spawnPositionIndex = 0;
    int batchNumber = 0;
    int seekersMade = 0;  // names each job seeker apart: "JobSeeker1", "JobSeeker2", ...  // counts batches, so that a seeker of an old batch counts nothing down

    void ActivateNewCashiersBatch();
    void ResetCashiersPool();
    void ActivateCashiersBatch();
    void MakeCashiersPool();
    void CreateCashiersPool();
    void RemoveFromPool(CashierController* cashier, bool removeFromTempPool);
    void AllPoolCashiersLeaveSceneNoVacancy();
    void ResetAnyExtraCashiers();
    // A job seeker of this batch has left: one fewer active; the last one asks for a new batch.
    void CountDown(int batch);

private:
    eng::Routine ActivateCashiersRoutine();
};

}  // namespace garmora
