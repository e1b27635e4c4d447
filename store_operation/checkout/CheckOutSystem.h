#pragma once
// The checkout at the counter. The day end resets it; scanning and payment join with the counter.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"

namespace garmora {

class CustomerController;

class CheckOutSystem : public eng::Component {
public:
    // Raised when a checkout by the player ends; the counter bag jumps back on it.
    static inline eng::StaticEvent<> OnEndCheckout;
    // The customer being checked out, if any.
    eng::Ref<CustomerController> currentCustomer;

    void ResetCheckOut() { currentCustomer = nullptr; }
};

}  // namespace garmora
