/*
 * Turns an hour of the day into the sky's blend, the sun's yaw and colour, the shadow strength and
 * the street's layer. Update reads the hour through Clock and hands it to a sky handler and a
 * light handler; the reset and the two tool switches call the same handlers directly.
 * ResetSunCycle leaves the cycle idle, so TriggerSunCycle has to come after it before frames have
 * an effect. Two flags carry state between frames: triggerCycle, which the light handler itself
 * clears after 21:00, and once, which keeps the evening switch from repeating.
 */
#include "store_operation/day/DayNightSunCycle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Sky.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "player_stock/store/GameLayers.h"
#include "store_operation/day/DayController.h"

namespace garmora {

float DayNightSunCycle::BlendFor(float t) {
    if (!std::isfinite(t)) return 1.f;
    if (t >= 8.f && t <= 18.f) return 0.f;
    // Meets both neighbours without a jump: 18:00 gives 0, 19:30 gives 1.5 / 3 = 0.5 and 21:00
    // gives 1.
    if (t > 18.f && t <= 21.f) return std::clamp((t - 18.f) / 3.f, 0.f, 1.f);
    return 1.f;
}

void DayNightSunCycle::Awake() {
    // The first pose wins: a pose set through SetLayoutPose is not overwritten here, and the light
    // handler can call this again if the sun was assigned late.
    if (sunTransform && !poseRead_) {
        const eng::Vec3 e = sunTransform->eulerAngles();
        pitch_ = e.x;
        roll_ = e.z;
        poseRead_ = true;
    }
}

void DayNightSunCycle::SetLayoutPose(float pitch, float roll) {
    pitch_ = pitch;
    roll_ = roll;
    poseRead_ = true;
}

// Without a day controller the hour counts as 9:00, which gives the plain day look.
float DayNightSunCycle::Clock() const { return dayController ? dayController->timeOfDay : 9.f; }

void DayNightSunCycle::Update() {
    if (!GameConstants::isDayActive || !triggerCycle) return;
    const float t = Clock();
    // The sky goes first, so the frame that passes 21:00 still writes the full night blend before
    // the light handler stops the cycle.
    HandleSkyboxBlending(t);
    HandleDirectionalLight(t);
}

void DayNightSunCycle::OnDisable() {
    if (eng::Sky* sky = skyboxMaterial.Get()) sky->SetFloat("_BlendFactor", 0.f);
}

void DayNightSunCycle::HandleSkyboxBlending(float timeOfDay) {
    blendFactor = BlendFor(timeOfDay);
    if (eng::Sky* sky = skyboxMaterial.Get()) sky->SetFloat("_BlendFactor", blendFactor);
}

void DayNightSunCycle::HandleDirectionalLight(float t) {
    if (!std::isfinite(t)) return;
    if (t >= 8.f && t <= 21.f && sunTransform) {
        if (!poseRead_) Awake();
        rotationLerpFactor = std::clamp((t - 8.f) / 13.f, 0.f, 1.f);
        currentRotation = sunTransform->eulerAngles();
        // With the default angles, 14:30 gives a factor of 0.5 and a yaw of -281 - 263.9 * 0.5 =
        // -412.95.
        newYRotation = initialYRotation + (targetYRotation - initialYRotation) * rotationLerpFactor;
        // The angles read back can describe the same rotation as (x + 180, 180 - y, z + 180) once
        // the yaw passes ±90; writing them with the new yaw would turn the sun over, so the
        // layout's pitch and roll are written with the yaw alone.
        sunTransform->setRotation(eng::Euler(pitch_, newYRotation, roll_));
    }
    if (t > 18.f && t <= 21.f) {
        colorLerpFactor = std::clamp((t - 18.f) / 3.f, 0.f, 1.f);
        SetSunColor(glm::mix(dayColor, nightColor, colorLerpFactor));
        if (!once) {
            SetShadowStrength(shadowStrengthNight);
            once = true;
            SetFloorLayer(floor_Night_Layer);
        }
    } else if (t <= 18.f) {
        SetSunColor(dayColor);
    } else {
        SetSunColor(nightColor);
        triggerCycle = false;
    }
}

void DayNightSunCycle::ResetSunCycle() {
    triggerCycle = false;
    // Cleared before the handlers run below, so a reset with the clock at 19:00 applies the night
    // shadow and layer again at once.
    once = false;
    SetShadowStrength(shadowStrengthDay);
    SetFloorLayer(floor_Day_Layer);
    if (eng::Sky* sky = skyboxMaterial.Get()) {
        sky->SetCubemap("_Cubemap1", dayCubemap);
        sky->SetCubemap("_Cubemap2", nightCubemap);
        sky->setEnabled(true);
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    // Fetched anew before Clock is read, so the look below follows the controller registered now.
    dayController = refs ? refs->DayController : nullptr;
    const float t = Clock();
    HandleSkyboxBlending(t);
    HandleDirectionalLight(t);
}

void DayNightSunCycle::TriggerSunCycle() {
    ReferenceManager* refs = ReferenceManager::Instance();
    dayController = refs ? refs->DayController : nullptr;
    triggerCycle = true;
}

void DayNightSunCycle::Switch_To_Day() {
    SetShadowStrength(shadowStrengthDay);
    SetSunColor(dayColor);
    SetFloorLayer(floor_Day_Layer);
    HandleSkyboxBlending(9.f);
    HandleDirectionalLight(9.f);
}

void DayNightSunCycle::Switch_To_Night() {
    SetShadowStrength(shadowStrengthNight);
    SetSunColor(nightColor);
    SetFloorLayer(floor_Night_Layer);
    HandleSkyboxBlending(21.f);
    // 21:00 is the last hour at which the light handler still turns the sun, so the yaw lands
    // exactly on targetYRotation.
    HandleDirectionalLight(21.f);
}

void DayNightSunCycle::SetShadowStrength(float s) {
    if (eng::Light* light = sunLight.Get()) light->shadowStrength = s;
}

void DayNightSunCycle::SetSunColor(const eng::Vec4& c) {
    if (eng::Light* light = sunLight.Get()) light->color = eng::Vec3(c);
}

void DayNightSunCycle::SetFloorLayer(const std::string& name) {
    const int layer = GameLayers::FromName(name);
    // An unknown name changes nothing: the streets and floorLayer_ both keep their earlier layer.
    if (layer < 0) {
        GM_WARN("sun: no game layer ", name, " for the street");
        return;
    }
    floorLayer_ = name;
    for (const auto& street : floorMesh)
        if (eng::GameObject* go = street.Get()) go->setLayer(layer);
}

// The first street object still alive answers for the whole street; if its layer is not the one
// last applied here, the layer's number is returned as text.
std::string DayNightSunCycle::floorLayer() const {
    for (const auto& street : floorMesh)
        if (const eng::GameObject* go = street.Get())
            return go->layer() == GameLayers::FromName(floorLayer_) ? floorLayer_ : std::to_string(go->layer());
    return {};
}

float DayNightSunCycle::shadowStrength() const {
    const eng::Light* light = sunLight.Get();
    return light ? light->shadowStrength : 0.f;
}

eng::Vec4 DayNightSunCycle::sunColor() const {
    const eng::Light* light = sunLight.Get();
    return light ? eng::Vec4(light->color, 1.f) : eng::Vec4(0.f);
}

}  // namespace garmora
