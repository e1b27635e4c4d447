#pragma once
// The loading screen's visible bar: it fills with game time over the time the loading screen
// gives it, after initialWait game seconds, moving its handle towards `target`, shows the
// percentage rounded up ("0%" ... "100%") and, at 100 %, lets the held gameplay scene activate.
//
//   update: fills while AllowLerp; releases the activation once full.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Image;
class Text;
class RectTransform;
}  // namespace eng::ui

namespace garmora {

class LoadingScreen;

class LoadingFake : public eng::Component {
public:
    bool allowLoadingSceneActivation = true;
    LoadingScreen* loadingScreen = nullptr;
    eng::ui::RectTransform* target = nullptr;  // where the handle ends
    eng::ui::RectTransform* handle = nullptr;  // the moving part
    bool AllowLerp = false;
    float initialWait = 0.5f;
    float timeToLerp = 1.f;
    eng::ui::Image* ImageFill = nullptr;
    eng::ui::Text* m_loadingText = nullptr;
    eng::Vec2 initialPos{0.f};
    float t = 0;

    // Resets the bar and starts it: filling begins initialWait game seconds from now.
    void TriggerFakeLerp(float timeTolerp);
    void TriggerLerp() { AllowLerp = true; }

    // The percentage as shown: 0 -> "0%", 0.001 -> "1%", 0.995 -> "100%".
    static std::string PercentText(float fill);
    // Game seconds until the bar is full (while it waits or fills), else 0.
    float SecondsLeft() const;
    bool started() const { return started_; }

protected:
    void Update() override;

private:
    bool started_ = false;
    float waitLeft_ = 0;  // of initialWait, for SecondsLeft
};

}  // namespace garmora
