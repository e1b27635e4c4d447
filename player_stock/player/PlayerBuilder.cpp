#include "player_stock/player/PlayerBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameLayers.h"
#include "player_stock/interaction/GameplayHud.h"
#include "player_stock/interaction/HudLayout.h"
#include "player_stock/player/FPCCanvas.h"
#include "player_stock/player/MoveJoystick.h"
#include "player_stock/player/PlayerCamLerp.h"
#include "player_stock/player/PlayerController.h"

namespace garmora {

namespace ui = eng::ui;

namespace {
constexpr float kCapsuleHeight = 1.8f;
constexpr float kCapsuleRadius = 0.35f;
constexpr float kEyeHeight = 1.6f;  // above the feet

eng::Transform* Child(eng::Engine& e, const char* name, eng::Transform* parent, const eng::Vec3& local) {
    eng::GameObject* go = e.CreateObject(name, parent);
    go->transform()->setLocalPosition(local);
    return go->transform();
}

void Place(ui::RectTransform* rt, const HudElementLayout& l) {
    if (rt) rt->SetAnchor(l.anchor, l.size, l.position);
}

// The scene's stand-in camera gives way to the player's.
void RetireOtherMainCameras(eng::Engine& e, eng::Camera* mine) {
    for (eng::Camera* c : e.FindObjectsOfType<eng::Camera>(true)) {
        if (c == mine || !c->gameObject()->CompareTag("MainCamera")) continue;
        c->gameObject()->setTag("Untagged");
        c->setEnabled(false);
    }
}

void BuildJoystickCanvas(eng::Engine& e, ReferenceManager& refs, PlayerController* player) {
    HudLayout layout = LoadHudLayout();  // errors are reported by the HUD builder
    eng::GameObject* root = ui::CreateCanvas(e, "FPCCanvas", 5);
    auto* fpc = root->AddComponent<FPCCanvas>();
    fpc->uiCanvas = root->AddComponent<UICanvas>();
    fpc->player = player;

    const HudElementLayout& zoneL = layout.Of("joystickZone");
    ui::Image* zone = ui::CreateImage(root->transform(), "JoystickZone", ui::Color::Clear(), zoneL.size);
    Place(zone->GetComponent<ui::RectTransform>(), zoneL);
    const HudElementLayout& baseL = layout.Of("joystickBase");
    ui::Image* base = ui::CreateImage(root->transform(), "JoystickBase", ui::Color{1, 1, 1, 0.25f}, baseL.size);
    Place(base->GetComponent<ui::RectTransform>(), baseL);
    base->raycastTarget = false;
    const HudElementLayout& stickL = layout.Of("joystickStick");
    ui::Image* stick = ui::CreateImage(root->transform(), "JoystickStick", ui::Color{1, 1, 1, 0.6f}, stickL.size);
    Place(stick->GetComponent<ui::RectTransform>(), stickL);
    stick->raycastTarget = false;

    auto* joystick = zone->gameObject()->AddComponent<MoveJoystick>();
    joystick->joystickBase = base->GetComponent<ui::RectTransform>();
    joystick->stick = stick->GetComponent<ui::RectTransform>();
    fpc->joystick = joystick;

    if (UICanvases* canvases = refs.UICanvases) {
        eng::GameObject* standIn = canvases->fpcCanvas;
        if (standIn && standIn != root && standIn->components().empty()) e.Destroy(standIn);
        canvases->fpcCanvas = root;
    }
}
}  // namespace

PlayerController* BuildPlayer(eng::Engine& e, ReferenceManager& refs, const PlayerSpawn& spawn) {
    NameGameLayers();
    const float centre = PlayerController::kBodyCentreHeight;

    eng::GameObject* body = e.CreateObject("Player");
    body->setTag("Player");
    body->setLayer(GameLayers::kPlayerLayer);
    body->transform()->setPosition({spawn.x, spawn.y + centre, spawn.z});
    auto* capsule = body->AddComponent<eng::CapsuleCollider>();
    capsule->height = kCapsuleHeight;
    capsule->radius = kCapsuleRadius;
    auto* rb = body->AddComponent<eng::Rigidbody>();
    rb->mass = 70.f;
    rb->useGravity = false;  // the controller's own gravity
    rb->constraints = eng::kFreezeRotation;

    eng::Transform* orientation = Child(e, "Orientation", body->transform(), eng::Vec3(0.f));
    orientation->setRotation(eng::Euler(0.f, spawn.yaw, 0.f));
    eng::Transform* camRoot = Child(e, "PlayerCamRoot", body->transform(), {0.f, kEyeHeight - centre, 0.f});
    camRoot->setRotation(eng::Euler(0.f, spawn.yaw, 0.f));
    eng::Transform* returnPose = Child(e, "PlayerCamRootDefaultPos", body->transform(), camRoot->localPosition());

    eng::Transform* cameras = Child(e, "CamerasParent", camRoot, eng::Vec3(0.f));
    eng::GameObject* camObj = e.CreateObject("PlayerCamera", cameras);
    camObj->setTag("MainCamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->fieldOfView = 60.f;
    cam->nearClipPlane = 0.05f;
    cam->cullingMask = ~eng::LayerMask::Of(GameConstants::boxLayerIndex).value;
    eng::GameObject* boxCamObj = e.CreateObject("BoxCamera", cameras);
    auto* boxCam = boxCamObj->AddComponent<eng::Camera>();
    boxCam->depth = 1;
    boxCam->clearFlags = eng::CameraClear::DepthOnly;
    boxCam->cullingMask = eng::LayerMask::Of(GameConstants::boxLayerIndex).value;
    boxCam->nearClipPlane = 0.05f;
    boxCam->followVirtualCamera = false;
    auto* follow = e.CreateObject("PlayerFollowCamera", cameras)->AddComponent<eng::FollowCamera>();
    follow->setFollow(camRoot);
    follow->lens.fieldOfView = 60.f;
    follow->lens.nearClipPlane = 0.05f;
    eng::Transform* boxPos = Child(e, "PickedBoxPos", cameras, {0.f, -0.35f, 0.85f});

    auto* steps = body->AddComponent<eng::audio::AudioSource>();
    steps->setVolume(0.6f);

    auto* pc = body->AddComponent<PlayerController>();
    pc->orientation = orientation;
    pc->playerCamRoot = camRoot;
    pc->camerasParent = cameras->gameObject();
    pc->playerCam = cam;
    pc->boxCam = boxCam;
    pc->playerFollowCam = follow;
    pc->pickedBoxPos = boxPos;
    pc->footStepsSource = steps;
    pc->footStepClip = "player/footstep";
    pc->GroundLayer = eng::LayerMask::Of(0) | eng::LayerMask::Of(GameLayers::kGroundLayer) |
                      eng::LayerMask::Of(GameLayers::kFurnitureLayer) |
                      eng::LayerMask::Of(GameConstants::coProductLayerIndex);
    pc->groundRayCastLength = centre + 0.15f;
    pc->multiplyGravityDistanceThreshold = centre + 0.5f;
    RetireOtherMainCameras(e, cam);

    auto* lerp = e.CreateObject("PlayerCamLerp")->AddComponent<PlayerCamLerp>();
    lerp->playerCamRoot = camRoot;
    lerp->playerCamRootDefaultPos = returnPose;
    lerp->initialWait = 0.1f;
    lerp->timeToLerp = 1.f;

    refs.PlayerController = pc;
    refs.playerCamLerp = lerp;
    BuildJoystickCanvas(e, refs, pc);
    return pc;
}

void BuildPlayerAndInteraction(eng::Engine& e, ReferenceManager& refs) {
    PlayerSpawn spawn;
    // The store's layout may mark where the player starts.
    if (eng::GameObject* start = e.Find("PlayerStart")) {
        const eng::Vec3 p = start->transform()->position();
        spawn = {p.x, p.y, p.z, start->transform()->eulerAngles().y};
    }
    BuildPlayer(e, refs, spawn);
    BuildGameplayHud(e, refs);
}

}  // namespace garmora
