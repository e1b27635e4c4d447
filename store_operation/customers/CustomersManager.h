#pragma once
// The customers standing at the checkout when the app leaves, saved in COCData.json at every
// pause and created again, in the same order and with the same items, at the next start.
//   start: isDebugActive from isDebug.   pause: the list saved.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "store_operation/customers/COCData.h"

namespace garmora {

class CustomerController;

class CustomersManager : public eng::Component {
public:
    bool isDebug = false;                      // scene value
    static inline bool isDebugActive = false;  // debug logs of every customer
    // One record per customer now in the checkout queue, in joining order: copies of what it
    // carries when it joined, so a customer reset meanwhile cannot empty what is saved.
    std::vector<COCData> cocDataListForSaving;
    int totalQueuePositionsCount = 0;  // slots at the last restore
    // The customers the last restore made, in the saved order (outside every pool).
    std::vector<eng::Ref<CustomerController>> restoredCustomers;

    // Writes the list to COCData.json.
    void SaveCOCData();
    // Restores the saved checkout customers: the first ones in the queue slots in the saved order,
    // the rest on free waiting spots. A record that cannot make a customer who can pay (an unknown
    // template, product or licence, lists of unequal length, nothing in the bag) is left out with a
    // line naming it, and so is one for which no place is left; the checkout count is the number
    // restored.
    void LoadInstCOCData();

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    bool started_ = false;  // before the start the list may not be restored yet: nothing to save
};

}  // namespace garmora
