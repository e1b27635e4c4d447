#include "foundation/misc/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace garmora {

std::string FPSDisplay::Format(float msec, float fps) {
    // "{0:0.0} ms ({1:0.} fps)": halves round away from zero (20.25 ms reads 20.3, 50.5 fps 51),
    // where printf alone would round them to even.
    const double ms = std::round(static_cast<double>(msec) * 10.0) / 10.0;
    const double perSecond = std::round(static_cast<double>(fps));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", ms, perSecond);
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
