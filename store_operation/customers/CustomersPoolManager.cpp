/*
 * Builds a pool of inactive customers and lets them in one by one until the allowed number is
 * reached. ActivateCustomers or its sale counterpart starts a single routine, which calls
 * ActivateNextCustomer and pauses for a random time between arrivals. The limit is compared with
 * checkCount, the sum of customers in the shop and at the checkout, so it must be refreshed after
 * either part changes. Customers who leave give back their count and index through
 * UpdateCustomersInShop, which can start the routine again, and ResetCustomer prepares them for
 * another visit.
 */
#include "store_operation/customers/CustomersPoolManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "store_operation/characters/CharacterFactory.h"
#include "engine/nav/NavMeshAgent.h"
#include "store_operation/customers/CustomerAnimatorController.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomerExpressions.h"
#include "store_operation/customers/CustomersManager.h"
#include "store_operation/customers/ShoppingController.h"
#include "store_operation/customers/ShuffleList.h"

namespace garmora {
namespace {

ShoppingController* Shopping() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->ShoppingController : nullptr;
}

void VacateAll() {
    if (ShoppingController* shop = Shopping()) shop->VacateAllBuyPositions();
}

void ApplyTemplateValues(CustomerController& customer, const CustomerTemplateValues& v) {
    // These overwrite the customer's own defaults. The agent and the animator are optional, and a
    // customer without one just skips those values.
    customer.shoppingBagEnableDelay = v.shoppingBagEnableDelay;
    customer.rotateDuration = v.rotateDuration;
    if (auto* agent = customer.GetComponent<eng::NavMeshAgent>()) agent->speed = v.walkSpeed;
    if (CustomerAnimatorController* anim = customer.AnimatorController) {
        anim->walkStyleShuffle_Delay = v.walkStyleShuffle_Delay;
        anim->walkStyleChange_Time = v.walkStyleChange_Time;
        anim->waitStateShuffle_Delays = v.waitStateShuffle_Delays;
        anim->waitStateChange_Time = v.waitStateChange_Time;
    }
}

}  // namespace

// Routines end with the object's deactivation: the next activation starts a new one.
void CustomersPoolManager::OnDisable() {
    activationCoroutine = {};
    // Left at true, the flag would make ActivateCustomers believe that a routine still runs, and
    // it would start none.
    activatingCustomers = false;
}

// ---------------------------------------------------------------- the pool

bool CustomersPoolManager::IsEntranceOpen(char entrance) const {
    const int expansion = PrefsManager::currentExpansionNum();
    // The door opens at its own number: with 5 set, expansion 5 opens it and 4 does not. A letter
    // other than B or C counts as open.
    if (entrance == 'B') return expansion >= doorBExpansionNo;
    if (entrance == 'C') return expansion >= doorCExpansionNo;
    return true;
}

void CustomersPoolManager::UpdateAvailableSpawnPositionsList() {
    const int expansion = PrefsManager::currentExpansionNum();
    // Both lists are rebuilt from nothing, so repeated calls add no duplicates. Gate A is always
    // included, the other gates from their expansion on.
    spawnPositions = SpawnPositionsCatalog.spawnPositionsGateA;
    spawnPositionsIFDs.clear();
    if (SpawnPositionIFD_A) spawnPositionsIFDs.push_back(SpawnPositionIFD_A);
    auto add = [&](const std::vector<eng::Ref<SpawnPosition>>& gate, const eng::Ref<SpawnPosition>& ifd) {
        spawnPositions.insert(spawnPositions.end(), gate.begin(), gate.end());
        if (ifd) spawnPositionsIFDs.push_back(ifd);
    };
    if (expansion >= doorBExpansionNo) add(SpawnPositionsCatalog.spawnPositionsGateB, SpawnPositionIFD_B);
    if (expansion >= doorCExpansionNo) add(SpawnPositionsCatalog.spawnPositionsGateC, SpawnPositionIFD_C);
    // A destroyed point is no place to start from.
    std::erase_if(spawnPositions, [](const eng::Ref<SpawnPosition>& s) { return !s; });
}

void CustomersPoolManager::MakeNewCustomersPool() {
    isDebug = CustomersManager::isDebugActive;
    // The old objects are destroyed before the lists are cleared, as the lists are what leads to
    // them.
    for (const auto& go : customersPool)
        if (go) engine().Destroy(go.Get());
    customersPool.clear();
    customersControllersPool.clear();
    availableCustomersIndexes.clear();
    activatedCustomersIndexes.clear();
    availableCustomers.clear();

    for (const CharacterTemplate& tpl : CustomersCatalog.allCustomerPrefabList.customerPrefabs)
        availableCustomers.push_back(&tpl);
    // Three more than there are templates: 10 templates give 13 customers, so three templates are
    // dealt twice. A pool marked TutPool keeps the number it was given.
    if (!TutPool) totalPooledCustomers = static_cast<int>(availableCustomers.size()) + 3;
    if (!GameConstants::isTutorial) UpdateAvailableSpawnPositionsList();
    // The loop below deals from the front of both lists, so shuffling here is what varies the
    // customers and their starting points.
    ShuffleList(engine().random(), availableCustomers);
    ShuffleList(engine().random(), spawnPositions);

    // Without a template, a rig to build it or a point to stand on there is nobody to deal out.
    if (availableCustomers.empty() || spawnPositions.empty() || !CustomersCatalog.table) {
        // Activation tries to build the pool again whenever it is empty, so the flag keeps this
        // warning from repeating.
        if (!reportedEmpty_)
            GM_WARN("customers: pool ", gameObject()->name(), " has ", availableCustomers.size(), " templates and ",
                    spawnPositions.size(), " spawn points; nobody will come");
        reportedEmpty_ = true;
        ResetCustomers();
        return;
    }

    std::size_t prefabIndex = 0, spawnPositionIndex = 0;
    // Templates and spawn points wrap round separately: with 10 templates and 4 points, customer 4
    // gets template 4 and point 0, and customer 10 gets template 0 and point 2.
    for (int n = 0; n < totalPooledCustomers; ++n) {
        const CharacterTemplate& tpl = *availableCustomers[prefabIndex];
        SpawnPosition* spawn = spawnPositions[spawnPositionIndex].Get();
        CustomerController* customer = MakeCustomer(tpl, spawn->InitialPosition());
        prefabIndex = (prefabIndex + 1) % availableCustomers.size();
        spawnPositionIndex = (spawnPositionIndex + 1) % spawnPositions.size();
        // Both positions have already moved on, so a template that cannot be built is passed over
        // and the pool ends up smaller than planned.
        if (!customer) continue;
        eng::GameObject* customerObj = customer->gameObject();
        customer->SetSpawnPosition(spawn);
        customer->SetPathToShop(spawn->pathToShop.Get());
        customersPool.emplace_back(customerObj);
        customersControllersPool.emplace_back(customer);
        // Copies of one template share an index, which is listed once.
        if (std::find(availableCustomersIndexes.begin(), availableCustomersIndexes.end(), customer->customerIndex) ==
            availableCustomersIndexes.end())
            availableCustomersIndexes.push_back(customer->customerIndex);
    }
    ResetCustomers();
}

// Makes one customer and leaves it inactive and outside the pool's lists, so the checkout restore
// can use it too. The caller fills in what is still needed before activating it. Null means that
// there is no character table or the build gave no controller.
CustomerController* CustomersPoolManager::MakeCustomer(const CharacterTemplate& tpl, const eng::Vec3& position) {
    if (!CustomersCatalog.table) return nullptr;
    eng::GameObject* customerObj = BuildCharacter(engine(), *CustomersCatalog.table, tpl, position);
    CustomerController* customer = customerObj ? customerObj->GetComponent<CustomerController>() : nullptr;
    if (!customer) {
        // An object without the controller is of no use here and would otherwise stay in the
        // scene.
        if (customerObj) engine().Destroy(customerObj);
        return nullptr;
    }
    if (CustomersParent) customerObj->transform()->SetParent(CustomersParent, true);
    ApplyTemplateValues(*customer, CustomersCatalog.templateValues);
    const Rig* rig = CustomersCatalog.table->RigFor(tpl.gender);
    // Without a rig the bubbles are placed for a height of 1.7.
    customer->customerExpressions = AddCustomerExpressions(*customer, tpl, rig ? rig->height : 1.7f);
    customer->CustomersPoolManager = this;
    customer->isSavedCustomer = false;
    customer->isDebug = isDebug;
    // This can be null when there are no leave paths; the customer then goes back without a walk.
    customer->SetPathLeaveShop(DrawLeavePath());
    customerObj->SetActive(false);
    return customer;
}

void CustomersPoolManager::ResetCustomers() {
    // Only the bookkeeping is cleared. Customers still active stay so, and ActivateNextCustomer
    // passes over them because their objects are active.
    CustomersInShop = 0;
    // Lets ActivateCustomers start afresh; StartActivation then stops the routine that was
    // running.
    activatingCustomers = false;
    activatedCustomersIndexes.clear();
    VacateAll();
}

// ---------------------------------------------------------------- activation

void CustomersPoolManager::ActivateCustomers(int maxCustomers, bool ResetPoolCustomers) {
    if (customersPool.empty()) MakeNewCustomersPool();
    // Outside the tutorial a closed store lets nobody in, but the pool has been built by then and
    // is ready for the opening.
    if (!GameConstants::isTutorial && PrefsManager::isStoreOpen() != 1) return;
    if (ResetPoolCustomers) ResetCustomers();
    maxActiveCustomers = maxCustomers;
    UpdateCheckCount();
    if (customersPool.empty()) return;
    // A running routine is left alone so its pause is not cut short. It reads maxActiveCustomers
    // on every turn, so a new limit reaches it anyway.
    if (checkCount < maxActiveCustomers && !activatingCustomers) StartActivation();
}

void CustomersPoolManager::ActivateBlackFridayCustomers(int maxCustomers, bool ResetPoolCustomers) {
    if (customersPool.empty()) MakeNewCustomersPool();
    if (ResetPoolCustomers) ResetCustomers();
    maxActiveCustomers = maxCustomers;
    UpdateCheckCount();
    if (customersPool.empty()) return;
    // Unlike the regular call, this does not ask whether the store is open, and it restarts a
    // running routine, so the next customer is tried without waiting out the old pause.
    if (checkCount < maxCustomers) StartActivation();
}

void CustomersPoolManager::SetPoolTo_BlackFriday(int maxCustomers, float min, float max) {
    // The regular delays are put aside here for SetPoolTo_Regular. The two calls must alternate: a
    // second one in a row would store the sale's delays as the regular ones.
    regulaMinDelay = minDelay;
    regulaMaxDelay = maxDelay;
    if (ShoppingController* shop = Shopping()) shop->maxInShopCustomers = maxCustomers;
    maxActiveCustomers = maxCustomers;
    minDelay = min;
    maxDelay = max;
}

void CustomersPoolManager::SetPoolTo_Regular() {
    if (ShoppingController* shop = Shopping()) {
        shop->UpdateMaxInShopCustomers(false);
        // Read after the update above, which sets the regular limit. Without a shopping controller
        // the present limit stays.
        maxActiveCustomers = shop->maxInShopCustomers;
    }
    minDelay = regulaMinDelay;
    maxDelay = regulaMaxDelay;
}

void CustomersPoolManager::StartActivation() {
    if (activationCoroutine) StopCoroutine(activationCoroutine);
    activationCoroutine = StartCoroutine(ActivationRoutine());
}

eng::Routine CustomersPoolManager::ActivationRoutine() {
    UpdateCheckCount();
    // With a limit of 5 and a count of 3, one customer enters, a pause follows, the next one makes
    // 5 and the loop ends without another pause. When nobody can be let in, the count stays low
    // and the loop tries again after each pause.
    while (checkCount < maxActiveCustomers) {
        // Set before a customer is activated, so a call to ActivateCustomers made during that
        // customer's enable step starts no second routine.
        activatingCustomers = true;
        ActivateNextCustomer(GameConstants::isBlackFridayActive);
        if (checkCount < maxActiveCustomers) {
            activationInterval = engine().random().Range(minDelay, maxDelay);
            co_await eng::WaitSeconds{activationInterval};
        }
        // Customers may have left or changed places during the pause, so the old count cannot
        // decide the next turn.
        UpdateCheckCount();
    }
    activatingCustomers = false;
    activationCoroutine = {};
}

void CustomersPoolManager::ActivateNextCustomer(bool isBlackFridayCustomer) {
    UpdateCheckCount();
    // Asked again here because the store may have closed during the routine's pause.
    if (!isBlackFridayCustomer && !GameConstants::isTutorial && PrefsManager::isStoreOpen() != 1) return;
    if (checkCount >= maxActiveCustomers) return;
    CustomerController* next = nullptr;
    for (const auto& ref : customersControllersPool) {
        CustomerController* c = ref.Get();
        if (!c || c->gameObject()->activeSelf()) continue;
        // Two copies of one template are never let in together: while index 4 is in the list, the
        // other customer with index 4 is passed over, even though it is inactive.
        if (std::find(activatedCustomersIndexes.begin(), activatedCustomersIndexes.end(), c->customerIndex) !=
            activatedCustomersIndexes.end())
            continue;
        next = c;
        break;
    }
    if (!next) return;
    // The index and the place are claimed before activation. The enable step may return them at
    // once, and claiming them afterwards would leave both taken by a customer who is already gone.
    activatedCustomersIndexes.push_back(next->customerIndex);
    ++CustomersInShop;
    // With the player at the counter the start is drawn from the separate list; otherwise the
    // customer keeps the point it got when made or last reset.
    if (GameConstants::playerAtCounter && !GameConstants::isTutorial) {
        if (spawnPositionsIFDs.empty()) UpdateAvailableSpawnPositionsList();
        if (SpawnPosition* spawn = DrawSpawn(spawnPositionsIFDs)) {
            next->SetSpawnPosition(spawn);
            next->SetPathToShop(spawn->pathToShop.Get());
        }
    }
    if (TutPool) next->transform()->SetParent(nullptr, true);
    next->isBlackFridayCustomer = isBlackFridayCustomer;
    next->gameObject()->SetActive(true);  // its enable step may send it straight back
    UpdateCheckCount();
}

// ---------------------------------------------------------------- counting

void CustomersPoolManager::UpdateCheckCount() {
    // For example, 4 in the shop and 2 at the checkout make 6. A customer who moves to the
    // checkout must leave the first number, or it counts twice.
    checkCount = CustomersInShop + GameConstants::noOfCustomersAtCheckout;
    CustomersAtCounter = GameConstants::noOfCustomersAtCheckout;
}

void CustomersPoolManager::UpdateCustomersInShop(bool removeFromCustomersInShop, bool removeFromActivatedIndexes,
                                                 int index, bool activateCustomers) {
    if (removeFromCustomersInShop) {
        // Stops at zero because ResetCustomers may have cleared the count while customers were
        // still active; their later leaving must not make it negative.
        CustomersInShop = std::max(0, CustomersInShop - 1);
        UpdateCheckCount();
    }
    if (removeFromActivatedIndexes) UpdateActivatedCustomersIndexes(index, false);
    // Comes last so that the place and index just released are free for the next customer.
    if (activateCustomers) ActivateCustomers(maxActiveCustomers, false);
}

void CustomersPoolManager::UpdateActivatedCustomersIndexes(int index, bool Add) {
    if (Add) {
        activatedCustomersIndexes.push_back(index);
    } else {
        auto it = std::find(activatedCustomersIndexes.begin(), activatedCustomersIndexes.end(), index);
        // One entry goes per call, and an index that is not listed is ignored.
        if (it != activatedCustomersIndexes.end()) activatedCustomersIndexes.erase(it);
    }
    // Once no index is in use, every buy position is freed, including one that a customer did not
    // give back.
    if (activatedCustomersIndexes.empty()) VacateAll();
}

// ---------------------------------------------------------------- return

SpawnPosition* CustomersPoolManager::DrawSpawn(const std::vector<eng::Ref<SpawnPosition>>& from) {
    if (from.empty()) return nullptr;
    // The upper end is exclusive, so the last point can be drawn but not one past it. The result
    // is null if the drawn point no longer exists.
    return from[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(from.size())))].Get();
}

eng::GameObject* CustomersPoolManager::DrawLeavePath() {
    if (paths_LeaveShop.empty()) return nullptr;
    return paths_LeaveShop[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(paths_LeaveShop.size())))]
        .Get();
}

void CustomersPoolManager::ResetCustomer(CustomerController* customer) {
    if (!customer) return;
    if (spawnPositions.empty()) UpdateAvailableSpawnPositionsList();
    // With no point to go to the customer keeps the one it has.
    if (SpawnPosition* spawn = DrawSpawn(spawnPositions)) {
        customer->SetSpawnPosition(spawn);
        customer->SetPathToShop(spawn->pathToShop.Get());
    }
    // If none can be drawn, the customer keeps its earlier path.
    if (eng::GameObject* path = DrawLeavePath()) customer->SetPathLeaveShop(path);
    // The counts are not touched here; they are given back through UpdateCustomersInShop.
    customer->ResetCustomer();
}

}  // namespace garmora
