#pragma once
// The tip jar on the counter. From shop level 2, every served customer (by the player or a
// cashier) may tip 1.5 s later: an even chance of nothing, else 0.55 dollars per item laid on the
// counter, up to the jar's 70 dollars (a tip that overflows tops it up; a full jar's panel opens
// 2 s later, once until the next claim). Claims follow a cycle kept in the preferences
// ("TipClaimState", "TipJarEndTime"): a free claim, for the next 12 hours a claim through a
// rewarded ad, then 12 locked hours with a countdown, then free again. Money is whole cents and
// every payout goes through the cash helper.
//
// The object stays inactive until GameManager switches it on ("isTipBox"); every step of it does
// nothing while that switch is off.
//
//   Enable   listens to the level-up panel (shows the jar) and to served customers.
//   Disable  stops listening; a running period's end is written again and saved.
//   Start    the buttons bound, the jar shown from level 2, the stored cycle read.
//   Update   the running period's countdown, on the local clock.
//   LateUpdate  the jar's label turns about the vertical to face the camera, so it reads the
//               right way round from either side of the counter.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LocalClock.h"

namespace eng {
class GameObject;
namespace audio {
class AudioSource;
}
class TextMesh;
namespace ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class TipJarInteractable;

class TipController : public eng::Component {
public:
    enum class ClaimState { Free = 0, Ad = 1, Timer = 2 };
    static constexpr const char* kClaimStateKey = "TipClaimState";
    static constexpr const char* kEndTimeKey = "TipJarEndTime";
    static constexpr const char* kEmptyJarText = "Tip jar is empty!";
    static constexpr const char* kFullTitle = "TIP JAR IS FULL!";
    static constexpr const char* kFullOnceTitle = "TIP JAR IS FULL";
    static constexpr const char* kCollectedTitle = "COLLECTED TIP!";

    TipJarInteractable* tipJarInteractable = nullptr;
    eng::GameObject* canvasRoot = nullptr;  // the panels' canvas, on once the jar shows
    std::vector<eng::ui::Canvas*> popUpCanvases;
    eng::ui::Button *tipClaimBttn = nullptr, *tipAdClaimBttn = nullptr, *tipPanelCloseBttn = nullptr,
                    *tipInformationBttn = nullptr, *informationPanelCloseBttn = nullptr;
    eng::ui::Text* titleText = nullptr;
    eng::ui::Image* jarImage = nullptr;
    std::string fullJarSprite = "ui/tip-jar-full", normalJarSprite = "ui/tip-jar";
    eng::GameObject *claimPanelInner = nullptr, *claimPanelBG = nullptr;
    eng::GameObject* timerGO = nullptr;
    eng::ui::Text* timerText = nullptr;
    eng::ui::Text* tipAmountPanelText = nullptr;
    eng::GameObject* hintPanel = nullptr;
    eng::ui::Text* hintTipAmountText = nullptr;
    eng::GameObject* informationPanelBG = nullptr;
    std::vector<eng::TextMesh*> tipAmountJarTexts;
    int tipJarAnimationPlays = 0;  // the jar's pop when a tip drops in
    eng::audio::AudioSource* tipDropSource = nullptr;  // the jar's clip when a tip drops in ("sfx" on)
    std::string tipDropClip;

    float maxTipAmount = 70.f;
    float tipChance = 0.5f;
    float perItem = 0.55f;
    float periodHours = 12.f;
    float tipDelay = 1.5f;
    float fullPanelDelay = 2.f;
    static inline int productsBought = 0;

    eng::LocalTime targetTime{};
    long long remaining = 0;  // whole seconds left of the running period
    bool isCountingDown = false;
    ClaimState claimState = ClaimState::Free, state = ClaimState::Free;
    float tipAmount = 0, updatedTipAmount = 0, toBeAddedTipAmount = 0;
    std::string tipAmountToShow;

    // The draw of a tip, uniform in [0, 1] (the engine's random source when unset).
    std::function<float()> draw;

    void ActivateTipBox();
    void OnCustomerCheckoutDone();
    void AddTip();
    void ShowTipClaimPanel();
    void ShowTipClaimPanelJarFull();
    void CloseTipClaimPanel();
    void OnTipClaimClicked();
    void OnTipClaimed();
    void StartTimer();
    void CheckTimerState();
    void UpdateUIState();
    void ShowInformationPanel();
    void CloseInformationPanel();
    void TipClaimPanelState(bool open);
    void InformationPanelState(bool open);

    bool jarShown() const;
    bool claimPanelOpen() const { return claimPanelOpen_; }
    bool informationPanelOpen() const { return informationOpen_; }
    // The jar's content in dollars (the preference).
    static float Content();
    static ClaimState StoredState();
    // "$" + content, two decimals.
    static std::string ContentText();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    eng::LocalTime Now() const;
    void EndPeriod();
    void WriteEndTime();
    void ShowLabels(float dollars);
    void PlayJarAnimation();
    bool started_ = false;
    bool claimPanelOpen_ = false;
    bool informationOpen_ = false;
};

}  // namespace garmora
