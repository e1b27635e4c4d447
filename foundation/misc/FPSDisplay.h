#pragma once
// The frame-time overlay of the debug panel and its two time-scale buttons.
#include <string>

#include "engine/core/Component.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class FPSDisplay : public eng::Component {
public:
    eng::ui::Text* fpsText = nullptr;
    eng::ui::Text* timeScaleTxt = nullptr;
    float MaxTimeScale = 2.f;
    float YScaleStep = 0.5f;
    float MaxTimeScaleSingle = 4.f;
    float msec = 0;
    float fps = 0;
    std::string text;
    float deltaTime = 0;  // the smoothed game-time length of a frame

    void Update() override;
    // Time scale += YScaleStep, back to 1 past MaxTimeScale.
    void ShuffleTimeScaleAtYScaleStep();
    // Time scale += 1, back to 1 past MaxTimeScaleSingle.
    void ShuffleTimeScaleSingleStep();

    // "20.0 ms (50 fps)".
    static std::string Format(float msec, float fps);

private:
    void ShowTimeScale();
};

}  // namespace garmora
