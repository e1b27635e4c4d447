/*
 * Turns a preset index into a stored preference, an engine quality level and camera, culling and
 * glass settings. Start applies the stored index; completing the tutorial may choose another from
 * systemMemory, which Start has read. Both ways go through SetQualityLevel and, when a preset is
 * found, SetGraphics.
 */
#include "foundation/settings/QualityManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/settings/LayerCulling.h"
#include "foundation/settings/Quality.h"
#include "foundation/state/PrefsManager.h"
#include "progression/tutorial/TutorialController.h"

namespace garmora {

void QualityManager::Start() {
    const eng::Device* device = eng::Device::Current();
    // Without a device the memory counts as 0 MB.
    systemMemory = device ? device->systemMemoryMB : 0;
    SetQualityLevel(PrefsManager::graphicsSettings());
}

void QualityManager::OnEnable() {
    TutorialController::onTutorialComplete.Subscribe(this, [this] { SetMemoryBasedQuality(); });
}

void QualityManager::OnDisable() { TutorialController::onTutorialComplete.Unsubscribe(this); }

void QualityManager::SetQualityLevel(int index) {
    PrefsManager::setGraphicsSettings(index);
    if (auto* render = engine().GetModule<eng::RenderSystem>()) render->SetQualityLevel(index);
    // Another index, or a preset that is not set, gives null: the preference and the engine level
    // still change, but SetGraphics is skipped.
    const Quality* preset = index == 2 ? quality_High : index == 1 ? quality_Med : index == 0 ? quality_Low : nullptr;
    if (preset) SetGraphics(*preset);
    if (isDebug) SendDebug("Quality Set to : " + std::to_string(PrefsManager::graphicsSettings()));
}

void QualityManager::SetMemoryBasedQuality() {
    // Replaced before the key is checked, so in debug systemMemory shows the test value even when
    // no choice follows.
    if (isDebug) systemMemory = systemMemoryDebug;
    if (PrefsManager::HasKey(kSetInitialQualityKey)) return;
    SetDeviceMemoryBasedQuality();
    eng::Prefs().SetInt(kSetInitialQualityKey, 1);  // reaches storage with the next save
}

void QualityManager::SetDeviceMemoryBasedQuality() {
    if (!quality_Low || !quality_Med || !quality_High) return;
    // Upper bounds are inclusive and lower bounds exclusive. If low ends at 3000, medium spans
    // 3000 to 6000 and high starts at 6000, then 3000 is low, 3001 and 6000 are medium and 6001 is
    // high. A value in a gap between the ranges changes nothing.
    const int m = systemMemory;
    if (m <= quality_Low->qualityMaxMemory)
        SetQualityLevel(quality_Low->qualityIndex);
    else if (quality_Med->qualityMinMemory < m && m <= quality_Med->qualityMaxMemory)
        SetQualityLevel(quality_Med->qualityIndex);
    else if (m > quality_High->qualityMinMemory)
        SetQualityLevel(quality_High->qualityIndex);
}

void QualityManager::SetGraphics(const Quality& preset) {
    if (layerCulling) {
        if (preset.useLayerCulling)
            layerCulling->ActivateLayerCulling();
        else
            layerCulling->DeactivateLayerCulling();
    }
    if (virtualCam) virtualCam->lens.farClipPlane = preset.mainCameraFar;
    if (glassMeshRenderer) glassMeshRenderer->setEnabled(preset.transparentGlass);
    // Keeps the address, not a copy, so the preset must outlive its use through applied().
    applied_ = &preset;
}

void QualityManager::SendDebug(const std::string& message) const { GM_ERROR("QUALITY-MANAGER : ", message); }

}  // namespace garmora
