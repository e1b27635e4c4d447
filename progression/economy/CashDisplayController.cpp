/*
 * Keeps the cash labels and the change indicator in line with the stored cash. The caller sets
 * cashBeforeUpdate before the write and then calls UpdateCashTexts(true), which compares the two
 * amounts; Start passes false, so the first display shows no change.
 */
#include "progression/economy/CashDisplayController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/MoneyText.h"

namespace garmora {

void CashDisplayController::Start() {
    DisableInd();
    UpdateCashTexts(false);
}

void CashDisplayController::DisableInd() {
    if (eng::GameObject* ind = cashPhulantru.Get()) ind->SetActive(false);
}

void CashDisplayController::UpdateCashTexts(bool hasUpdated) {
    const float cash = PrefsManager::playerCash();
    const std::string text = MoneyText(cash, "$");
    for (const auto& label : allCashDisplayTxts)
        if (eng::ui::Text* t = label.Get()) t->setText(text);
    if (!hasUpdated) return;
    // A hide still pending from the previous change would cut the new indicator short.
    CancelInvoke();
    DisableInd();
    // Measured in whole cents: a write that moves the cash by less than half a cent is no change.
    const long long cents = eng::RoundToWholeCents(cash) - eng::RoundToWholeCents(cashBeforeUpdate);
    // Going from 10.00 to 7.50 gives 750 - 1000 = -250 cents, so the value is -2.5 and the text
    // turns red.
    cashPhulantruValue = static_cast<float>(static_cast<double>(cents) / 100.0);
    if (cents == 0) return;
    if (eng::ui::Text* t = cashPhulantruText.Get()) {
        t->color = cents < 0 ? redColor : greenColor;
        t->setText((cents > 0 ? "+" : "") + MoneyText(cashPhulantruValue));
    }
    if (eng::GameObject* ind = cashPhulantru.Get()) ind->SetActive(true);
    Invoke("DisableInd", invokeDelay, [this] { DisableInd(); });
}

}  // namespace garmora
