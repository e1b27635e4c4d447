#pragma once
// One cashier character, from the walk up to the store front as a job seeker until it walks
// out: waiting to be hired, reacting to the player's decision, walking to the counter, standing
// at the counter idle or working while the hired cashier's scan runs, and leaving at the end of
// its shift, at the day end or when sent away. Job seekers come from the pool, the rewarded
// cashier from its manager and a restored cashier from the cashier manager; each is configured
// (flags, spawn point, pay) before it is first activated.
//   awake: takes its movers, look-at and animator parts.
//   enable: props, looks, name; a job seeker walks to the store front.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "store_operation/cashiers/CashierNumbers.h"
#include "store_operation/customers/Gender.h"

namespace eng::anim {
class LookAtConstraint;
}

namespace garmora {

class CashierAnimatorController;
class CashierManager;
class CashiersPoolManager;
class CashierTimer;
class ConditionalLookAt;
class MoveOnPath;
class SpawnPositionCashier;

class CashierController : public eng::Component {
public:
    enum class Step { Walking, Ready, Panel, Hired, AtCounter, Leaving };

    bool isDebug = false;
    CashiersPoolManager* cashiersPoolManager = nullptr;
    CashierAnimatorController* animatorController = nullptr;
    eng::Ref<eng::anim::LookAtConstraint> headLookAtConstraint;
    ConditionalLookAt* conditionalLookAt = nullptr;
    int cashierIndex = 0;  // the template's place in the cashier templates; stored as the hired id
    bool isSavedCashier = false;
    bool rewardedCashier = false;
    Gender gender = Gender::Female;
    std::vector<std::string> allNames;
    std::string currentName;
    std::string cashierRend, cashierRendRewarded;  // portraits (picture names)
    std::map<std::string, eng::Vec4> matRegularCashier, matRewardedCashier;  // body colours by slot
    CashierTimer* cashierTimer = nullptr;
    eng::Ref<eng::GameObject> cashierTimerPanel;
    eng::Ref<eng::GameObject> cashierInteractable;
    float cashierPay = 0;
    eng::Ref<eng::GameObject> CV, KeyBoard, Glasses, Cap;  // props
    eng::Ref<eng::GameObject> indicatingArrow, fasterCashierIndicator, fasterCashierParticles;
    eng::Transform* camFocusTarget = nullptr;
    MoveOnPath* moveOnPath = nullptr;
    bool getToShopFront_OnEnable = true;
    float rotateDuration = 0.5f;
    eng::Ref<eng::GameObject> path_WalkToShopFront, path_WalkToCounter, path_LeaveFromShopFront, path_LeaveFromShopCounter;
    bool isWorking = false;
    bool reachedShopFront = false;
    SpawnPositionCashier* spawnPosition = nullptr;
    CashierManager* cashierManager = nullptr;
    bool hasLeft = false;
    int currentNameIndex = 0;
    int randProp = 0;
    Step step = Step::Walking;
    CashierLeaveType lastLeaveType = CashierLeaveType::NoVacancy;
    int batch = -1;  // the pool batch a job seeker belongs to

    // Paints the body in the regular or the rewarded cashier's colours.
    void ApplyLook();
    void GetRefs();
    void SetSpawnPosition(SpawnPositionCashier* position);
    void SetInitialPosition(const eng::Vec3& position, const eng::Quat& rotation);
    void SetAllPaths(SpawnPositionCashier* position);
    void GetToShopFront();
    void OnReachingShopFront();
    void SetReadyToHire();
    void OnPlayerInteracted();
    void OnHirePanelClosed();
    void OnRejected();
    void OnHired();
    void OnReachingShopCounter();
    void ActivateCashierTimer(float remTime);
    void DeActivateCashierTimer();
    void SetFasterCashierParticles(const CashierController& cashier);
    void ActivateKeyBoard();
    void OnStartWorking();
    void OnFinishWorking();
    void TriggerLeave_ShiftOver();
    void LeaveShop(CashierLeaveType leaveType);
    void Leave_DayEnded();
    void ActivateNewCashiersBatch();
    void OnReachExit();
    void ResetCashier();
    void SetupHeadLookAt();
    void DeactivateHeadLookAt();
    void SetCashierName();
    void SetCashierSkin();
    void Disable_Props();
    void ActivateGlassesAndCapRandomly();
    void SetCashierInteractable(bool state);
    static const char* StepName(Step s);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void TurnTo(const eng::Transform* target);
    void Follow(const eng::Ref<eng::GameObject>& path, void (CashierController::*onEnd)());
    eng::Routine RejectedRoutine();
    eng::Routine WalkToCounterRoutine();
    eng::Routine ShiftOverRoutine();
    int endKey_ = 0;
};

}  // namespace garmora
