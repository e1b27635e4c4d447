/*
 * Assembles the first-person player in code: a capsule body, a camera root with two cameras and a
 * follow camera, the footstep source, the controller and the camera lerp. It then builds the
 * joystick canvas from its file and ties it to that controller. BuildPlayerAndInteraction is the
 * entry point: it turns the store's start into a spawn, builds the player and then the HUD. The
 * registry passed in receives the finished parts, and its UICanvases field has to be set
 * beforehand for the joystick canvas to be registered there.
 */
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
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "foundation/ui/GameCanvasFile.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/ui/UICanvas.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "engine/core/Log.h"
#include "player_stock/interaction/GameplayHud.h"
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

// The position is relative to the parent, so a child of the body is measured from the capsule's
// centre, not from the feet.
eng::Transform* Child(eng::Engine& e, const char* name, eng::Transform* parent, const eng::Vec3& local) {
    eng::GameObject* go = e.CreateObject(name, parent);
    go->transform()->setLocalPosition(local);
    return go->transform();
}

// The scene's stand-in camera gives way to the player's.
void RetireOtherMainCameras(eng::Engine& e, eng::Camera* mine) {
    for (eng::Camera* c : e.FindObjectsOfType<eng::Camera>(true)) {
        if (c == mine || !c->gameObject()->CompareTag("MainCamera")) continue;
        // Both steps matter: the tag goes so that a search for the main camera finds the player's,
        // and the component is switched off so that it stops drawing.
        c->gameObject()->setTag("Untagged");
        c->setEnabled(false);
    }
}

struct JoystickParts {
    ui::Image* zone = nullptr;
    ui::RectTransform* base = nullptr;
    ui::RectTransform* stick = nullptr;
};
// One table serves both the builder and FpcCanvasErrors, so the content check looks for the same
// elements that the builder binds. A new element belongs here, not in one of the two users.
const ui::BindingTable<JoystickParts>& JoystickBindings() {
    static const ui::BindingTable<JoystickParts> table = {
        ui::Bind("MoveJoystick", &JoystickParts::zone, "JoystickZone"),
        ui::Bind("MoveJoystick.joystickBase", &JoystickParts::base, "JoystickBase"),
        ui::Bind("MoveJoystick.stick", &JoystickParts::stick, "JoystickStick"),
    };
    return table;
}

void BuildJoystickCanvas(eng::Engine& e, ReferenceManager& refs, PlayerController* player) {
    const auto spec = ReadGameCanvas(kFpcCanvasFile);
    // Without a readable canvas file the player still exists, but there is no stick and no canvas
    // is registered.
    if (!spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    auto* fpc = root->AddComponent<FPCCanvas>();
    fpc->uiCanvas = root->AddComponent<UICanvas>();
    fpc->player = player;
    JoystickParts parts;
    ui::ApplyBindings(parts, root, JoystickBindings());
    // If the zone was not bound, no joystick is made and fpc->joystick stays null, which FPCCanvas
    // tests for before using it.
    if (parts.zone) {
        auto* joystick = parts.zone->gameObject()->AddComponent<MoveJoystick>();
        joystick->joystickBase = parts.base;
        joystick->stick = parts.stick;
        fpc->joystick = joystick;
    }

    if (UICanvases* canvases = refs.UICanvases) {
        canvases->fpcCanvas = fpc;
        canvases->canvasesToTurnOffOn.push_back(root->GetComponent<ui::Canvas>());
    }
}
}  // namespace

std::vector<std::string> FpcCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, JoystickBindings(), errors);
    return errors;
}

PlayerController* BuildPlayer(eng::Engine& e, ReferenceManager& refs, const PlayerSpawn& spawn) {
    GameLayers::Apply();
    const float centre = PlayerController::kBodyCentreHeight;

    eng::GameObject* body = e.CreateObject("Player");
    body->setTag("Player");
    body->setLayer(GameLayers::kPlayer);
    // The spawn gives the feet and the body is placed by its centre: feet at y = 0 put the body at
    // 0.9, and the 1.8 high capsule then spans 0 to 1.8.
    body->transform()->setPosition({spawn.x, spawn.y + centre, spawn.z});
    auto* capsule = body->AddComponent<eng::CapsuleCollider>();
    capsule->setHeight(kCapsuleHeight);
    capsule->setRadius(kCapsuleRadius);
    auto* rb = body->AddComponent<eng::Rigidbody>();
    rb->setMass(70.f);
    rb->setUseGravity(false);  // the controller's own gravity
    rb->setConstraints(eng::kFreezeRotation);

    // The body itself is never turned here. The yaw goes into this child and the camera root, and
    // PlayerController::Start reads its starting angles back from them.
    eng::Transform* orientation = Child(e, "Orientation", body->transform(), eng::Vec3(0.f));
    orientation->setRotation(eng::Euler(0.f, spawn.yaw, 0.f));
    // Eye height is converted to the body's frame: 1.6 - 0.9 puts the root 0.7 above the centre.
    eng::Transform* camRoot = Child(e, "PlayerCamRoot", body->transform(), {0.f, kEyeHeight - centre, 0.f});
    camRoot->setRotation(eng::Euler(0.f, spawn.yaw, 0.f));
    // A sibling of the camera root, not its child, so it travels with the body but stays put when
    // the root moves off to a cut-away view.
    eng::Transform* returnPose = Child(e, "PlayerCamRootDefaultPos", body->transform(), camRoot->localPosition());

    eng::Transform* cameras = Child(e, "CamerasParent", camRoot, eng::Vec3(0.f));
    eng::GameObject* camObj = e.CreateObject("PlayerCamera", cameras);
    camObj->setTag("MainCamera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->fieldOfView = 60.f;
    cam->nearClipPlane = 0.05f;
    // The two culling masks complement each other: this camera skips the box layer and the box
    // camera draws nothing else. The box camera clears depth only, so the world's picture remains
    // while its depth cannot hide the carried box. Changing one mask means changing the other.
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
    // Placed by the box table's carry pose when the boxes are built (ApplyCarryPose).
    eng::Transform* boxPos = Child(e, "PickedBoxPos", cameras, eng::Vec3(0.f));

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
    // The player's own layer is left out because the ground rays start at the capsule's centre and
    // should not report the body itself.
    pc->GroundLayer = eng::LayerMask::Of(0) | eng::LayerMask::Of(GameLayers::kGround) |
                      eng::LayerMask::Of(GameLayers::kFurniture) |
                      eng::LayerMask::Of(GameConstants::coProductLayerIndex);
    // Both lengths are measured from the centre. The ray is 1.05 long, so the player counts as
    // grounded with up to 0.15 under the feet; the stronger fall begins beyond 1.4, which is 0.5
    // under the feet.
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
    // The player starts where the store's layout says (the content check requires the spot).
    const StoreLayout* store = StoreLayout::Find();
    // A missing layout and a layout without a start take the same fallback, the default spawn at
    // the origin with yaw 0.
    if (const eng::Transform* start = store ? store->playerStart : nullptr) {
        const eng::Vec3 p = start->position();
        // Only the yaw of the marker is used; a tilt in it has no effect on the view.
        spawn = {p.x, p.y, p.z, start->eulerAngles().y};
    } else {
        GM_ERROR("store layout: no player start; the player starts at the origin");
    }
    BuildPlayer(e, refs, spawn);
    BuildGameplayHud(e, refs);
}

}  // namespace garmora
