/*
 * Reads the live cashier objects and the saved preferences into one JSON object and changes
 * nothing on the way. The top-level keys are the same on every call: an absent hired cashier,
 * rewarded cashier or panel becomes null, and absent job seekers become an empty array. Amounts
 * and hours are rounded so that float noise does not make two equal snapshots differ.
 */
#include "store_operation/cashiers/CashiersSnapshot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/UICanvases.h"
#include "store_operation/cashier/CashierManager.h"
#include "store_operation/cashiers/CashierController.h"
#include "store_operation/cashiers/CashierHireCanvas.h"
#include "store_operation/cashiers/CashierMarkers.h"
#include "store_operation/cashiers/CashierPopUps.h"
#include "store_operation/cashiers/CashierTimer.h"
#include "store_operation/cashiers/CashiersPoolManager.h"
#include "store_operation/cashiers/RewardedCashierManager.h"

namespace garmora {

namespace {
// Rounded to `per` parts of a unit, so snapshots of the same play compare as text.
double Round(double v, double per) { return std::round(v * per) / per; }
// Two decimals. A float 0.1 widened to double is 0.10000000149; times 100, rounded and divided
// again it becomes 0.1.
double Cents(float v) { return Round(v, 100); }

// The order of the tests decides when several flags are set: a hired cashier hides a pending
// pop-up, and the pop-up hides a missing licence. With isCashierHired 0, showCashierHirePopUp 1
// and cashierLicense 0 the answer is "shiftOver".
const char* StateName() {
    if (PrefsManager::isCashierHired() == 1) return "hired";
    if (PrefsManager::showCashierHirePopUp() == 1) return "shiftOver";
    if (PrefsManager::cashierLicense() == 0) return "locked";
    return "open";
}

// Any step other than the three named ones is reported as "leaving", including one added to the
// enum later.
const char* SeekerStep(const CashierController& c) {
    switch (c.step) {
        case CashierController::Step::Walking: return "walking";
        case CashierController::Step::Ready: return "ready";
        case CashierController::Step::Panel: return "panel";
        default: return "leaving";
    }
}

// Reports one panel at most, the first open one in the order hire, rewarded, pop-up. Every kind
// carries the same five keys, with null where a value does not apply, so a reader need not test
// for missing keys. No canvases or no open panel gives JSON null.
nlohmann::json Panel() {
    UICanvases* ui = UICanvases::Instance();
    if (!ui) return nullptr;
    if (const CashierHireCanvas* p = ui->cashierHireCanvas; p && p->IsOpen())
        return {{"kind", "hire"},
                {"pay", Cents(p->cashiersCurrentPay)},
                {"min", Cents(p->cashierPayMinLim)},
                {"max", Cents(p->cashierPayMaxLim)},
                {"energy", p->energyRequired}};
    if (const RewardedCashierHireCanvas* p = ui->rewardedCashierHireCanvas; p && p->IsOpen())
        return {{"kind", "rewarded"}, {"pay", nullptr}, {"min", nullptr}, {"max", nullptr}, {"energy", nullptr}};
    if (const CashierHirePopUpCanvas* p = ui->cashierHirePopUpCanvas; p && p->IsOpen())
        return {{"kind", "popup"}, {"pay", Cents(p->cashRequired)}, {"min", nullptr}, {"max", nullptr},
                {"energy", p->energyRequired}};
    return nullptr;
}
}  // namespace

nlohmann::json CashiersSnapshot() {
    ReferenceManager* refs = ReferenceManager::Instance();
    CashierManager* manager = refs ? refs->CashierManager : nullptr;
    nlohmann::json out = {{"state", StateName()}};
    nlohmann::json hired = nullptr;
    // The hired cashier is held in a static of CashierManager, so this part works even when no
    // manager was found above.
    if (const CashierController* c = CashierManager::currentHiredCashier.Get()) {
        // A cashier without a timer is still reported, with 0 hours left and a null timer text.
        const CashierTimer* t = c->cashierTimer;
        hired = {{"object", c->gameObject()->name()},
                 {"index", c->cashierIndex},
                 {"name", c->currentName},
                 {"rewarded", c->rewardedCashier},
                 {"atCounter", GameConstants::isCashierAtCounter},
                 {"working", c->isWorking},
                 {"hoursLeft", t ? Round(t->remainingTime, 1000) : 0.0},
                 {"timer", t ? nlohmann::json(t->shownText) : nlohmann::json(nullptr)},
                 {"markers", ShownCashierMarkers(*c)}};
    }
    out["hired"] = hired;
    // Made as an array explicitly, so that no seekers reads as [] and not as null.
    nlohmann::json seekers = nlohmann::json::array();
    if (manager && manager->cashiersPoolManager)
        for (const auto& ref : manager->cashiersPoolManager->tempCashierPool) {
            const eng::GameObject* go = ref.Get();
            // The pool also holds cashiers that are not activated yet, and a destroyed one can
            // linger until its removal; neither counts as being out.
            if (!go || !go->activeSelf() || go->destroyPending()) continue;
            const CashierController* c = go->GetComponent<CashierController>();
            if (!c) continue;
            seekers.push_back({{"object", go->name()},
                               {"index", c->cashierIndex},
                               {"name", c->currentName},
                               {"pay", Cents(c->cashierPay)},
                               {"step", SeekerStep(*c)},
                               {"markers", ShownCashierMarkers(*c)}});
        }
    out["seekers"] = seekers;
    nlohmann::json rewarded = nullptr;
    // A rewarded cashier is created inactive and switched on after its delay, so until then this
    // stays null.
    if (manager && manager->rewardedCashierManager)
        if (const CashierController* c = manager->rewardedCashierManager->currentCashierController.Get();
            c && c->gameObject()->activeSelf())
            rewarded = {{"object", c->gameObject()->name()}, {"index", c->cashierIndex}, {"name", c->currentName},
                        {"step", SeekerStep(*c)}, {"markers", ShownCashierMarkers(*c)}};
    out["rewarded"] = rewarded;
    out["spotMarkers"] = manager && manager->rewardedCashierManager ? ShownSpotMarkers(*manager->rewardedCashierManager)
                                                                     : std::vector<std::string>{};
    out["panel"] = Panel();
    return out;
}

}  // namespace garmora
