#pragma once
// The sale event: once a day, when the store clock first reaches 11:55, the day's trigger is
// used; with the tutorial done, the day running, the event switched on ("isBlackFridayON") and
// the shop level at "shopLvlForBF", the tourist bus drives up while the camera cuts to it, its
// tourists step out and the pop-up opens with game time stopped. Until its stay runs out the
// bus reopens the pop-up. A BlackFriday rewarded ad starts the sale: the banners unroll in a
// camera shot, the pool admits its own shoppers at its own pace (also with the store closed)
// and a countdown runs; the bus waits, parked, until the sale ends; then the pool is back to its
// regular settings, the banners roll up, the tourists board and the bus drives away.
// Closing the pop-up, or the reward, gives back the time scale found when it opened.
//
//   Update  the daily trigger.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "progression/events/SaleSettings.h"

namespace eng {
class Transform;
namespace ui {
class Canvas;
}
}  // namespace eng

namespace garmora {

class BlackFridayCanvas;
class BlackFridayTimer;
class Interactable;
class PlayerCamLerp;
class TouristBusController;
class TouristBusInteractable;
class TouristBusTimer;
class TouristsManager;

class BlackFridayManager : public eng::Component {
public:
    enum class BusState { Hidden, Arriving, Waiting, Parked, Departing };
    static const char* BusStateName(BusState s);  // "hidden", "arriving", ...

    SaleSettings settings;
    BlackFridayCanvas* blackFridayCanvas = nullptr;
    BlackFridayTimer* blackFridayTimer = nullptr;
    std::vector<eng::ui::Canvas*> popUpCanvases;
    PlayerCamLerp* playerCamLerp = nullptr;  // empty: the registry's
    float defaultLerpTime = 1.f;
    std::vector<Interactable*> allExtraInteractbles;
    // The banners: bannerAnimGO holds them; each animated banner unrolls ("Take 002") from its
    // rolled-up pose ("Take 001").
    eng::GameObject* bannerAnimGO = nullptr;
    std::vector<eng::GameObject*> bannerConfetti;
    std::vector<eng::GameObject*> animatedBanners;
    eng::Transform* initCamPosSB = nullptr;
    eng::Transform* finalCamPosSB = nullptr;
    bool playerWasAtCounter = false;
    // The bus.
    eng::GameObject* touristBusGO = nullptr;
    TouristBusController* touristBusController = nullptr;
    TouristBusInteractable* touristBusInteractable = nullptr;
    eng::GameObject* furnitureLayerMaskTB = nullptr;
    TouristsManager* touristsManager = nullptr;
    std::vector<eng::GameObject*> busConfetti;
    std::vector<eng::GameObject*> busInteractableParticles;
    TouristBusTimer* touristBusTimer = nullptr;
    eng::Transform* initCamPosBA = nullptr;
    eng::Transform* finalCamPosBA = nullptr;
    BusState busState = BusState::Hidden;
    bool triggerUsedThisRun = false;  // the trigger fired in this run (for the snapshot)
    int salesEnded = 0;               // sales ended in this run

    // The four gates: tutorial done, day not ended, event on, level reached.
    static bool GatesPass();
    void ResetPopUpTrigger();
    void TriggerBusArrival();
    void ActivateBlackFridayPopUp();
    void OnPopUpClosed();
    void OnBlackFridayRewardClaimed();
    void OnBlackFridayOver();
    float TimeScaleAtOpening() const { return timeScaleAtOpening_; }

    // The bus's stay is over (or the sale is): countdown, confetti and particles hidden, the
    // tourists aboard, the bus drives away.
    void OnTouristBusTimerOver();
    void ResetTouristBusInteractable(bool stopTimer, bool hideConfetti, bool hideInteractableParticles);
    void SetConfetti(bool on);
    void SetParticles(bool on);
    void FocusCamToInit(eng::Transform* shot);
    void FocusCamToFinal(eng::Transform* shot, float lerpTime);
    void TakeCamBackToPlayer();
    void RotatePlayerToBus();
    void PlayShopBannersAnimation();
    void ResetShopBanners();
    // The departure path has ended: the bus is hidden.
    void OnBusGone();

protected:
    void Update() override;

private:
    float timeScaleAtOpening_ = 1.f;
    void GiveTimeBack();
    eng::Routine BusArrival();
    eng::Routine SaleSequence();
    void SetExtraInteractables(bool on);
    void LeaveCounterForShots();
    void BackToCounter();
    PlayerCamLerp* CamLerp() const;
    void PlayBanners(bool unrolled);
};

}  // namespace garmora
