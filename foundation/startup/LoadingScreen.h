#pragma once
// The loading screen of the splash scene: once the privacy policy has been accepted ("PolicyShown"
// present) it waits a fixed time of game time (FirstTimeDelayTime on the first launch, when
// "FirstAppOpen" is absent, else Delaytime), then loads the gameplay scene in the background with
// its activation held; the bar (LoadingFake) fills over that wait plus 1 s and releases the
// activation at 100 %. A release that comes before the load exists is kept for it. Tips change
// every tipChangeDelay game seconds.
//
//   start: GameConstants::isComingFromSplash.
//   enable: "0%" at once; the rest waits for "PolicyShown".   disable: the tips stop.
//   update: the progress follower.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {
struct AsyncSceneLoad;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace garmora {

class LoadingFake;

class LoadingScreen : public eng::Component {
public:
    LoadingFake* loadingFake = nullptr;
    float FirstTimeDelayTime = 7.5f;
    float Delaytime = 3.5f;
    eng::ui::Image* m_loadingFiller = nullptr;
    float speedFactor = 1;
    eng::ui::Text* m_tipsText = nullptr;
    float tipChangeDelay = 3;
    std::vector<std::string> tipsStringsNew;       // sets how many tips there are
    std::vector<std::string> tipsLocalizedString;  // the terms shown, in list order
    float progress_ = 0;
    bool AllowLerp = false;
    float nLerp = 0;
    bool onceFlag = false;
    int tipCounter = 0;
    std::string currentTipStr;
    std::shared_ptr<eng::AsyncSceneLoad> asyncOperation;
    // Scene value: the scene loaded behind the screen.
    std::string nextScene;

    eng::Routine LoadYourAsyncScene(float timeDelay);
    void ChangeTip();
    // The bar is full: the held load may activate (now, or as soon as it exists).
    void AllowSceneActivation();
    // The wait chosen at the start (0 until the policy was accepted).
    float delay() const { return delay_; }

    template <class T>
    static void ShuffleList(std::vector<T>& list);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    eng::Routine Begin();
    bool activationReleased_ = false;
    float delay_ = 0;
};

}  // namespace garmora
