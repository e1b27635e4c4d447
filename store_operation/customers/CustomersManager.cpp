/*
 * Rebuilds the checkout line from saved records and writes the current list back. LoadInstCOCData
 * checks each record with RecordFault, has the pool make an inactive customer, gives it its items
 * and place, enters it in the queue's lists and activates it last. The queue, the list for saving
 * and the customer counts are all filled in the same pass so that they agree. Every way out of the
 * restore ends in a recount, so the day's old checkout count does not survive it.
 */
#include "store_operation/customers/CustomersManager.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/saves/SaveData.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/products/ProductsManager.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/checkout/QueuePosition.h"
#include "store_operation/checkout/WaitForQueuePosition.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/customers/CustomersPoolManager.h"

namespace garmora {

namespace {

const CharacterTemplate* TemplateOf(const CustomersPoolManager& pool, int customerIndex) {
    // The result points into the catalogue's own list, so it is valid only while that list is left
    // unchanged.
    for (const CharacterTemplate& tpl : pool.CustomersCatalog.allCustomerPrefabList.customerPrefabs)
        if (tpl.index == customerIndex) return &tpl;
    return nullptr;
}

// Why a record cannot make a customer who can pay; empty when it can.
std::string RecordFault(const COCData& d, const CustomersPoolManager& pool, const ProductsManager* products) {
    if (!TemplateOf(pool, d.customerIndex)) return "no customer template " + std::to_string(d.customerIndex);
    // The loop below reads both lists with one index, so their lengths must be equal before it
    // runs.
    if (d.boughtProductsIndices.size() != d.boughtProductsLicenseNos.size())
        return std::to_string(d.boughtProductsIndices.size()) + " product indices but " +
               std::to_string(d.boughtProductsLicenseNos.size()) + " licence numbers";
    if (d.boughtProductsIndices.empty()) return "an empty bag";
    // One unknown item rejects the whole record. Without a products manager the first item already
    // fails, so no record passes.
    for (std::size_t i = 0; i < d.boughtProductsIndices.size(); ++i)
        if (!products || !products->GetProduct(d.boughtProductsLicenseNos[i], d.boughtProductsIndices[i]))
            return "no product " + std::to_string(d.boughtProductsIndices[i]) + " in licence " +
                   std::to_string(d.boughtProductsLicenseNos[i]);
    return {};
}

void Place(CustomerController& c, const eng::GameObject* target) {
    // Without a target the customer stays where it was made.
    if (!target) return;
    c.transform()->SetPositionAndRotation(target->transform()->position(), target->transform()->rotation());
}

}  // namespace

void CustomersManager::Start() {
    isDebugActive = isDebug;
    started_ = true;
}

void CustomersManager::OnApplicationPause(bool paused) {
    // Only the change to paused saves; coming back does not.
    if (paused && started_) SaveCOCData();
}

void CustomersManager::SaveCOCData() {
    if (SaveData* save = SaveData::Instance()) save->SaveIntoJsonCOCustomers(cocDataListForSaving);
}

void CustomersManager::LoadInstCOCData() {
    ReferenceManager* refs = ReferenceManager::Instance();
    CustomersPoolManager* pool = refs ? refs->CustomersPoolManager : nullptr;
    CheckOutQueueController* queue = refs ? refs->CheckOutQueueController : nullptr;
    SaveData* save = SaveData::Instance();
    // No list and an empty list differ: an empty one goes through the normal path, which resets
    // the queue and restores nobody.
    std::optional<std::vector<COCData>> list = save ? save->GetCOCustomersFromJson() : std::nullopt;
    // Read before recount overwrites it; the messages compare it with what came back.
    const int counted = GameConstants::noOfCustomersAtCheckout;
    // Restored customers count as being at the checkout, so the number in the shop goes to zero.
    // Counting them in both would fill two places for one customer.
    auto recount = [&](int atCheckout) {
        GameConstants::noOfCustomersAtCheckout = atCheckout;
        if (pool) {
            pool->CustomersInShop = 0;
            pool->UpdateCheckCount();
        }
    };
    if (!list || !pool || !queue) {
        if (counted > 0)
            GM_INFO("customers: the day counted ", counted, " at the checkout but ",
                    list ? "this store has no checkout line" : "no saved checkout list was found",
                    "; the checkout starts empty");
        recount(0);
        return;
    }

    queue->ResetAllQueuePositions();
    totalQueuePositionsCount = queue->SlotCount();
    cocDataListForSaving.clear();
    restoredCustomers.clear();
    const ProductsManager* products = refs->ProductsManager;
    int restored = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const COCData& record = (*list)[i];
        if (const std::string fault = RecordFault(record, *pool, products); !fault.empty()) {
            GM_WARN("customers: ", SaveData::kCOCustomersFile, ": /cocList/", i, ": left out: ", fault);
            continue;
        }
        // Slots follow the number restored, not the record number, so a rejected record leaves no
        // gap. With 3 slots and record 1 rejected, records 0, 2 and 3 take slots 0, 1 and 2, and
        // record 4 needs a waiting spot.
        const bool inSlot = restored < totalQueuePositionsCount;
        WaitForQueuePosition* spot = inSlot ? nullptr : queue->GetUnOccupied_WaitForQueuePosition();
        if (!inSlot && !spot) {
            GM_WARN("customers: ", SaveData::kCOCustomersFile, ": ", list->size() - i,
                    " saved checkout customers from /cocList/", i, " left out: every slot and waiting spot is taken");
            // Nothing frees a place during this loop, so later records could not be placed either.
            // The warning counts this record and all after it: 10 records stopped at index 8 gives
            // 2.
            break;
        }
        // The spot found above is not marked as taken yet, so a failed build leaves it free for
        // the next record.
        CustomerController* c = pool->MakeCustomer(*TemplateOf(*pool, record.customerIndex), eng::Vec3{0.f});
        if (!c) {
            GM_WARN("customers: ", SaveData::kCOCustomersFile, ": /cocList/", i, ": left out: its template cannot be built");
            continue;
        }
        c->isShoppingDone = true;
        // MakeCustomer sets this to false, so it has to be set after that call.
        c->isSavedCustomer = true;
        c->boughtProductsIndices = record.boughtProductsIndices;
        c->boughtProductsLicenseNos = record.boughtProductsLicenseNos;
        // Only restored records enter the list, in the order of the queue; a rejected one is
        // therefore absent from the next save.
        cocDataListForSaving.push_back(record);
        if (inSlot) {
            QueuePosition* slot = queue->AllQueuePositions[static_cast<std::size_t>(restored)];
            Place(*c, slot->Target());
            c->currentQueuePosition = slot;
            slot->isOccupied = true;
            queue->AllQueuedCustomers.push_back(c);
            // Taken from the length after the push: the first customer in an empty queue moves the
            // index to 1.
            queue->currentEmptyQueueIndex = static_cast<int>(queue->AllQueuedCustomers.size());
        } else {
            spot->isOccupied = true;
            Place(*c, spot->Target());
            c->currentQueuePosition = nullptr;
            c->currentWaitForQueuePosition = spot;
            queue->waitingAtRackCustomers.push_back(c);
            // A waiting customer is in both lists, but the empty slot index stays as it is because
            // it holds no slot.
            queue->AllQueuedCustomers.push_back(c);
        }
        restoredCustomers.emplace_back(c);
        ++restored;
        // Must come last: the enable step relies on the items, flags and place set above.
        c->gameObject()->SetActive(true);  // its enable step takes it from here
    }
    if (restored != counted)
        GM_INFO("customers: the day counted ", counted, " at the checkout; ", restored, " came back");
    recount(restored);
}

}  // namespace garmora
