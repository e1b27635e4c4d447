/*
 * Carries one current alert from an objective update to the button press that marks it watched.
 * QueueAlert records it, ShowAlert decides whether it may appear and schedules a setup one second
 * later, and the setup turns on dots and arms a button. Pressing that button runs OnAlertWatched,
 * which hides the dots and saves the key so that the alert is not announced again. While the store
 * is open the dots wait, and OnStoreClosed tries again. currentAlertKey tells whether an alert is
 * pending, while alertKey keeps the last queued key even after its alert is finished.
 */
#include "progression/alerts/StoreAlertManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "player_stock/store/StoreUIManager.h"
#include "progression/objectives/ObjectiveController.h"
#include "progression/objectives/ProgressionObjectiveController.h"

namespace garmora {
namespace {

using T = ProgressionObjectiveType;

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Tests the dot's own switch, not its visibility: a dot inside a closed canvas or panel still
// counts as showing.
bool Showing(const eng::GameObject* go) { return go && go->activeSelf(); }

// These three types share the services tab's button and dot, while the licence and expansion types
// each have a page dot in the licences tab.
bool IsServicesType(T type) { return type == T::counterAvailable || type == T::cashierAvailable || type == T::storageAvailable; }

}  // namespace

// ---- lifecycle

void StoreAlertManager::Start() {
    if (licensesTabBttn) licensesTabBttn->onClick.AddListener([this] { DisableLicensesTabIndicator(); });
    // The store and services tabs lead away from the licences page, so their clicks put a held
    // licences dot back just as a close does. The setup they may also schedule gives up if the
    // canvas is still open.
    if (storeTabBttn) storeTabBttn->onClick.AddListener([this] { OnStoreClosed(); });
    if (servicesTabBttn) servicesTabBttn->onClick.AddListener([this] { OnStoreClosed(); });
}

void StoreAlertManager::OnEnable() {
    ProgressionObjectiveController::onObjectiveUpdatedWithType.Subscribe(
        this, [this](ProgressionObjectiveType type, int number) { QueueAlert(type, number); });
    StoreUIManager::onStoreCanvasClosed.Subscribe(this, [this] { OnStoreClosed(); });
}

// Disarm erases the entry of the button it is given, so taking the front one each time empties the
// list. The click listeners added in Start stay in place.
void StoreAlertManager::OnDisable() {
    ProgressionObjectiveController::onObjectiveUpdatedWithType.Unsubscribe(this);
    StoreUIManager::onStoreCanvasClosed.Unsubscribe(this);
    while (!armed_.empty()) Disarm(armed_.front().button);
}

void StoreAlertManager::SendDebug(const std::string& line) const {
    if (isDebug) GM_ERROR(line);
}

// A setup still pending when its alert was watched (the store tab clicked, then the marked
// button within the second) would bring back dots that no press could take away.
bool StoreAlertManager::SetupOutrun() const { return currentAlertKey.empty(); }

bool StoreAlertManager::StoreOpen() const { return storeCanvas && storeCanvas->activeInHierarchy(); }

bool StoreAlertManager::Watched(const std::string& key) { return eng::Prefs().GetInt(key, 0) == 1; }

// The number keeps alerts of one type apart: ids 2 and 3 give keys ending in "_2" and "_3", each
// watched separately. The keys are saved in preferences, so a changed format would make watched
// alerts appear again.
std::string StoreAlertManager::GetAlertKey(ProgressionObjectiveType type, int id) {
    return std::string("alert_") + ProgressionObjectiveTypeName(type) + "_" + std::to_string(id);
}

// ---- announcing

void StoreAlertManager::QueueAlert(ProgressionObjectiveType alertType, int uniqueId) {
    alertKey = GetAlertKey(alertType, uniqueId);
    if (Watched(alertKey)) {
        SendDebug("StoreAlertManager: Alert already shown");
        return;
    }
    // There is one slot, so an unwatched alert replaces the current one. It is filled before the
    // open-store test so that OnStoreClosed finds it later.
    currentAlertKey = alertKey;
    currentAlertType = alertType;
    currentUniqueId = uniqueId;
    if (StoreOpen()) return;  // the dots wait for the canvas to close
    SendDebug("StoreAlertManager: Show Alert from Queue Alert");
    ShowAlert();
}

void StoreAlertManager::QueueAlert() { QueueAlert(currentAlertType, currentUniqueId); }

// A refusal changes nothing, so a later store close can try again. The setups repeat the store and
// pending-key tests when they run, because either can change during the one-second wait.
void StoreAlertManager::ShowAlert() {
    if (PrefsManager::licenseTut() == 0)
        return SendDebug("StoreAlertManager : ShowAlert : Returned : PrefsManager.licenseTut == 0");
    if (Watched(alertKey)) return SendDebug("StoreAlertManager : ShowAlert : Returned : Alert already shown");
    ReferenceManager* refs = ReferenceManager::Instance();
    if (ObjectiveController* line = refs ? refs->ObjectiveController : nullptr; line && line->isUrgentObjectiveActive())
        return SendDebug("StoreAlertManager : ShowAlert : Returned : Urgent Objective Active");
    switch (currentAlertType) {
        case T::licenseAvailable:
            Invoke("SetupLicenseAvailableAlert", 1.f, [this] { SetupLicenseAvailableAlert(); });
            break;
        case T::storeExpansionAvailable:
            Invoke("SetupStoreExpansionAvailableAlert", 1.f, [this] { SetupStoreExpansionAvailableAlert(); });
            break;
        case T::counterAvailable:
            Invoke("SetupCounterAvailableAlert", 1.f, [this] { SetupCounterAvailableAlert(); });
            break;
        case T::counterUpdateAvailable:
            Invoke("SetupCounterUpdateAvailableAlert", 1.f, [this] { SetupCounterUpdateAvailableAlert(); });
            break;
        case T::cashierAvailable:
            Invoke("SetupCashierAvailableAlert", 1.f, [this] { SetupCashierAvailableAlert(); });
            break;
        case T::storageAvailable:
            Invoke("SetupStorageAvailableAlert", 1.f, [this] { SetupStorageAvailableAlert(); });
            break;
        case T::storageExpansionAvailable:
            Invoke("SetupStorageExpansionAvailableAlert", 1.f, [this] { SetupStorageExpansionAvailableAlert(); });
            break;
        case T::none: break;
    }
}

// ---- the dots

void StoreAlertManager::Arm(eng::ui::Button* button) {
    if (!button) return;
    for (const Armed& a : armed_)
        if (a.button == button) return;  // one listener a button: a second press would find no alert
    // The id is kept because Disarm needs it to remove this listener and leave the button's other
    // listeners alone.
    armed_.push_back({button, button->onClick.AddListener([this] { OnAlertWatched(); })});
}

void StoreAlertManager::Disarm(eng::ui::Button* button) {
    for (auto it = armed_.begin(); it != armed_.end(); ++it)
        if (it->button == button) {
            button->onClick.RemoveListener(it->id);
            armed_.erase(it);
            return;
        }
}

// A licence alert counts as watched once the licences tab itself is pressed, so the tab button is
// armed and not the page button inside it.
void StoreAlertManager::SetupLicenseAvailableAlert() {
    if (StoreOpen() || SetupOutrun()) return;
    Arm(licensesTabBttn);
    Show(licensesTabBttnIndicator, true);
    Show(licensesBttnIndicator, true);
    Show(storeBttnIndicator, true);
}

// For alerts that belong to one page of the licences tab. The dots lead from the play screen's
// store button to the tab and on to the page, and only the page button is armed, so opening the
// tab alone doesn't finish the alert.
void StoreAlertManager::SetupItemAlert(eng::ui::Button* button, eng::GameObject* itemDot) {
    if (StoreOpen() || SetupOutrun()) return;
    Arm(button);
    Show(itemDot, true);
    if (!(licensesTab && licensesTab->activeInHierarchy())) Show(licensesTabBttnIndicator, true);
    Show(storeBttnIndicator, true);
}

void StoreAlertManager::SetupServicesAlert() {
    if (StoreOpen() || SetupOutrun()) return;
    Arm(servicesTabBttn);
    Show(servicesTabBttnIndicator, true);
    Show(storeBttnIndicator, true);
}

void StoreAlertManager::SetupStoreExpansionAvailableAlert() { SetupItemAlert(storeExpansionsBttn, storeExpansionsBttnIndicator); }
void StoreAlertManager::SetupCounterAvailableAlert() { SetupServicesAlert(); }
void StoreAlertManager::SetupCounterUpdateAvailableAlert() { SetupItemAlert(counterUpdatesBttn, counterUpdatesBttnIndicator); }
void StoreAlertManager::SetupCashierAvailableAlert() { SetupServicesAlert(); }
void StoreAlertManager::SetupStorageAvailableAlert() { SetupServicesAlert(); }
void StoreAlertManager::SetupStorageExpansionAvailableAlert() {
    SetupItemAlert(storageExpansionsBttn, storageExpansionsBttnIndicator);
}

// A new alert type needs its dot and button here as well as in its setup, or the press would mark
// it watched and leave its dots on.
void StoreAlertManager::OnAlertWatched() {
    if (currentAlertKey.empty()) return;
    eng::GameObject* itemDot = nullptr;
    eng::ui::Button* button = nullptr;
    switch (currentAlertType) {
        case T::licenseAvailable: itemDot = licensesBttnIndicator, button = licensesTabBttn; break;
        case T::storeExpansionAvailable: itemDot = storeExpansionsBttnIndicator, button = storeExpansionsBttn; break;
        case T::counterUpdateAvailable: itemDot = counterUpdatesBttnIndicator, button = counterUpdatesBttn; break;
        case T::storageExpansionAvailable:
            itemDot = storageExpansionsBttnIndicator, button = storageExpansionsBttn;
            break;
        default: break;
    }
    if (button) {
        Show(itemDot, false);
        // The tab and store dots are shared, so here they go out only when no other page dot is
        // on. With the store expansion and storage expansion dots both on, watching the first
        // hides just its own dot: the second makes otherShows true, and the dots leading to it
        // stay.
        bool otherShows = false;
        for (eng::GameObject* dot : {licensesBttnIndicator, storeExpansionsBttnIndicator, counterUpdatesBttnIndicator,
                                     storageExpansionsBttnIndicator})
            otherShows = otherShows || (dot != itemDot && Showing(dot));
        if (!otherShows) {
            Show(licensesTabBttnIndicator, false);
            Show(storeBttnIndicator, false);
            // Without this the next store close would bring the tab dot back with no page dot
            // behind it.
            isLicensesTabIndicatorOn = false;
        }
        Disarm(button);
    } else if (IsServicesType(currentAlertType)) {
        Show(servicesTabBttnIndicator, false);
        Show(storeBttnIndicator, false);
        Disarm(servicesTabBttn);
    }
    // Marking comes first because it reads currentAlertKey, which the cleaning empties.
    MarkAlertAsCompleted();
    CleanCurrentAlertData();
}

void StoreAlertManager::MarkAlertAsCompleted() {
    if (currentAlertKey.empty()) return;
    eng::Prefs().SetInt(currentAlertKey, 1);
    eng::Prefs().Save();
}

// alertKey is not cleared: it names an alert already watched, so ShowAlert stops on it at the next
// store close.
void StoreAlertManager::CleanCurrentAlertData() {
    currentAlertKey.clear();
    currentAlertType = T::licenseAvailable;
    currentUniqueId = 0;
}

// Hides the current alert's dots without finishing it: no key is saved, the current fields stay
// and the button stays armed, so a later ShowAlert can bring the dots back.
void StoreAlertManager::HideAlert() {
    if (PrefsManager::licenseTut() == 0)
        return SendDebug("StoreAlertManager : HideAlert : Returned : PrefsManager.licenseTut == 0");
    if (Watched(alertKey)) return SendDebug("StoreAlertManager : HideAlert : Returned : Alert already shown");
    eng::GameObject* itemDot = nullptr;
    switch (currentAlertType) {
        case T::licenseAvailable: itemDot = licensesBttnIndicator; break;
        case T::storeExpansionAvailable: itemDot = storeExpansionsBttnIndicator; break;
        case T::counterUpdateAvailable: itemDot = counterUpdatesBttnIndicator; break;
        case T::storageExpansionAvailable: itemDot = storageExpansionsBttnIndicator; break;
        default: break;
    }
    if (itemDot) {
        Show(licensesTabBttnIndicator, false);
        Show(storeBttnIndicator, false);
        Show(itemDot, false);
        isLicensesTabIndicatorOn = false;
    } else if (IsServicesType(currentAlertType)) {
        Show(servicesTabBttnIndicator, false);
        Show(storeBttnIndicator, false);
    }
}

// ---- the tabs

void StoreAlertManager::DisableLicensesTabIndicator() {
    // The tab's dot is put away once the tab is opened, and the flag remembers to restore it, so
    // it is true while the dot is held back. A second press finds the dot hidden and returns with
    // the flag still set.
    if (!Showing(licensesTabBttnIndicator)) return;
    Show(licensesTabBttnIndicator, false);
    isLicensesTabIndicatorOn = true;
}

void StoreAlertManager::OnStoreClosed() {
    SendDebug("StoreAlertManager: Show Alert from Store Closed");
    ShowAlert();
    // Page alerts left unwatched still need their tab marked; OnAlertWatched lowers the flag when
    // the last page dot goes.
    if (isLicensesTabIndicatorOn && licensesTabBttnIndicator && !licensesTabBttnIndicator->activeSelf())
        Show(licensesTabBttnIndicator, true);
}

// ---- reading

std::vector<std::string> StoreAlertManager::ArmedButtons() const {
    // Arm refuses null, so a button missing from the canvas can't match an entry. The names are
    // sorted because armed_ keeps the order of arming, which varies.
    const std::pair<eng::ui::Button*, const char*> names[] = {
        {licensesTabBttn, "licensesTabBttn"},         {servicesTabBttn, "servicesTabBttn"},
        {storeExpansionsBttn, "storeExpansionsBttn"}, {counterUpdatesBttn, "counterUpdatesBttn"},
        {storageExpansionsBttn, "storageExpansionsBttn"}};
    std::vector<std::string> out;
    for (const Armed& a : armed_)
        for (const auto& [button, name] : names)
            if (a.button == button) out.emplace_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

// Dots that are switched on inside a closed canvas are listed too.
std::vector<std::string> StoreAlertManager::ShownDots() const {
    const std::pair<eng::GameObject*, const char*> dots[] = {
        {storeBttnIndicator, "storeBttnIndicator"},
        {licensesTabBttnIndicator, "licensesTabBttnIndicator"},
        {servicesTabBttnIndicator, "servicesTabBttnIndicator"},
        {licensesBttnIndicator, "licensesBttnIndicator"},
        {storeExpansionsBttnIndicator, "storeExpansionsBttnIndicator"},
        {counterUpdatesBttnIndicator, "counterUpdatesBttnIndicator"},
        {storageExpansionsBttnIndicator, "storageExpansionsBttnIndicator"}};
    std::vector<std::string> out;
    for (const auto& [dot, name] : dots)
        if (Showing(dot)) out.emplace_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace garmora
