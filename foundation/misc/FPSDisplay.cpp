#include "foundation/misc/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace garmora {

std::string FPSDisplay::Format(float msec, float fps) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(msec), static_cast<double>(fps));
    return buf;
}

void FPSDisplay::Update() {
    deltaTime += (eng::Time::deltaTime() - deltaTime) * 0.1f;
    msec = deltaTime * 1000.f;
    // A paused game has no frame rate to show, not an infinite one.
    fps = deltaTime > 0 ? 1.f / deltaTime : 0.f;
    text = Format(msec, fps);
    if (fpsText) fpsText->setText(text);
}

void FPSDisplay::ShuffleTimeScaleAtYScaleStep() {
    float scale = eng::Time::timeScale() + YScaleStep;
    if (scale > MaxTimeScale) scale = 1.f;
    eng::Time::setTimeScale(scale);
    ShowTimeScale();
}

void FPSDisplay::ShuffleTimeScaleSingleStep() {
    float scale = eng::Time::timeScale() + 1.f;
    if (scale > MaxTimeScaleSingle) scale = 1.f;
    eng::Time::setTimeScale(scale);
    ShowTimeScale();
}

void FPSDisplay::ShowTimeScale() {
    if (!timeScaleTxt) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(eng::Time::timeScale()));
    timeScaleTxt->setText(buf);
}

}  // namespace garmora
