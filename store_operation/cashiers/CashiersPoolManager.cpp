/*
 * Builds batches of job seekers and sends them into the store one at a time. A new batch first
 * resets the old one, then shuffles templates and pays, creates every seeker switched off, and
 * starts a routine that switches them on after random pauses. Each seeker carries its batch
 * number, so that a departure reported through CountDown affects only the current batch. A second
 * list of seekers outlives the reset and lets ResetAnyExtraCashiers destroy those left over from
 * earlier batches.
 */
#include "store_operation/cashiers/CashiersPoolManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"
#include "player_stock/store/GameLayers.h"
#include "store_operation/cashiers/CashierInteractable.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierAnimatorController.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierMarkers.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/customers/ShuffleList.h"

namespace garmora {

// Returns null when the character cannot be built or has no CashierController, and destroys the
// partly built object in the second case. The result is still switched off, so the caller has to
// activate it. Markers may be null, in which case none are added.
CashierController* CreateCashier(eng::Engine& engine, const CharacterTable& table, const CharacterTemplate& tpl,
                                 eng::Transform* parent, const eng::Vec3& position, const std::string& name,
                                 const CashierMarkerSet* markers) {
    // Built inactive: its enable step runs only once the caller has configured it.
    eng::GameObject* go = BuildCharacter(engine, table, tpl, position, 0, name, /*active=*/false);
    CashierController* c = go ? go->GetComponent<CashierController>() : nullptr;
    if (!c) {
        if (go) engine.Destroy(go);
        return nullptr;
    }
    if (parent) go->transform()->SetParent(parent, true);
    c->allNames = tpl.names;
    c->cashierRend = "cashiers/" + tpl.name;
    c->cashierRendRewarded = "cashiers/" + tpl.name + "_rewarded";
    auto* anim = go->AddComponent<CashierAnimatorController>();
    anim->cashierController = c;
    anim->npcAnimator = go->GetComponent<eng::anim::Animator>();
    anim->animControllerNormal = table.cashierController;
    anim->animControllerFast = table.cashierFastController;
    c->animatorController = anim;
    c->cashierTimer = go->AddComponent<CashierTimer>();
    eng::GameObject* focus = engine.CreateObject("CamFocusTarget", go->transform());
    focus->transform()->setLocalPosition({0, 1.6f, 1.3f});
    focus->transform()->setLocalEulerAngles({0, 180, 0});
    c->camFocusTarget = focus->transform();

    // The player targets the cashier through its interaction part, switched on while it waits
    // to be hired; the body itself is not a target.
    go->setLayer(GameLayers::kDefault);
    const auto* body = go->GetComponent<eng::CapsuleCollider>();
    eng::GameObject* part = engine.CreateObject("CashierInteractable", go->transform());
    part->setLayer(GameLayers::kInteractable);
    auto* collider = part->AddComponent<eng::CapsuleCollider>();
    // The target is slightly wider than the body, with fixed sizes as a fallback. Its centre sits
    // at half the height, so a capsule 1.7 tall reaches from 0 up to 1.7.
    collider->setRadius(body ? body->radius() + 0.05f : 0.33f);
    collider->setHeight(body ? body->height() : 1.7f);
    collider->setCenter({0, (body ? body->height() : 1.7f) / 2, 0});
    collider->setIsTrigger(true);
    part->AddComponent<CashierInteractable>()->cashierController = c;
    part->SetActive(false);
    c->cashierInteractable = part;

    // The timer panel over the counter: the cashier's name and its shift's "HH:MM".
    eng::GameObject* panel = engine.CreateObject("CashierTimerPanel", go->transform());
    panel->transform()->setLocalPosition({0, 2.25f, 0});
    panel->transform()->setLocalEulerAngles({0, 180, 0});
    eng::GameObject* nameObj = engine.CreateObject("CashierTimerName", panel->transform());
    nameObj->transform()->setLocalPosition({0, 0.18f, 0});
    auto* nameText = nameObj->AddComponent<eng::TextMesh>();
    nameText->characterSize = 0.12f;
    eng::GameObject* timeObj = engine.CreateObject("CashierTimerTime", panel->transform());
    auto* timeText = timeObj->AddComponent<eng::TextMesh>();
    timeText->characterSize = 0.16f;
    // The timer sits on the cashier and only its texts are on the panel, so hiding the panel does
    // not switch off the countdown.
    c->cashierTimer->cashierNameText = nameText;
    c->cashierTimer->cashierRemainingTimeText = timeText;
    panel->SetActive(false);
    c->cashierTimerPanel = panel;
    if (markers) AddCashierMarkers(*c, *markers);
    return c;
}

void CashiersPoolManager::ActivateNewCashiersBatch() {
    isDebug = CashierManager::isDebugActive;
    if (PrefsManager::cashierLicense() == 0) return;
    // Runs before the day and hire checks, so even when no new batch follows, a pending release is
    // cancelled and the old batch stops counting. Without a licence nothing is reset.
    ResetCashiersPool();
    if (GameConstants::isDayEnded) return;
    if (PrefsManager::isCashierHired() == 1) return;
    if (cashiersActive <= 0) ActivateCashiersBatch();
}

void CashiersPoolManager::ResetCashiersPool() {
    // Stops the release routine first, so it cannot go on activating seekers after the lists and
    // counters are cleared.
    StopAllCoroutines();
    cashiersActive = prefabIndex = spawnPositionIndex = 0;
    ++batchNumber;  // whoever is still out there belongs to an older batch now
    // Only the references are dropped and the objects live on. tempCashierPool is deliberately not
    // cleared here, since it is what ResetAnyExtraCashiers uses to find them.
    cashiersPool.clear();
    allCashierControllers.clear();
}

void CashiersPoolManager::ActivateCashiersBatch() {
    MakeCashiersPool();
    StartCoroutine(ActivateCashiersRoutine());
}

void CashiersPoolManager::MakeCashiersPool() {
    // Both lists are shuffled in place, each on its own, and must be shuffled before the pool is
    // created, because a template and its pay are paired by index. This is what gives a template a
    // different demand from batch to batch.
    ShuffleList(engine().random(), cashiersCatalog.cashierPrefabs);
    if (cashierManager) ShuffleList(engine().random(), cashierManager->cashiersDemandPays);
    CreateCashiersPool();
}

void CashiersPoolManager::CreateCashiersPool() {
    const auto& templates = cashiersCatalog.cashierPrefabs;
    if (templates.empty() || spawnPositions.empty() || !cashiersCatalog.table) {
        GM_WARN("cashiers: ", templates.size(), " templates and ", spawnPositions.size(), " spawn points; no job seekers");
        return;
    }
    // Templates and spawn points are cycled separately. With 4 templates and 3 points, the fifth
    // seeker takes template 0 and point 1. The indices move on even when a seeker could not be
    // created.
    for (int n = 0; n < totalPooledCashiers; ++n) {
        const CharacterTemplate& tpl = templates[static_cast<std::size_t>(prefabIndex)];
        SpawnPositionCashier* spawn = spawnPositions[static_cast<std::size_t>(spawnPositionIndex)];
        CashierController* c = CreateCashier(engine(), *cashiersCatalog.table, tpl, cashiersParent, spawn->InitialPosition(),
                                              "JobSeeker" + std::to_string(++seekersMade),
                                              cashierManager ? cashierManager->markers : nullptr);
        if (c) {
            c->cashiersPoolManager = this;
            // CountDown compares this number with the current one to ignore seekers of older
            // batches.
            c->batch = batchNumber;
            c->SetSpawnPosition(spawn);
            const auto& pays = cashierManager ? cashierManager->cashiersDemandPays : std::vector<float>{};
            // Seekers of the same template in a batch ask for the same pay. The modulo keeps the
            // index valid when there are fewer pays than templates: with 2 pays, template 3 takes
            // pay 1.
            c->cashierPay = pays.empty() ? 0.f : pays[static_cast<std::size_t>(prefabIndex) % pays.size()];
            if (c->cashierTimer && cashierManager) c->cashierTimer->cashierWorkHours = cashierManager->cashierWorkHours;
            cashiersPool.emplace_back(c->gameObject());
            tempCashierPool.emplace_back(c->gameObject());
            allCashierControllers.emplace_back(c);
        }
        prefabIndex = (prefabIndex + 1) % static_cast<int>(templates.size());
        spawnPositionIndex = (spawnPositionIndex + 1) % static_cast<int>(spawnPositions.size());
    }
    // The release routine starts after this and counts from 0.
    cashiersActive = prefabIndex = spawnPositionIndex = 0;
}

// Releases seekers until the limit is reached. With a limit of 2 and pauses of 1 to 3 seconds, the
// second appears 2 to 6 seconds after the start. A departure before then lowers the count and lets
// another seeker in; once the routine has ended, it replaces no one.
eng::Routine CashiersPoolManager::ActivateCashiersRoutine() {
    for (;;) {
        // A cashier hired meanwhile needs no one more at the front.
        if (cashiersActive >= maxActiveCashiers || PrefsManager::isCashierHired() == 1) {
            if (isDebug) GM_DEBUG("Cashier Manager: ActivateNewCashiersBatch : Activation : ENDED");
            co_return;
        }
        activationInterval = engine().random().Range(minDelay, maxDelay);
        co_await eng::WaitSeconds{activationInterval};
        // Asked again because a cashier may have been hired during the wait.
        if (PrefsManager::isCashierHired() == 1) co_return;
        eng::GameObject* next = nullptr;
        for (const auto& ref : cashiersPool)
            if (eng::GameObject* go = ref.Get(); go && !go->activeSelf()) {
                next = go;
                break;
            }
        if (!next) co_return;
        // Counted before it is switched on, so that code run by its activation already finds it in
        // the count.
        cashiersActive += 1;
        next->SetActive(true);
    }
}

void CashiersPoolManager::RemoveFromPool(CashierController* cashier, bool removeFromTempPool) {
    if (!cashier) return;
    eng::GameObject* go = cashier->gameObject();
    // Also clears out references whose object is gone.
    auto drop = [go](std::vector<eng::Ref<eng::GameObject>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [go](const auto& r) { return r.Get() == go || !r; }), list.end());
    };
    drop(cashiersPool);
    allCashierControllers.erase(std::remove_if(allCashierControllers.begin(), allCashierControllers.end(),
                                               [cashier](const auto& r) { return r.Get() == cashier || !r; }),
                                allCashierControllers.end());
    // A cashier left in the temporary list is destroyed by the next ResetAnyExtraCashiers, so one
    // that has to stay must be removed from it too.
    if (removeFromTempPool) drop(tempCashierPool);
}

void CashiersPoolManager::AllPoolCashiersLeaveSceneNoVacancy() {
    // Works on a copy, because a RemoveFromPool call made while a cashier leaves would erase from
    // the list being walked.
    const std::vector<eng::Ref<CashierController>> all = allCashierControllers;
    for (const auto& ref : all)
        if (CashierController* c = ref.Get()) c->LeaveShop(CashierLeaveType::NoVacancy);
}

// Destroys seekers of every batch still listed, including any that are active in the store.
void CashiersPoolManager::ResetAnyExtraCashiers() {
    for (const auto& ref : tempCashierPool)
        if (eng::GameObject* go = ref.Get()) engine().Destroy(go);
    tempCashierPool.clear();
}

void CashiersPoolManager::CountDown(int batch) {
    if (batch != batchNumber) return;
    const int before = cashiersActive;
    cashiersActive -= 1;
    // Tests the count before the decrement, so the manager is called only on the step from 1 to 0.
    // With two active, the first departure does nothing more and the second calls it. It is also
    // called when the only seeker released so far leaves before the next one appears.
    if (before == 1 && cashierManager) cashierManager->InitializeCashiers();
}

}  // namespace garmora
