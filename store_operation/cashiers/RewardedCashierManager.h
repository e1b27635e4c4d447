#pragma once
// The rewarded cashier: when the remote switch is on (and the shop level reaches its gate, which
// the cashier manager checks), a faster cashier waits at its own spot, the female template first,
// then the male one, alternately; the player hires it by watching a rewarded ad. A waiting
// rewarded cashier whose panel is open (its ad may be running) is kept when the cashiers are set
// up again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class GameObject;
class TextMesh;
class Transform;
}  // namespace eng

namespace garmora {

class CashierController;
class CashierManager;
class SpawnPositionCashier;
struct CharacterTable;
struct CharacterTemplate;

class RewardedCashierManager : public eng::Component {
public:
    bool isDebug = false;
    const CharacterTable* table = nullptr;
    const CharacterTemplate* cashierFemale = nullptr;
    const CharacterTemplate* cashierMale = nullptr;
    SpawnPositionCashier* spawnPos = nullptr;
    eng::Transform* cashierParent = nullptr;
    eng::Ref<eng::GameObject> currentRewardedCashier;
    eng::Ref<CashierController> currentCashierController;
    eng::TextMesh* cashierNameTxt = nullptr;
    float initialDelay = 0;
    eng::GameObject* cashierAppearedIndicator = nullptr;
    eng::GameObject* cashierParticles = nullptr;
    CashierManager* cashierManager = nullptr;

    void ActivateRewardedCashier();
    void SelectSpawnCurrentCashier();
    void DeactivateRewardedCashier();
    void ResetRewardedCashiers();
    void ShowIndicators();
    void HideIndicators();
    // The waiting rewarded cashier's panel is open (its ad may be on screen).
    bool HirePending() const;

protected:
    void Start() override;

private:
    eng::Routine ActivateCashier();
};

}  // namespace garmora
