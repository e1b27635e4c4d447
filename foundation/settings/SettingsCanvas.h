#pragma once
// The settings panel: music, sound effects and haptics switches, the three graphics switches (one
// group: exactly one is on), the look-sensitivity slider (0..1 spans minCamSensitivity to
// maxCamSensitivity), the language arrows and the link buttons. Every choice is written to its
// preference at once and applied at once: music through the sound player, graphics through the
// quality manager, sensitivity into the player controller. The HUD's settings button shows the
// panel; its close button hides it.
//   start: runs when the panel is first shown; shows the stored choices. The player, the sound
//          player, the quality manager and the canvas layer exist by then.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace eng::ui

namespace garmora {

class PlayerController;
class ToggleSwitch;

class SettingsCanvas : public eng::Component {
public:
    PlayerController* playerController = nullptr;
    std::string toggleSelectedSprite, toggleUnSelectedSprite;
    eng::ui::Button* closeSettingsBttn = nullptr;
    ToggleSwitch* musicToggle = nullptr;
    eng::ui::Image* musicToggleHandle = nullptr;
    ToggleSwitch* sfxToggle = nullptr;
    eng::ui::Image* sfxToggleHandle = nullptr;
    ToggleSwitch* hapticsToggle = nullptr;
    eng::ui::Image* hapticsToggleHandle = nullptr;
    ToggleSwitch* lowGraphicsToggle = nullptr;
    eng::ui::Image* lowGraphicsToggleHandle = nullptr;
    ToggleSwitch* mediumGraphicsToggle = nullptr;
    eng::ui::Image* mediumGraphicsToggleHandle = nullptr;
    ToggleSwitch* highGraphicsToggle = nullptr;
    eng::ui::Image* highGraphicsToggleHandle = nullptr;
    eng::ui::Slider* camLookSensitivitySlider = nullptr;
    eng::ui::Text* sensitivityText = nullptr;
    float minCamSensitivity = 6;
    float maxCamSensitivity = 12;
    eng::ui::Button* termsOfServiceBttn = nullptr;
    eng::ui::Button* privacyPolicyBttn = nullptr;
    eng::ui::Button* emainBttn = nullptr;
    eng::ui::Button* supportBttn = nullptr;
    float sensitivity = 0;
    float lastSliderValue = 0;
    float sliderSoundPlayThreshold = 0.35f;

    void AddListeners();
    void InitCamLookSensitivity();
    void InitSoundUI();
    void InitHapticsUI();
    void InitGraphicsUI();

    void OnMusicOn();
    void OnMusicOff();
    void OnSFXOn();
    void OnSFXOff();
    void OnHapticsOn();
    void OnHapticsOff();
    void OnHighQualityOn();
    void OnMediumQualityOn();
    void OnLowQualityOn();
    void OnHighQualityOff();
    void OnMediumQualityOff();
    void OnLowQualityOff();
    void OnCloseSettingsClicked();
    void OnSliderValueChanged(float value);
    void ChangeSensitivity(float value);

    // Before its graphics group starts, so the group finds the stored choice on.
    int ExecutionOrder() const override { return -1; }

protected:
    void Start() override;

private:
    void SetHandle(eng::ui::Image* handle, bool selected) const;
    void SetQuality() const;
    void TapFeedback() const;
};

}  // namespace garmora
