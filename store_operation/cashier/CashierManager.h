#pragma once
// The cashiers' coordinator. At every day start it decides what cashiers exist (the hired
// cashier restored once per run at the counter, a fresh batch of job seekers, the rewarded
// cashier), records a hire in the preference store, reacts to a shift's end and to the day end,
// turns the player's view to a job seeker while the hire panel is open, and offers the re-hire
// popup at a new day.
//   start: isDebugActive = isDebug.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace garmora {

class CashierController;
class CashierHirePopUpCanvas;
class CashierSaveManager;
class CashierTimer;
class CashiersPoolManager;
class PlayerCamLerp;
class RewardedCashierManager;
class SpawnPositionCashier;
struct CashierMarkerSet;
struct CharacterTable;
struct CharacterTemplate;

class CashierManager : public eng::Component {
public:
    bool isDebug = false;
    bool isDebugSavedCashier = false;
    static inline bool isDebugActive = false;
    CashierSaveManager* cashierSaveManager = nullptr;
    CashiersPoolManager* cashiersPoolManager = nullptr;
    RewardedCashierManager* rewardedCashierManager = nullptr;
    std::vector<eng::Ref<CashierController>> allCashierControllers;
    float cashierPayRangeFactor = 100.f;
    std::vector<float> cashiersDemandPays;
    float cashierWorkHours = 12.001f;
    float rewardedCashierWorkHours = 6.001f;
    // Every cashier template; a cashier's cashierIndex is its place here.
    const CharacterTable* table = nullptr;
    const CashierMarkerSet* markers = nullptr;  // drawn over every cashier made
    std::vector<const CharacterTemplate*> allCashiersPrefabs;
    eng::Transform* toBeHiredDir = nullptr;
    eng::Transform* counterDir = nullptr;
    eng::Transform* counterPos = nullptr;
    eng::Transform* cashiersParent = nullptr;
    PlayerCamLerp* playerCamLerp = nullptr;
    float reactionAnimDelayHire = 1.2f;
    float reactionAnimDelayReject = 1.2f;
    float sadWalkSpeed = 0.8f;
    float initDelayCashierScanning = 0.2f, midDelayCashierScanning = 0.1f;
    float initDelayFastCashierScanning = 0.2f, midDelayFastCashierScanning = 0.1f;
    float initDelay = 1.5f, midDelay = 1.5f;
    static inline eng::Ref<CashierController> currentHiredCashier;
    static inline eng::Ref<CashierTimer> currentCashierTimer;
    static inline eng::Ref<SpawnPositionCashier> CurrentSpawnPosCashier;
    eng::Ref<eng::GameObject> instCashierGO;

    void InitializeCashiers();
    void InitializeRewardedCashier();
    void ActivateSavedCashierOnce();
    void ActivateSavedCashier();
    void ResetCashiers();
    void ActivateNewCashiersBatch();
    void OnCashierHired(CashierController* cashier, CashierTimer* timer, SpawnPositionCashier* spawnPos);
    void OnCashierReachAtCounter();
    void OnCashierShiftOver();
    // The hired cashier's checkout is over: it goes idle after the delay.
    void FinishWorkingAfter(float seconds);
    // The job seekers leave with the day end.
    void LeaveSceneDayEnded();
    // The hired cashier goes back to idle at the counter.
    void FinishIdleForTheWholeDayCashiersWork();
    void ShowCashierHirePopUpPromo();
    void FocusCamToCashier(eng::Transform* target);
    void TakeCamBackToPlayer();
    // A cashier starts to leave: a hire panel open for it closes and the view comes back.
    void OnCashierLeaving(CashierController* cashier);
    // The day cycle's steps for the hired cashier.
    void OnDayStarted();
    void OnDayEnded();
    void OnDayEndButtonShown();
    void OnNewDay();

protected:
    void Start() override;
};

}  // namespace garmora
