/*
 * Keeps the sky's two colour sets, their mix and the ambient light. SetColors writes the first set
 * and ends a running fade, and Blend, "_Cubemap1" and instant fades go through it. FadeTo only
 * stores the ends and the length; Update then moves the first set along them by game time.
 */
#include "engine/render/Sky.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

SkyColors Lerp(const SkyColors& a, const SkyColors& b, float t) {
    // NaN would pass through a clamp, so a non-finite t counts as 0.
    t = std::isfinite(t) ? glm::clamp(t, 0.f, 1.f) : 0.f;
    return SkyColors{glm::mix(a.top, b.top, t), glm::mix(a.horizon, b.horizon, t), glm::mix(a.ground, b.ground, t)};
}

void Sky::SetColors(const SkyColors& c) {
    colors_ = c;
    fadeDuration_ = 0;
}

void Sky::Blend(const SkyColors& a, const SkyColors& b, float t) { SetColors(Lerp(a, b, t)); }

void Sky::FadeTo(const SkyColors& c, float seconds) {
    // The negated test also catches NaN, which would otherwise start a fade that never ends.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        SetColors(c);
        return;
    }
    // Starting from the current colours lets a new fade take over a running one without a jump.
    fadeFrom_ = colors_;
    fadeTo_ = c;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
}

bool Sky::SetCubemap(std::string_view property, const SkyColors& set) {
    if (property == "_Cubemap1") {
        SetColors(set);
        return true;
    }
    if (property == "_Cubemap2") {
        second_ = set;
        return true;
    }
    GM_WARN("sky: no colour set property ", property);
    return false;
}

bool Sky::SetFloat(std::string_view property, float value) {
    if (property != "_BlendFactor") {
        GM_WARN("sky: no float property ", property);
        return false;
    }
    blend_ = std::isfinite(value) ? glm::clamp(value, 0.f, 1.f) : 0.f;
    return true;
}

float Sky::GetFloat(std::string_view property) const { return property == "_BlendFactor" ? blend_ : 0.f; }

Vec3 Sky::ambient() const { return Vec3(glm::mix(colors_.horizon, second_.horizon, blend_)) * ambientIntensity; }

void Sky::Update() {
    if (fadeDuration_ <= 0) return;
    fadeElapsed_ += engine().time().deltaTime;
    const float t = fadeElapsed_ / fadeDuration_;
    colors_ = Lerp(fadeFrom_, fadeTo_, t);
    // Lerp clamps t, so an overshooting last frame still lands on fadeTo_.
    if (t >= 1.f) fadeDuration_ = 0;
}

void Sky::OnEnable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Register(this);
}
void Sky::OnDisable() {
    if (auto* rs = engine().GetModule<RenderSystem>()) rs->Unregister(this);
}

}  // namespace eng
