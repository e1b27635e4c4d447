#pragma once
// A light: directional (the sun; it shines along its object's forward) or point (from its
// object's position, fading out at `range`). On while enabled and its object is active.
//   enable/disable: registers with the render system.
#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType t) : type(t) {}

    LightType type = LightType::Directional;
    Vec3 color{1.f, 0.97f, 0.92f};
    float intensity = 1.f;
    float range = 10.f;  // point lights
    // How dark the light's shadows are, 0 to 1: kept and reported; the renderer draws no
    // shadows yet.
    float shadowStrength = 1.f;

    bool isOn() const { return isActiveAndEnabled(); }
    void SetOn(bool on) { setEnabled(on); }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
