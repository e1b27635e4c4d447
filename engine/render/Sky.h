#pragma once
// The sky behind cameras that clear to it: a gradient from the ground colour below the horizon
// to the top colour overhead, and the ambient light it gives. The colours can be set at once,
// blended between two sets, or faded to a new set over game seconds (the day turning to dusk).
// It also stands in for a skybox material of two slots ("_Cubemap1", "_Cubemap2", each a set of
// colours here) mixed per pixel by the float "_BlendFactor" (0: the first slot, 1: the second);
// the ambient light follows the mixed horizon. One sky is used: the first enabled one.
//   update: advances a fade.  enable/disable: registers with the render system.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class Sky : public Component {
public:
    Sky() = default;
    explicit Sky(const SkyColors& c) : colors_(c) {}

    const SkyColors& colors() const { return colors_; }
    void SetColors(const SkyColors& c);
    // colors = a blended towards b by t in [0, 1].
    void Blend(const SkyColors& a, const SkyColors& b, float t);
    // Fades from the current colours to c over seconds of game time (0: at once).
    void FadeTo(const SkyColors& c, float seconds);
    bool fading() const { return fadeDuration_ > 0; }

    // The material's properties by name: "_Cubemap1" / "_Cubemap2" take a set (the first is
    // colors()), "_BlendFactor" a float clamped to [0, 1]. An unknown name is refused (false).
    bool SetCubemap(std::string_view property, const SkyColors& set);
    bool SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    const SkyColors& secondSet() const { return second_; }
    float blendFactor() const { return blend_; }
    // What a pixel shows at the current blend: the two sets mixed.
    SkyColors mixed() const { return Lerp(colors_, second_, blend_); }

    // Ambient light: this much of the (mixed) horizon colour lights every surface.
    float ambientIntensity = 0.45f;
    Vec3 ambient() const;

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    SkyColors colors_;
    SkyColors second_;
    float blend_ = 0;
    SkyColors fadeFrom_, fadeTo_;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
};

}  // namespace eng
