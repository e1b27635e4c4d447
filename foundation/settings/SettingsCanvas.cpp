/*
 * Keeps the panel's controls, the stored preferences and the running game in step. On start it
 * connects the slider and close button, then sets the controls from the preferences. After that
 * each switch handler stores the choice, changes the handle sprite, and gives tap feedback, with
 * music and graphics also passed on to their managers. The graphics level reaches its manager by
 * way of the preference, so it must be stored before it is applied. Controls and managers that are
 * absent are skipped.
 */
#include "foundation/settings/SettingsCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/settings/QualityManager.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace {

// The value with one decimal, as the label shows it ("0.5").
std::string OneDecimal(float v) {
    // The decimal mark is a point in every locale. to_chars writes no closing zero, so the
    // string's end comes from r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

SoundManager* Sounds() {
    ReferenceManager* refs = ReferenceManager::Instance();
    return refs ? refs->SoundManager : nullptr;
}

}  // namespace

void SettingsCanvas::Start() {
    // Listeners come first because setting the slider below can notify, and that call also writes
    // the preference back inside the allowed span.
    AddListeners();
    InitCamLookSensitivity();
    InitSoundUI();
    InitHapticsUI();
    InitGraphicsUI();
}

void SettingsCanvas::AddListeners() {
    if (camLookSensitivitySlider)
        camLookSensitivitySlider->onValueChanged.AddListener([this](float v) { OnSliderValueChanged(v); });
    if (closeSettingsBttn) closeSettingsBttn->onClick.AddListener([this] { OnCloseSettingsClicked(); });
}

void SettingsCanvas::InitCamLookSensitivity() {
    const float s = PrefsManager::cameraLookSensitivity();
    const float span = maxCamSensitivity - minCamSensitivity;
    // Maps the stored value to the slider's 0..1. With the default span of 6 to 12, a stored 9
    // gives 3 / 6 = 0.5 and a stored 20 is held at 1. A span of zero would divide by zero, so it
    // gives 0.
    const float value = span == 0 ? 0.f : std::clamp((s - minCamSensitivity) / span, 0.f, 1.f);
    if (camLookSensitivitySlider) camLookSensitivitySlider->setValue(value);  // notifies when it moves
    // The player turns by the stored value kept within the slider's span.
    if (playerController)
        playerController->sensx = playerController->sensy =
            std::clamp(s, std::min(minCamSensitivity, maxCamSensitivity), std::max(minCamSensitivity, maxCamSensitivity));
    if (sensitivityText) sensitivityText->setText(OneDecimal(value));
}

void SettingsCanvas::InitSoundUI() {
    const bool music = PrefsManager::isMusicOn() != 0;
    if (musicToggle) musicToggle->ChangeHandleState(music);
    SetHandle(musicToggleHandle, music);
    const bool sfx = PrefsManager::isSfxOn() != 0;
    if (sfxToggle) sfxToggle->ChangeHandleState(sfx);
    SetHandle(sfxToggleHandle, sfx);
}

void SettingsCanvas::InitHapticsUI() {
    const bool haptics = PrefsManager::isHapticsOn() != 0;
    if (hapticsToggle) hapticsToggle->ChangeHandleState(haptics);
    SetHandle(hapticsToggleHandle, haptics);
}

void SettingsCanvas::InitGraphicsUI() {
    // Uses the Off handlers and a local helper rather than the On handlers, so showing the stored
    // choice neither rewrites it nor gives tap feedback. A number other than 0, 1 or 2 changes no
    // switch but still goes to SetQuality.
    const int graphics = PrefsManager::graphicsSettings();
    auto show = [this](ToggleSwitch* on, eng::ui::Image* handle) {
        SetHandle(handle, true);
        if (on) on->ChangeHandleState(true);
    };
    if (graphics == 0) {
        OnMediumQualityOff();
        OnHighQualityOff();
        show(lowGraphicsToggle, lowGraphicsToggleHandle);
    } else if (graphics == 1) {
        OnHighQualityOff();
        OnLowQualityOff();
        show(mediumGraphicsToggle, mediumGraphicsToggleHandle);
    } else if (graphics == 2) {
        OnMediumQualityOff();
        OnLowQualityOff();
        show(highGraphicsToggle, highGraphicsToggleHandle);
    }
    SetQuality();
}

void SettingsCanvas::OnMusicOn() {
    // Stored even when there is no sound player to tell.
    PrefsManager::setIsMusicOn(1);
    SetHandle(musicToggleHandle, true);
    if (SoundManager* s = Sounds()) s->OnMusicTurnedOn();
    TapFeedback();
}

void SettingsCanvas::OnMusicOff() {
    PrefsManager::setIsMusicOn(0);
    SetHandle(musicToggleHandle, false);
    if (SoundManager* s = Sounds()) s->OnMusicTurnedOff();
    TapFeedback();
}

void SettingsCanvas::OnSFXOn() {
    // Only the flag changes here; unlike music, the sound player gets no call.
    PrefsManager::setIsSfxOn(1);
    SetHandle(sfxToggleHandle, true);
    TapFeedback();
}

void SettingsCanvas::OnSFXOff() {
    PrefsManager::setIsSfxOn(0);
    SetHandle(sfxToggleHandle, false);
    TapFeedback();
}

void SettingsCanvas::OnHapticsOn() {
    PrefsManager::setIsHapticsOn(1);
    // The flag is already stored when the feedback runs, so whatever the feedback reads is the new
    // choice. The same order holds when switching off.
    SetHandle(hapticsToggleHandle, true);
    TapFeedback();
}

void SettingsCanvas::OnHapticsOff() {
    PrefsManager::setIsHapticsOn(0);
    SetHandle(hapticsToggleHandle, false);
    TapFeedback();
}

void SettingsCanvas::OnHighQualityOn() {
    // Must come before SetQuality, which reads the level back from the preference. The switch's
    // own state is left alone because its on event is what calls this handler; only its two
    // neighbours are turned off.
    PrefsManager::setGraphicsSettings(2);
    OnMediumQualityOff();
    OnLowQualityOff();
    SetHandle(highGraphicsToggleHandle, true);
    TapFeedback();
    SetQuality();
}

void SettingsCanvas::OnMediumQualityOn() {
    PrefsManager::setGraphicsSettings(1);
    OnHighQualityOff();
    OnLowQualityOff();
    SetHandle(mediumGraphicsToggleHandle, true);
    TapFeedback();
    SetQuality();
}

void SettingsCanvas::OnLowQualityOn() {
    PrefsManager::setGraphicsSettings(0);
    OnMediumQualityOff();
    OnHighQualityOff();
    SetHandle(lowGraphicsToggleHandle, true);
    TapFeedback();
    SetQuality();
}

void SettingsCanvas::OnHighQualityOff() {
    // Changes looks only. The preference and the applied quality belong to the switch that was
    // turned on, so an Off handler on its own leaves the level as it was.
    SetHandle(highGraphicsToggleHandle, false);
    if (highGraphicsToggle) highGraphicsToggle->ChangeHandleState(false);
}

void SettingsCanvas::OnMediumQualityOff() {
    SetHandle(mediumGraphicsToggleHandle, false);
    if (mediumGraphicsToggle) mediumGraphicsToggle->ChangeHandleState(false);
}

void SettingsCanvas::OnLowQualityOff() {
    SetHandle(lowGraphicsToggleHandle, false);
    if (lowGraphicsToggle) lowGraphicsToggle->ChangeHandleState(false);
}

void SettingsCanvas::OnCloseSettingsClicked() {
    // Hides the panel without destroying it, so its listeners and fields are kept for the next
    // showing.
    gameObject()->SetActive(false);
    TapFeedback();
}

void SettingsCanvas::OnSliderValueChanged(float value) {
    ChangeSensitivity(value);
    // lastSliderValue is where the sound was last due, not the previous value. With the default
    // 0.35, a slow drag from 0 to 1 sounds a little past 0.35 and again past 0.7. Movement in
    // either direction counts.
    if (std::fabs(value - lastSliderValue) >= sliderSoundPlayThreshold) {
        if (SoundManager* s = Sounds()) s->PlayPriceSlider();
        lastSliderValue = value;
    }
}

void SettingsCanvas::ChangeSensitivity(float value) {
    // The reverse of the mapping in InitCamLookSensitivity: 0.25 gives 6 + 6 * 0.25 = 7.5. The
    // preference holds this turning speed, while the label shows the slider's position.
    sensitivity = minCamSensitivity + (maxCamSensitivity - minCamSensitivity) * std::clamp(value, 0.f, 1.f);
    if (playerController) playerController->sensx = playerController->sensy = sensitivity;
    PrefsManager::setCameraLookSensitivity(sensitivity);
    if (sensitivityText)
        sensitivityText->setText(OneDecimal(camLookSensitivitySlider ? camLookSensitivitySlider->value() : value));
}

void SettingsCanvas::SetHandle(eng::ui::Image* handle, bool selected) const {
    if (handle) handle->sprite = selected ? toggleSelectedSprite : toggleUnSelectedSprite;
}

void SettingsCanvas::SetQuality() const {
    // Takes no level as a parameter; it applies whatever is stored at the moment of the call.
    ReferenceManager* refs = ReferenceManager::Instance();
    if (QualityManager* q = refs ? refs->QualityManager : nullptr) q->SetQualityLevel(PrefsManager::graphicsSettings());
}

void SettingsCanvas::TapFeedback() const {
    if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(true);
}

}  // namespace garmora
