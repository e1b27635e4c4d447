/*
 * Connects named animation clip events to the customer. The constructor registers the handlers,
 * before Awake finds the customer, so each handler checks for it first.
 */
#include "store_operation/customers/CustomerAnimatorMethods.h"

#include "engine/core/GameObject.h"
#include "store_operation/customers/CustomerController.h"

namespace garmora {

CustomerAnimatorMethods::CustomerAnimatorMethods() {
    OnClipEvent("SetMobilePhoneState", [this](int state) { SetMobilePhoneState(state); });
    OnClipEvent("ClearCheckoutData", [this](int) { ClearCheckoutData(); });
}

void CustomerAnimatorMethods::Awake() {
    if (!customerController) customerController = GetComponent<CustomerController>();
}

void CustomerAnimatorMethods::SetMobilePhoneState(int state) {
    if (!customerController || (state != 0 && state != 1)) return;
    if (eng::GameObject* phone = customerController->MobilePhone.Get()) phone->SetActive(state == 1);
}

void CustomerAnimatorMethods::ClearCheckoutData() {
    if (!customerController) return;
    // The customer's own cleanup runs first because it still works on the payment object;
    // listeners come last and find the checkout already cleared.
    customerController->ClearCheckoutData();  // the payment put back, the till reset
    if (eng::GameObject* pay = customerController->PaymentObj.Get()) pay->SetActive(false);
    onClearCheckoutData.Invoke(*customerController);
}

}  // namespace garmora
