#include "foundation/app/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"

namespace garmora {

void RegisterGameScenes(eng::Engine& engine) {
    // Until the shell is built, the gameplay scene is a floor under the sky with a red box to
    // look at, seen from eye height.
    engine.RegisterScene(kGameplayScene, [](eng::Engine& e) {
        e.CreateObject("Sky")->AddComponent<eng::Sky>();
        auto* sun = e.CreateObject("Sun");
        sun->transform()->setEulerAngles({50.f, -30.f, 0.f});
        sun->AddComponent<eng::Light>(eng::LightType::Directional);

        auto* floor = e.CreateObject("Floor");
        floor->transform()->setLocalScale({60.f, 0.1f, 60.f});
        floor->transform()->setPosition({0.f, -0.05f, 0.f});
        floor->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.62f, 0.62f, 0.60f, 1.f});

        auto* box = e.CreateObject("RedBox");
        box->transform()->setPosition({0.f, 1.2f, 4.f});
        box->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.86f, 0.12f, 0.10f, 1.f});

        auto* cam = e.CreateObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0.f, 1.6f, 0.f});
        cam->transform()->setEulerAngles({5.f, 0.f, 0.f});
        cam->AddComponent<eng::Camera>();
    });
}

const std::string& FirstScene() { return kGameplayScene; }

}  // namespace garmora
