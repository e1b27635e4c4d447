#pragma once
// The sky and the sun that follow the store's clock. The sky blends from its day set to its night
// set between 18:00 and 21:00; the sun turns about the vertical from initialYRotation at 8:00 to
// targetYRotation at 21:00 and changes colour from dayColor to nightColor between 18:00 and
// 21:00; once per evening the sun's shadow strength and the street's layer switch to their night
// values. The day cycle resets it at each scene start and new day and triggers it when a day
// starts; while triggered it follows the clock each frame until 21:00 has passed.
//   update: follows DayController::timeOfDay while a day runs and the cycle is triggered.
//   disable: the sky's blend back to 0.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderFrame.h"

namespace eng {
class Light;
class Sky;
class Transform;
}  // namespace eng

namespace garmora {

class DayController;

class DayNightSunCycle : public eng::Component {
public:
    // Scene values.
    eng::Ref<eng::Sky> skyboxMaterial;  // the sky: "_BlendFactor", "_Cubemap1", "_Cubemap2"
    eng::Transform* sunTransform = nullptr;
    eng::Ref<eng::Light> sunLight;
    float shadowStrengthDay = 1.f, shadowStrengthNight = 1.f;
    std::vector<eng::Ref<eng::GameObject>> floorMesh;  // the street's objects
    std::string floor_Day_Layer = "Ground", floor_Night_Layer = "Ground";
    eng::SkyColors dayCubemap, nightCubemap;
    eng::Vec4 dayColor{0.7490196f, 0.7137255f, 0.6627451f, 1.f};
    eng::Vec4 nightColor{0.105882354f, 0.105882354f, 0.105882354f, 1.f};
    float initialYRotation = -281.f;  // at 8:00
    float targetYRotation = -544.9f;  // at 21:00

    // Last values written.
    float blendFactor = 0;
    float rotationLerpFactor = 0;
    eng::Vec3 currentRotation{0.f};  // the sun's Euler angles last read
    float newYRotation = 0;
    float colorLerpFactor = 0;
    bool triggerCycle = false;  // following the clock
    bool once = false;          // the night shadow strength and street layer are applied
    DayController* dayController = nullptr;

    // The sun's pitch and roll as the layout sets them (read from the sun when not set): the
    // turn writes the yaw alone between them.
    void SetLayoutPose(float pitch, float roll);

    // The skybox blend for a time of day (hours): 0 from 8 to 18, (t - 18) / 3 to 21, 1 outside.
    static float BlendFor(float timeOfDay);

    // Back to the day look for the clock's current time; stops following.
    void ResetSunCycle();
    // Follows the clock from now on.
    void TriggerSunCycle();
    void HandleSkyboxBlending(float timeOfDay);
    void HandleDirectionalLight(float timeOfDay);
    // Tools: the look of 9:00 and of 21:00.
    void Switch_To_Day();
    void Switch_To_Night();

    // What the street's objects are on now ("" without any).
    std::string floorLayer() const;
    float shadowStrength() const;
    eng::Vec4 sunColor() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetShadowStrength(float s);
    void SetFloorLayer(const std::string& name);
    void SetSunColor(const eng::Vec4& c);
    float Clock() const;
    // The sun's pitch and roll as the layout sets them: the turn writes the yaw alone.
    float pitch_ = 0, roll_ = 0;
    bool poseRead_ = false;
    std::string floorLayer_;
};

}  // namespace garmora
