/*
 * Keeps a limited number of people walking the street out of a pool built in advance.
 * ActivatePedestrians builds the pool and starts ActivationRoutine, which sends out the first
 * walkers. From then on ResetPedestrian ends each walk and hands the free place to
 * ActivateNextPedestrian. Both ways go through Activate, the one place that raises
 * activePedestrians and moves nextActivationIndex on.
 */
#include "store_operation/pedestrians/PedestriansPoolManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "foundation/state/GameConstants.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/customers/ShuffleList.h"
#include "store_operation/movers/MoveOnPath.h"
#include "store_operation/pedestrians/PedestrianAnimatorController.h"
#include "store_operation/pedestrians/PedestrianController.h"

namespace garmora {

namespace {
// Mixed into the run's seed: the street draws from its own stream.
constexpr std::uint64_t kStreetStream = 0x5eed0f57ee75ULL;
}  // namespace

void PedestriansPoolManager::Awake() { random_.Seed(engine().options().seed ^ kStreetStream); }

void PedestriansPoolManager::ActivatePedestrians() {
    // A routine still waiting out a pause would otherwise go on beside the new one and activate
    // entries of the rebuilt pool.
    StopAllCoroutines();
    BuildPool();
    activePedestrians = 0;
    nextActivationIndex = 0;
    if (!pedestriansPool.empty()) StartCoroutine(ActivationRoutine());
}

void PedestriansPoolManager::BuildPool() {
    for (const auto& go : pedestriansPool)
        if (go) engine().Destroy(go.Get());
    pedestriansPool.clear();
    walksDone = 0;
    ResetPool();

    // A reference, so the shuffle below reorders the catalog's own list and each rebuild shuffles
    // on from the previous order.
    std::vector<const CharacterTemplate*>& templates = pedestriansCatalog.pedestrianPrefabs;
    // Spawn points whose object is gone are dropped first, since the loop below uses each one
    // without a null check.
    std::erase_if(spawnPositions, [](const eng::Ref<SpawnPosition>& s) { return !s; });
    // Without a template or a street spawn point there is nobody to deal out: said once.
    if (templates.empty() || spawnPositions.empty() || !pedestriansCatalog.table) {
        if (!reportedEmpty_) {
            std::string missing = templates.empty() || !pedestriansCatalog.table ? "no pedestrian template" : "";
            if (spawnPositions.empty()) missing += std::string(missing.empty() ? "" : " and ") + "no street spawn point";
            GM_WARN("pedestrians: ", missing, "; the street stays empty");
        }
        reportedEmpty_ = true;
        return;
    }
    // Shuffled once, then dealt in turn: with 3 templates and 10 pedestrians the first template
    // gets entries 0, 3, 6 and 9, the other two get three entries each.
    ShuffleList(random_, templates);
    for (int i = 0; i < totalPooledPedestrians; ++i) {
        const CharacterTemplate& tpl = *templates[static_cast<std::size_t>(i) % templates.size()];
        SpawnPosition* spawn = spawnPositions[static_cast<std::size_t>(i) % spawnPositions.size()].Get();
        eng::GameObject* go = BuildCharacter(engine(), *pedestriansCatalog.table, tpl, spawn->InitialPosition(), 0,
                                             "Pedestrian_" + std::to_string(i));
        auto* pedestrian = go ? go->GetComponent<PedestrianController>() : nullptr;
        // A character that could not be built, or has no controller, is left out, so the pool can
        // be smaller than totalPooledPedestrians. Later code therefore counts by the pool's size.
        if (!pedestrian) {
            if (go) engine().Destroy(go);
            continue;
        }
        if (pedsParent) go->transform()->SetParent(pedsParent, true);
        if (auto* agent = go->GetComponent<eng::NavMeshAgent>()) agent->speed = templateValues.walkSpeed;
        if (PedestrianAnimatorController* anim = pedestrian->AnimatorController) {
            anim->walkStyleShuffle_Delay = templateValues.walkStyleShuffle_Delay;
            anim->walkStyleChange_Time = templateValues.walkStyleChange_Time;
        }
        pedestrian->PedestriansPoolManager = this;
        pedestrian->DebugLogs = isDebug;
        pedestrian->SetSpawnPosition(spawn);
        pedestrian->SetWalkPath(spawn->pathToShop.Get());
        // Activate takes only inactive entries, so every pedestrian enters the pool switched off.
        go->SetActive(false);
        pedestriansPool.emplace_back(go);
    }
}

void PedestriansPoolManager::ResetPool() {
    activePedestrians = 0;
    nextActivationIndex = 0;
}

bool PedestriansPoolManager::Activate(int index) {
    if (index < 0 || index >= static_cast<int>(pedestriansPool.size())) return false;
    eng::GameObject* go = pedestriansPool[static_cast<std::size_t>(index)].Get();
    if (!go || go->activeSelf()) return false;
    go->SetActive(true);
    ++activePedestrians;
    // Wraps at the end of the pool: in a pool of 10, entry 9 is followed by entry 0.
    nextActivationIndex = (index + 1) % static_cast<int>(pedestriansPool.size());
    if (isDebug) GM_INFO("pedestrians: ", go->name(), " walks; ", activePedestrians, " walking");
    return true;
}

// The first walkers, a random pause apart. Only an activation made is counted: with no inactive
// pedestrian left (a pool no larger than the walkers) the routine ends, so the count never runs
// ahead of the street.
eng::Routine PedestriansPoolManager::ActivationRoutine() {
    while (activePedestrians < maxActivePedestrians) {
        activationInterval = random_.Range(minDelay, maxDelay);
        co_await eng::WaitSeconds{activationInterval};
        int first = -1;
        for (int i = 0; i < static_cast<int>(pedestriansPool.size()) && first < 0; ++i)
            if (eng::GameObject* go = pedestriansPool[static_cast<std::size_t>(i)].Get(); go && !go->activeSelf())
                first = i;
        if (first < 0 || !Activate(first)) co_return;
    }
}

void PedestriansPoolManager::ResetPedestrian(PedestrianController* pedestrian) {
    if (!pedestrian) return;
    if (!spawnPositions.empty()) {
        SpawnPosition* spawn =
            spawnPositions[static_cast<std::size_t>(random_.Range(0, static_cast<int>(spawnPositions.size())))].Get();
        pedestrian->SetSpawnPosition(spawn);
        if (spawn) pedestrian->SetWalkPath(spawn->pathToShop.Get());
    }
    // Listeners of the finished walk go, so they do not fire again at the end of the next one.
    if (pedestrian->moveOnPath) pedestrian->moveOnPath->OnReachEnd.Clear();
    // Switched off before the next is chosen: in a pool of one, the next is this same pedestrian,
    // and Activate refuses an active one.
    pedestrian->gameObject()->SetActive(false);
    ++walksDone;
    if (GameConstants::isDayEnded) return;
    // The place is freed before the maximum is checked. With 2 of 2 walking the count drops to 1,
    // and the next walker brings it back to 2.
    if (activePedestrians > 0) --activePedestrians;
    ActivateNextPedestrian();
}

void PedestriansPoolManager::ActivateNextPedestrian() {
    if (GameConstants::isDayEnded || activePedestrians >= maxActivePedestrians) return;
    Activate(nextActivationIndex);
}

}  // namespace garmora
