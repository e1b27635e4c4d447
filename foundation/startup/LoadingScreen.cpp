/*
 * Sequences the wait, the background load and the tips. Begin waits for the policy, then starts
 * LoadYourAsyncScene and the LoadingFake bar together. The load coroutine writes progress_, which
 * Update follows smoothly for this screen's own filler. The scene's activation depends on neither:
 * it is held until LoadingFake calls AllowSceneActivation.
 */
#include "foundation/startup/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/persist/Preferences.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/LoadingFake.h"
#include "foundation/state/GameConstants.h"

namespace garmora {

// Each position swaps with one between itself and the end, so placed items do not move again. In a
// list of three, position 1 picks 1 or 2; the upper bound passed to Range must therefore be
// exclusive.
template <class T>
void LoadingScreen::ShuffleList(std::vector<T>& list) {
    eng::Random& random = eng::Engine::Current().random();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const int j = random.Range(i, static_cast<int>(list.size()));
        std::swap(list[i], list[j]);
    }
}
// The template's body is visible only here, so use with another element type from outside needs
// its own instantiation line.
template void LoadingScreen::ShuffleList(std::vector<std::string>&);

void LoadingScreen::Start() { GameConstants::isComingFromSplash = true; }

void LoadingScreen::OnEnable() {
    asyncOperation.reset();
    onceFlag = false;
    nLerp = 0;
    if (m_loadingFiller) m_loadingFiller->setFillAmount(0);
    progress_ = 0;
    if (loadingFake && loadingFake->m_loadingText) loadingFake->m_loadingText->setText("0%");
    StartCoroutine(Begin());
}

eng::Routine LoadingScreen::Begin() {
    // Nothing moves until the privacy policy has been accepted, whatever the game's time scale.
    co_await eng::WaitUntil{[] { return eng::Prefs().HasKey(GameConstants::PolicyShown); }};
    eng::Preferences& prefs = eng::Prefs();
    if (prefs.HasKey("FirstAppOpen")) {
        delay_ = Delaytime;
    } else {
        // Written as soon as the longer delay is chosen, so a first launch that is closed during
        // the wait still counts.
        prefs.SetInt("FirstAppOpen", 1);
        delay_ = FirstTimeDelayTime;
    }
    StartCoroutine(LoadYourAsyncScene(delay_));
    // With the default 3.5 s the bar fills for 4.5 s after its own 0.5 s wait. It is full at about
    // 5 s, some 1.5 s after the load was requested.
    if (loadingFake) loadingFake->TriggerFakeLerp(delay_ + 1);
    ShuffleList(tipsStringsNew);
    if (tipChangeDelay > 0) InvokeRepeating("ChangeTip", tipChangeDelay, tipChangeDelay, [this] { ChangeTip(); });
}

void LoadingScreen::OnDisable() { CancelInvoke(); }

eng::Routine LoadingScreen::LoadYourAsyncScene(float timeDelay) {
    co_await eng::WaitSeconds{timeDelay};
    AllowLerp = true;
    asyncOperation = engine().LoadSceneAsync(nextScene);
    if (!asyncOperation) co_return;
    asyncOperation->allowSceneActivation = activationReleased_;
    while (!asyncOperation->isDone) {
        if (asyncOperation->progress >= 0.89f) {
            co_await eng::WaitSeconds{0.1f};
            // The target lies above 1 on purpose: Update covers a fraction of the remaining gap
            // each frame, and aiming at 1 would make the last steps before 0.995 very small.
            progress_ = 1.05f;
            co_await eng::NextFrame{};
        } else {
            progress_ = asyncOperation->progress;
            co_await eng::NextFrame{};
        }
    }
}

void LoadingScreen::AllowSceneActivation() {
    activationReleased_ = true;
    if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void LoadingScreen::Update() {
    if (!AllowLerp) return;
    // The fraction is held within 0 to 1 so that a long frame lands on the target and not beyond
    // it. At speed 1, a 0.02 s frame moves 0.5 towards 1.05 by 0.011.
    nLerp += (progress_ - nLerp) * std::min(std::max(engine().time().deltaTime * speedFactor, 0.f), 1.f);
    if (m_loadingFiller) m_loadingFiller->setFillAmount(nLerp);
    if (m_loadingFiller && m_loadingFiller->fillAmount() > 0.995f && !onceFlag) {
        AllowLerp = false;
        progress_ = 1.05f;
        onceFlag = true;
        m_loadingFiller->setFillAmount(1);
    }
}

void LoadingScreen::ChangeTip() {
    // The counter moves before it is used, so three tips show the indexes 1, 2, 0, 1 and so on.
    // The count comes from tipsStringsNew but the text from tipsLocalizedString; an index beyond
    // the latter leaves the previous tip standing.
    ++tipCounter;
    if (tipCounter >= static_cast<int>(tipsStringsNew.size())) {
        ShuffleList(tipsStringsNew);
        tipCounter = 0;
    }
    if (tipCounter >= static_cast<int>(tipsLocalizedString.size())) return;
    currentTipStr = eng::loc::Text(tipsLocalizedString[tipCounter]);
    if (m_tipsText) m_tipsText->setText(currentTipStr);
}

}  // namespace garmora
