#pragma once
// Receives the customer's clip events on its animated body: the phone prop shown or hidden
// ("SetMobilePhoneState": 1 shows, 0 hides, other values are ignored) and the end of the
// checkout when the customer takes its receipt and bag ("ClearCheckoutData": the payment object
// is put back and away, the till reset for the next customer, and onClearCheckoutData raised).
#include "engine/anim/ClipEvents.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace garmora {

class CustomerController;

class CustomerAnimatorMethods : public eng::Component, public eng::anim::ClipEventReceiver {
public:
    CustomerAnimatorMethods();

    CustomerController* customerController = nullptr;  // taken from the same object at wake-up
    eng::Event<CustomerController&> onClearCheckoutData;

    void SetMobilePhoneState(int state);
    void ClearCheckoutData();

protected:
    void Awake() override;
};

}  // namespace garmora
