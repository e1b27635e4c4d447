#pragma once
// Applies a graphics preset: the engine's quality level of its index, per-layer culling on or
// off, the follow camera's far clip distance and the shop window's glass drawn or not. The
// stored "graphics" preset applies at start and whenever the settings panel picks one; once per
// preference store, when the tutorial is completed, a preset is chosen by the device's memory.
//   start: systemMemory = the device's memory in MB (the run's --device-ram-mb, else the
//          machine's); the stored preset applies. The cameras and the glass exist by then.
//   enable/disable: follows the tutorial's completion, which calls SetMemoryBasedQuality.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class FollowCamera;
class MeshRenderer;
}  // namespace eng

namespace garmora {

class LayerCulling;
class Quality;

class QualityManager : public eng::Component {
public:
    static constexpr const char* kSetInitialQualityKey = "SetInitialQuality";

    bool isDebug = false;
    int systemMemoryDebug = 0;  // MB, used instead of the device's when isDebug
    LayerCulling* layerCulling = nullptr;
    eng::FollowCamera* virtualCam = nullptr;       // the follow camera of the camera rig
    eng::MeshRenderer* glassMeshRenderer = nullptr;
    Quality* quality_Low = nullptr;
    Quality* quality_Med = nullptr;
    Quality* quality_High = nullptr;
    int systemMemory = 0;  // MB

    void SetQualityLevel(int index);
    // Once per preference store (the "SetInitialQuality" key): the preset the memory suits.
    void SetMemoryBasedQuality();
    void SetDeviceMemoryBasedQuality();
    void SetGraphics(const Quality& preset);
    void SendDebug(const std::string& message) const;

    // The preset last applied (null before any).
    const Quality* applied() const { return applied_; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const Quality* applied_ = nullptr;
};

}  // namespace garmora
