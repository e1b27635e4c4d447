#pragma once
// The customers standing at the checkout when the app leaves, saved in COCData.json and created
// again at the next start.
#include "engine/core/Component.h"

namespace garmora {

class CustomersManager : public eng::Component {
public:
    static inline bool isDebugActive = false;  // debug logs of every customer
    // Restores the saved checkout customers. Until shoppers can be rebuilt at the till, a restored
    // day starts with nobody in the shop and nobody at the checkout, as with no saved list, so the
    // day never waits for customers who cannot come back.
    void LoadInstCOCData();
};

}  // namespace garmora
