/*
 * Wires up the cashier side of the gameplay scene in one pass. The settings are read first, then
 * the manager is made and filled, then the character table is loaded, because the job-seeker pool
 * and the rewarded-cashier manager both take templates from it. Store points come next, as the
 * spawn places belong to those two managers, and the three panels are built last. The parts refer
 * to each other by raw pointers, so the table has to sit at its final address before anyone takes
 * a pointer into it. Load errors are logged and the build carries on.
 */
#include "store_operation/cashiers/CashiersScene.h"

#include <map>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TextMesh.h"
#include "foundation/startup/ReferenceManager.h"
#include "player_stock/store/StoreLayout.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/cashiers/CashierSettings.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/cashiers/RewardedCashierManager.h"
#include "store_operation/characters/CharacterTable.h"

namespace garmora {

namespace {

// Keeps the rigs and templates the cashiers are built from, as long as the manager lives.
class CashierTemplates : public eng::Component {
public:
    // The manager, the pool's catalog and the rewarded-cashier manager all point at this member or
    // at templates inside it, so replacing its contents after BuildCashiers has handed those
    // pointers out would leave them dangling.
    CharacterTable table;
    CashierMarkerSet markers;
};

// Turns a store point into a cashier spawn by adding the component to the point's own object. A
// place without a point gives null, which both callers check before using the result.
SpawnPositionCashier* MakeSpawn(const StoreLayout::CashierPlace& place, const StoreLayout& store) {
    if (!place.point) return nullptr;
    auto* spawn = place.point->gameObject()->AddComponent<SpawnPositionCashier>();
    // Takes the pose at once, so InitialPosition() and InitialRotation() are right even if Awake
    // has not run yet.
    spawn->CachePose();
    spawn->spawnPosIndex = place.record.spawnPosIndex;
    auto path = [&](const std::string& name) -> eng::Ref<eng::GameObject> {
        auto it = store.customerPaths.find(name);
        if (it == store.customerPaths.end()) {
            // A name with no path is logged and leaves an empty reference; the spawn point is
            // still made and used.
            GM_ERROR("cashiers: no store path ", name);
            return {};
        }
        return it->second;
    };
    spawn->path_WalkToShopFront = path(place.record.walkToShopFront);
    spawn->path_WalkToCounter = path(place.record.walkToCounter);
    spawn->path_LeaveFromShopFront = path(place.record.leaveFromShopFront);
    spawn->path_LeaveFromShopCounter = path(place.record.leaveFromShopCounter);
    return spawn;
}

}  // namespace

void BuildCashiers(eng::Engine& e, ReferenceManager& refs) {
    const CashierSettingsLoad load = LoadCashierSettings(eng::AssetsDir());
    // Errors do not stop the build: whatever load.settings holds is applied below.
    for (const std::string& error : load.errors) GM_ERROR(error);
    const CashierSettings& s = load.settings;

    eng::GameObject* root = e.CreateObject("CashierManager");
    auto* manager = root->AddComponent<CashierManager>();
    refs.CashierManager = manager;
    manager->cashierSaveManager = root->AddComponent<CashierSaveManager>();
    manager->cashierPayRangeFactor = s.cashierPayRangeFactor;
    manager->cashiersDemandPays = s.demandPays;
    manager->cashierWorkHours = s.cashierWorkHours;
    manager->rewardedCashierWorkHours = s.rewardedCashierWorkHours;
    manager->initDelayCashierScanning = s.initDelayCashierScanning;
    manager->midDelayCashierScanning = s.midDelayCashierScanning;
    manager->initDelayFastCashierScanning = s.initDelayFastCashierScanning;
    manager->midDelayFastCashierScanning = s.midDelayFastCashierScanning;
    manager->initDelay = s.initDelay;
    manager->midDelay = s.midDelay;
    manager->reactionAnimDelayHire = s.reactionAnimDelayHire;
    manager->reactionAnimDelayReject = s.reactionAnimDelayReject;
    manager->sadWalkSpeed = s.sadWalkSpeed;
    manager->playerCamLerp = refs.playerCamLerp;
    manager->cashiersParent = e.CreateObject("Cashiers")->transform();

    auto* templates = root->AddComponent<CashierTemplates>();
    // Without an animation module there are no controllers to load against, so the table stays as
    // constructed and no cashier templates are gathered from it.
    if (eng::anim::AnimationModule* anim = eng::anim::Animation(e)) {
        CharacterTableLoad table = LoadCharacterTable(eng::AssetsDir(), anim->controllers());
        for (const std::string& error : table.errors) GM_ERROR(error);
        templates->table = std::move(table.table);
    }
    manager->table = &templates->table;
    templates->markers = s.markers;
    manager->markers = &templates->markers;
    // These are pointers into the table, which is why it is moved into the component before this
    // loop and not afterwards.
    for (const CharacterTemplate* tpl : templates->table.OfKind(CharacterKind::Cashier)) manager->allCashiersPrefabs.push_back(tpl);

    eng::GameObject* poolObject = e.CreateObject("CashiersPoolManager");
    auto* pool = poolObject->AddComponent<CashiersPoolManager>();
    manager->cashiersPoolManager = pool;
    pool->cashierManager = manager;
    pool->cashiersParent = manager->cashiersParent;
    pool->totalPooledCashiers = s.totalPooledCashiers;
    pool->minDelay = s.minDelay;
    pool->maxDelay = s.maxDelay;
    pool->maxActiveCashiers = s.maxActiveCashiers;
    pool->cashiersCatalog.table = &templates->table;
    // The pool receives its own copy of each template, while the manager keeps pointers; a change
    // made to a template in the table later does not reach the pool.
    for (const CharacterTemplate* tpl : manager->allCashiersPrefabs) pool->cashiersCatalog.cashierPrefabs.push_back(*tpl);

    auto* rewarded = e.CreateObject("RewardedCashierManager")->AddComponent<RewardedCashierManager>();
    manager->rewardedCashierManager = rewarded;
    rewarded->cashierManager = manager;
    rewarded->table = &templates->table;
    rewarded->cashierFemale = templates->table.Find(s.rewardedFemale);
    rewarded->cashierMale = templates->table.Find(s.rewardedMale);
    rewarded->initialDelay = s.rewardedInitialDelay;
    rewarded->cashierParent = manager->cashiersParent;

    if (StoreLayout* store = StoreLayout::Find()) {
        manager->counterPos = store->cashierCounterPos;
        manager->counterDir = store->cashierCounterPos;
        manager->toBeHiredDir = store->cashierFrontDir;
        // Places without a point are skipped, so spawnPositions holds no null and may be shorter
        // than the store's list.
        for (const StoreLayout::CashierPlace& place : store->cashierSpawnPlaces)
            if (SpawnPositionCashier* spawn = MakeSpawn(place, *store)) pool->spawnPositions.push_back(spawn);
        // If this comes back null, the rewarded-cashier manager creates no cashier, and the
        // markers and name label below are left out too.
        rewarded->spawnPos = MakeSpawn(store->rewardedCashierSpot, *store);
        if (rewarded->spawnPos) {
            AddRewardedSpotMarkers(*rewarded, templates->markers, rewarded->spawnPos->transform());
            // The label hangs 2.2 units above the spot and is turned half round. It starts without
            // text: RewardedCashierManager writes the name when its cashier appears and clears it
            // when the indicators are hidden.
            eng::GameObject* label = e.CreateObject("RewardedCashierName", rewarded->spawnPos->transform());
            label->transform()->setLocalPosition({0, 2.2f, 0});
            label->transform()->setLocalEulerAngles({0, 180, 0});
            rewarded->cashierNameTxt = label->AddComponent<eng::TextMesh>();
            rewarded->cashierNameTxt->characterSize = 0.14f;
        }
    } else {
        // The managers exist but have no spawn points in this case, and the panels below are still
        // built.
        GM_ERROR("cashiers: no store layout; no cashier will come");
    }

    BuildCashierHireCanvas(e, refs);
    BuildRewardedCashierHireCanvas(e, refs);
    BuildCashierHirePopUpCanvas(e, refs);
}

}  // namespace garmora
