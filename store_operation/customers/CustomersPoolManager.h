#pragma once
// The customer pool: inactive shoppers copied from the customer templates, placed at the spawn
// points of the unlocked entrances. While the store is open it activates one pooled customer
// after another, minDelay to maxDelay game seconds apart, as long as fewer than
// maxActiveCustomers are in the shop or at the checkout. Two copies of one template (the same
// customerIndex) are never in the shop together. A customer that walked out comes back through
// ResetCustomer at a fresh spawn point. The pool is rebuilt at every scene start and new day.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/CustomersCatalog.h"
#include "store_operation/customers/SpawnPosition.h"

namespace eng {
class GameObject;
class Transform;
}

namespace garmora {

class CustomerController;

class CustomersPoolManager : public eng::Component {
public:
    bool isDebug = false;
    garmora::CustomersCatalog CustomersCatalog;
    std::vector<const CharacterTemplate*> availableCustomers;  // this pool's templates, shuffled
    bool TutPool = false;
    eng::Transform* CustomersParent = nullptr;
    int totalPooledCustomers = 10;
    std::vector<eng::Ref<eng::GameObject>> customersPool;
    std::vector<eng::Ref<CustomerController>> customersControllersPool;

    garmora::SpawnPositionsCatalog SpawnPositionsCatalog;
    int doorBExpansionNo = 1;
    int doorCExpansionNo = 2;
    // Customers come in by entrance 'A', 'B' or 'C' now (B and C open with their expansions).
    bool IsEntranceOpen(char entrance) const;
    std::vector<eng::Ref<SpawnPosition>> spawnPositions;      // the unlocked entrances', shuffled
    std::vector<eng::Ref<SpawnPosition>> spawnPositionsIFDs;  // one per unlocked entrance
    eng::Ref<SpawnPosition> SpawnPositionIFD_A, SpawnPositionIFD_B, SpawnPositionIFD_C;
    std::vector<eng::Ref<eng::GameObject>> paths_LeaveShop;

    std::vector<int> availableCustomersIndexes;
    std::vector<int> activatedCustomersIndexes;  // customerIndex of everyone now in the shop

    float minDelay = 1.f, maxDelay = 3.f;
    float activationInterval = 2.f;
    int maxActiveCustomers = 2;
    int CustomersInShop = 0;     // walking in, shopping or leaving
    int CustomersAtCounter = 0;  // the checkout count at the last recount
    bool activatingCustomers = false;
    int checkCount = 0;          // CustomersInShop + the customers counted at the checkout
    float regulaMinDelay = 1.f, regulaMaxDelay = 3.f;

    // Destroys the pool's customers and builds a new pool.
    void MakeNewCustomersPool();
    // Starts activating customers up to maxCustomers while the store is open.
    void ActivateCustomers(int maxCustomers, bool ResetPoolCustomers);
    // The same for the sale event: a closed store does not stop it.
    void ActivateBlackFridayCustomers(int maxCustomers, bool ResetPoolCustomers);
    void SetPoolTo_BlackFriday(int maxCustomers, float minDelay, float maxDelay);
    void SetPoolTo_Regular();
    // Activates the first free pooled customer whose twin is not in the shop, if allowed.
    void ActivateNextCustomer(bool isBlackFridayCustomer);
    // Recomputes checkCount.
    void UpdateCheckCount();
    // A customer leaving the counts: out of the shop, its index released, more customers let in.
    void UpdateCustomersInShop(bool removeFromCustomersInShop, bool removeFromActivatedIndexes, int index,
                               bool activateCustomers);
    void UpdateActivatedCustomersIndexes(int index, bool Add);
    int GetActivatedCustomersCount() const { return static_cast<int>(activatedCustomersIndexes.size()); }
    // Takes a customer back into the pool at a fresh spawn point.
    void ResetCustomer(CustomerController* customer);
    // Rebuilds the spawn point lists from the unlocked entrances.
    void UpdateAvailableSpawnPositionsList();

    // A new inactive customer from the template, with the shared template values, owned by this
    // pool's counts (null when the template cannot be built). Not added to the pool's lists.
    CustomerController* MakeCustomer(const CharacterTemplate& tpl, const eng::Vec3& position);
    // A walk-out path drawn at random; none when there is none.
    eng::GameObject* DrawLeavePath();

    int GetCustomersInShop() const { return checkCount; }
    void SetMaxCustomers(int n) { maxActiveCustomers = n; }

protected:
    void OnDisable() override;

private:
    void ResetCustomers();
    void StartActivation();
    eng::Routine ActivationRoutine();
    SpawnPosition* DrawSpawn(const std::vector<eng::Ref<SpawnPosition>>& from);

    eng::RoutineHandle activationCoroutine{};
    bool reportedEmpty_ = false;
};

}  // namespace garmora
