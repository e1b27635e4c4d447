#pragma once
// Gameplay start-up: shows the banner and switches on the gift-box spawner and the tip jar when
// their conditions hold, at start and again whenever remote values arrive. Also the debug
// panel's test buttons and the label text wrapper.
//
//   OnEnable/OnDisable  join/leave BackendCall::onRemoteValuedFetched.
//   Start  relies on: every wake-up done (preferences written, the splash flag as the loading
//          screen left it); the ad orchestrator may be absent.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

class PlayerController;

class GameManager : public eng::Component {
public:
    // Scene references.
    eng::GameObject* player = nullptr;     // hidden while the player stands at the counter
    eng::GameObject* playerCam = nullptr;  // carried boxes are parented to it
    PlayerController* playerController = nullptr;
    eng::GameObject* giftBoxSpawnManager = nullptr;  // inactive in the scene until activated here

    // Activates the gift-box spawner once the tutorial is completed and remote values allow it.
    void ActivateGiftBoxSpawnManager();
    // Activates the tip jar when "isTipBox" is on; never deactivates it.
    void ActivateTipController();

    // Debug panel buttons.
    void GiveTestingCash();
    void GiveTestingEnergy();
    void GiveTestingShopLvl();

    // Breaks text into lines of at most maxLineLength characters at spaces (a longer word keeps
    // its own line). maxLineLength below 1 or empty input: the input unchanged.
    static std::string WrapText(const std::string& input, int maxLineLength);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
};

}  // namespace garmora
