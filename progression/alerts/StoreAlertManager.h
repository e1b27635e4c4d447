#pragma once
// Red dots that lead the player to where the current progression goal is bought: on the play
// screen's Store button, on the Licenses or Services tab of the store canvas, and on the goal's
// own page button inside the Licenses tab. Pressing the marked button ends the goal's alert for
// good: the preference "alert_{type}_{number}" is set to 1 and saved.
//
//   Start    the Licenses tab button hides its dot while open; the Store and Services tab buttons
//            bring the alert back (OnStoreClosed).
//   enable   joins ProgressionObjectiveController::onObjectiveUpdatedWithType and
//            StoreUIManager::onStoreCanvasClosed; disable leaves them and disarms the buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Listeners.h"
#include "progression/objectives/ProgressionObjectiveType.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
}
}  // namespace eng

namespace garmora {

class StoreAlertManager : public eng::Component {
public:
    // ---- scene values
    bool isDebug = false;
    eng::GameObject* storeCanvas = nullptr;  // open = active in the hierarchy
    eng::GameObject* licensesTab = nullptr;  // the Licenses tab's page
    eng::ui::Button* storeTabBttn = nullptr;
    eng::ui::Button* licensesTabBttn = nullptr;
    eng::ui::Button* servicesTabBttn = nullptr;
    eng::ui::Button* storeExpansionsBttn = nullptr;
    eng::ui::Button* counterUpdatesBttn = nullptr;
    eng::ui::Button* storageExpansionsBttn = nullptr;
    eng::GameObject* storeBttnIndicator = nullptr;
    eng::GameObject* licensesTabBttnIndicator = nullptr;
    eng::GameObject* servicesTabBttnIndicator = nullptr;
    eng::GameObject* licensesBttnIndicator = nullptr;
    eng::GameObject* storeExpansionsBttnIndicator = nullptr;
    eng::GameObject* counterUpdatesBttnIndicator = nullptr;
    eng::GameObject* storageExpansionsBttnIndicator = nullptr;

    // ---- the current alert
    ProgressionObjectiveType currentAlertType = ProgressionObjectiveType::licenseAvailable;
    int currentUniqueId = 0;
    std::string currentAlertKey;  // empty when cleared
    std::string alertKey;         // the last announced goal's key, watched or not
    bool isLicensesTabIndicatorOn = false;  // the Licenses tab's dot hid only because the tab opened

    // The goal becomes the current alert unless it was watched; its dots follow unless the store
    // canvas is open.
    void QueueAlert(ProgressionObjectiveType alertType, int uniqueId);
    void QueueAlert();
    // Schedules the current alert's dots 1 s of game time later, unless the licence tutorial is
    // not done, the alert was watched or an urgent instruction shows.
    void ShowAlert();
    void SetupLicenseAvailableAlert();
    void SetupStoreExpansionAvailableAlert();
    void SetupCounterAvailableAlert();
    void SetupCounterUpdateAvailableAlert();
    void SetupCashierAvailableAlert();
    void SetupStorageAvailableAlert();
    void SetupStorageExpansionAvailableAlert();
    // The player followed the alert: its dots go, its preference becomes 1 and is saved.
    void OnAlertWatched();
    // The dots go without the alert being watched (an urgent instruction shows).
    void HideAlert();
    void OnStoreClosed();
    void DisableLicensesTabIndicator();
    static std::string GetAlertKey(ProgressionObjectiveType type, int id);
    void MarkAlertAsCompleted();
    void CleanCurrentAlertData();

    // The Part's names of the buttons that OnAlertWatched listens on now, sorted.
    std::vector<std::string> ArmedButtons() const;
    // The names of the dots that show, sorted.
    std::vector<std::string> ShownDots() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Armed {
        eng::ui::Button* button;
        eng::ui::ListenerId id;
    };
    void SendDebug(const std::string& line) const;
    void Arm(eng::ui::Button* button);
    void Disarm(eng::ui::Button* button);
    // Shows the dots of a Licenses-tab item alert (item dot, tab dot unless the tab is open, main dot).
    void SetupItemAlert(eng::ui::Button* button, eng::GameObject* itemDot);
    void SetupServicesAlert();
    bool StoreOpen() const;
    bool SetupOutrun() const;
    static bool Watched(const std::string& key);

    std::vector<Armed> armed_;
};

}  // namespace garmora
