#pragma once
// The customers standing at the checkout when the app leaves, saved in COCData.json and created
// again at the next start.
#include <vector>

#include "engine/core/Component.h"
#include "store_operation/customers/COCData.h"

namespace garmora {

class CustomersManager : public eng::Component {
public:
    static inline bool isDebugActive = false;  // debug logs of every customer
    // One record per customer now in the checkout queue, in joining order: copies of what it
    // carries when it joined, so a customer reset meanwhile cannot empty what is saved.
    std::vector<COCData> cocDataListForSaving;
    // Restores the saved checkout customers. Until shoppers can be rebuilt at the till, a restored
    // day starts with nobody in the shop and nobody at the checkout, as with no saved list, so the
    // day never waits for customers who cannot come back.
    void LoadInstCOCData();
};

}  // namespace garmora
