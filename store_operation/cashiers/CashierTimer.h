#pragma once
// A hired cashier's shift, in game hours of the store clock: it runs only while a day is active
// (24 / dayDuration game hours a second), shows "HH:MM" on the panel over the counter, and ends
// the shift at 0.015 h or less. The remaining time is saved at set, start, stop and pause.
//   update: the countdown.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class TextMesh;
}  // namespace eng

namespace garmora {

class CashierController;
class CashierSaveManager;
class DayController;

class CashierTimer : public eng::Component {
public:
    static constexpr float kEndThreshold = 0.015f;

    float cashierWorkHours = 12.001f;
    DayController* dayController = nullptr;
    eng::TextMesh* cashierNameText = nullptr;
    eng::TextMesh* cashierRemainingTimeText = nullptr;
    eng::GameObject* fasterCashierIcon = nullptr;
    std::string portrait;  // the picture shown for the cashier
    float remainingTime = 0;
    bool isWorking = false;
    float timeDecrement = 0.2f;
    CashierSaveManager* cashierSaveManager = nullptr;
    int hours = 0, minutes = 0;
    std::string shownText;

    void ResetTimerGetRefs();
    void SetCashierID(CashierController& cashier);
    void SetTimerAt(float startingHours);
    void StartTimerAt(float startingHours);
    void StopTimer();
    void UpdateRemainingTimeDisplay();
    void On_RewardedCashier_ShiftOver_DayEnd();

protected:
    void Update() override;

private:
    void Set(float startingHours, bool run);
};

// Writes the hired cashier's preferences; saves the remaining shift when the app pauses.
class CashierSaveManager : public eng::Component {
public:
    void SaveCashierId(int cashierId);
    void SaveCashierTime(float remTime);
    void SaveCashierSpawnPosId(int cashierSpawnPosId);
    void SaveCashierName(const std::string& cashierName);
    void SaveCashierData();

protected:
    void OnApplicationPause(bool paused) override;
};

}  // namespace garmora
