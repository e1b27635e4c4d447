#pragma once
// The canvas layer of the gameplay scene: opens and closes pop-ups with the shared scale
// animation (0 -> 1.2 in 0.35 s -> 1 in 0.1 s; closing 1.2 in 0.1 s -> 0 in 0.35 s), hides the
// in-game interface while a pop-up asks for it, shows the hint line (gone 2.8 s after a show),
// pops the box look-at panel and gives button feedback (a light haptic pulse and the tap sound).
#include <string>

#include "engine/core/Singleton.h"

namespace eng {
class GameObject;
}

namespace garmora {

class UICanvas;
class HintCanvas;

class UICanvases : public eng::SceneSingleton<UICanvases> {
public:
    // Scene references. The persistent canvases: the HUD, the joystick canvas and the top bar.
    eng::GameObject* topBarCanvas = nullptr;
    eng::GameObject* gameplayCanvas = nullptr;
    eng::GameObject* fpcCanvas = nullptr;
    HintCanvas* hintCanvas = nullptr;
    UICanvas* boxSpecsCanvas = nullptr;

    bool isRackHintShowing = false;
    // Haptic pulses asked for so far (light: button taps, medium: refusals).
    int lightHapticPulses = 0;
    int mediumHapticPulses = 0;

    // Opens (state true) or closes a pop-up. With isTurnOffPersistentCanvases the persistent
    // canvases are hidden while it is open (the top bar stays with isStoreCanvas) and come back
    // when it closes; at the counter the joystick canvas stays hidden.
    void NewCanvasState(UICanvas* canvas, bool state, bool isTurnOffPersistentCanvases, bool isStoreCanvas);
    void OnOffCanvas(UICanvas* canvas, bool state, bool isTurnOffPersistentCanvases, bool isStoreCanvas);

    void ShowHint(const std::string& text);
    // A medium haptic pulse, then the hint in red.
    void ShowRedHint(const std::string& text);
    // As ShowRedHint, dropped while an earlier rack hint (or any hint after it) is on screen.
    void ShowRedHintRacks(const std::string& text);
    // Shrinks the hint away in 0.15 s of game time / of real time.
    void HideHint();
    void HideHintUnscaledTime();

    void ShowBoxSpecsCanvas();
    void HideBoxSpecsCanvas();

    // A light haptic pulse when "haptics" is 1; then the tap sound when asked.
    void VibrateAndSoundBttn(bool playTapSound);

private:
    void Open(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas);
    void Close(UICanvas* canvas, bool isTurnOffPersistentCanvases, bool isStoreCanvas);
    void SetPersistentCanvases(bool on, bool isStoreCanvas);
    void ShrinkHint(bool realTime);
    eng::GameObject* HintObject() const;
    eng::GameObject* HintPanel() const;
};

}  // namespace garmora
