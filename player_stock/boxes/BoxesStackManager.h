#pragma once
// The stack of extra product boxes carried behind the one in the hands, unlocked by a rewarded
// ad (for the day or for good, as "BoxesStackType" says). Taking a further box while carrying one
// puts the carried box on the stack (newest first, 0.25 s to its stack position under the
// camera); when the box in the hands leaves them (thrown, placed, binned, racked) the newest
// stacked box comes into the hands. The indicator reads boxes held against capacity ("3/6"); a
// refusal shows the warning banner; the award panel stops game time until its OK.
//
//   start  empties the stack, capacity 1 (2 with the hands), refreshes the indicator.
// The stack lives only in memory: boxes carried or stacked at a pause come back loose.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace eng {
class Engine;
class GameObject;
class Transform;
namespace ui {
class Button;
class Canvas;
class Text;
struct CanvasSpec;
}  // namespace ui
}  // namespace eng

namespace garmora {

class BoxInteractable;
class BoxesStackRewardedManager;
class PlayerController;
class ReferenceManager;

inline constexpr const char* kBoxesStackCanvasFile = "boxes_stack_canvas";

// The stacking table (assets/boxes/stacking.json).
struct StackingSettings {
    std::vector<eng::Vec3> stackPositions;  // local positions under the camera, stack index order
    std::vector<eng::Vec3> stackRotations;  // their local Euler angles (same length)
    int rewardedAdCapacity = 5;
    int maxStackCapacity = 10;
    int capacityIncreaseStep = 2;
    int debugCapacity = 9;
    float instPopTime = 0.25f;
    float instStayTime = 1.5f;
    float timerPopTime = 0.25f;
    float initialActivationDelay = 1.f;
};
struct StackingLoad {
    StackingSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};
StackingLoad LoadStackingSettingsFromText(const std::string& text, const std::string& file = "stacking.json");
StackingLoad LoadStackingSettings();

class BoxesStackManager : public eng::Component {
public:
    static constexpr float kStackMoveSeconds = 0.25f;

    // Stacking unlocked; boxes and the checkout counter read it.
    static inline bool isStackingActive = false;

    bool isDebug = false;
    bool isActivationOnDebug = false;
    bool isStackingActiveDebug = false;
    int debugCapacity = 9;
    BoxesStackRewardedManager* boxesStackRewManager = nullptr;
    int stackCapacity = 1;
    int capacityIncreaseStep = 2;
    int rewardedAdCapacity = 5;
    int maxStackCapacity = 10;
    int currentlyStacked = 0;
    std::vector<eng::Ref<BoxInteractable>> stackedBoxInteractables;  // newest at 0
    bool hasBoxInHand = false;
    bool hasStackedBoxes = false;
    int totalPicked = 0;
    int totalCapacity = 2;
    std::vector<eng::Transform*> stackPositions;
    eng::GameObject* boxesStackCanvas = nullptr;
    eng::GameObject* pickedBoxesGO = nullptr;
    eng::ui::Text* totalPickedBoxesTxt = nullptr;
    eng::GameObject* stackAwardInstCanvas = nullptr;
    eng::ui::Button* stackAwardInstOkBtn = nullptr;
    std::vector<eng::ui::Canvas*> popUpCanvases;
    eng::GameObject* stackAwardInstTweenBG = nullptr;
    eng::ui::Text* stackAwardTitleTxt = nullptr;
    eng::ui::Text* stackAwardInstTxt = nullptr;
    std::string stackAwardTitleStr_Daily = "Daily!";
    std::string stackAwardInstStr_Daily = "Carry More Boxes for The Day!";
    std::string stackAwardTitleStr_LifeTime = "LifeTime!";
    std::string stackAwardInstStr_LifeTime = "Carry More Boxes for LifeTime!";
    eng::GameObject* warnInstGO = nullptr;
    eng::GameObject* warnInstTweenBG = nullptr;
    eng::ui::Text* warnInstTxt = nullptr;
    float instPopTime = 0.25f;
    float instStayTime = 1.5f;
    eng::tween::Ease instGOAnimEase = eng::tween::Ease::OutBack;
    std::string interactedBox_isFurnitureBox_Inst = "Only product boxes are stackable!";
    std::string carriedBox_isFurnitureBox_Inst = "Only product boxes are stackable!";
    std::string stack_Disabled_Inst = "Boxes carrying limit reached.";
    std::string stack_Full_Inst = "Boxes carrying limit reached.";
    PlayerController* playerController = nullptr;
    int newCapacity = 0;

    bool PushToStack(BoxInteractable* box);
    void PopFromStackToHand();
    bool IsStackFull() const { return currentlyStacked == stackCapacity; }
    bool IsSpaceAvailable() const { return currentlyStacked < stackCapacity; }
    // The box is on the stack (not in the hands).
    bool IsStacked(const BoxInteractable* box) const;
    void UpdateStackCanvas();
    void UpdateStackVisuals();
    void ShowWarningInst(const std::string& instTxt);
    void HideWarningInst();
    void AwardBoxesStackingReward(bool awardedOnAd);
    void ResetDailyStackingStatus();
    void SetStackCapacity(int capacity);
    void ResetStack();
    void SetCapacityTo_Default();
    void SetCapacityTo_Max();
    void IncreaseCapacityByStep();
    void SetStackingStatus(bool state) { isStackingActive = state; }
    void ActivateStacking() { isStackingActive = true; }
    void DeActivateStacking() { isStackingActive = false; }
    void OnTimerOver() {}

    void SetStacking_ShowAwardInst(int boxStackType);
    void SetInst_Daily();
    void SetInst_LifeTime();
    std::string GetRewardedMessage(const std::string& templateStr) const;
    void PopAwardInstIn();
    void OnAwardInstTapped();
    void PopAwardInstOut();
    void OnAwardInstPoppedOut();
    void Set_StackFullInst_PerCapacity();
    void PopInstIn(const std::string& instTxt);
    void PopInstOut();
    void PopInstOutInstantly();
    void OnInstPoppedOut();

    // The award panel is up (game time stopped until its OK).
    bool IsAwardShowing() const;
    // The time scale the award panel found when it stopped time; given back at its OK.
    float timeScaleBeforeAward = 1.f;

    void Apply(const StackingSettings& settings);

protected:
    void Start() override;

private:
    bool awardTimeStopped_ = false;
};

std::vector<std::string> BoxesStackCanvasErrors(const eng::ui::CanvasSpec& spec);
std::vector<std::string> StackingErrors();
// Creates the stack manager, its canvas, its stack positions under the camera, the offer
// manager and the countdown widget.
BoxesStackManager* BuildBoxesStack(eng::Engine& engine, ReferenceManager& refs);

}  // namespace garmora
