/*
 * Builds a walled room of plain boxes, puts a player with a child camera in it and connects an
 * on-screen stick to that player's movement. The stick's component writes its outputs, the walker
 * reads them in its own update, and the snapshot section reads both back by searching for the
 * walker. The room and player are built before the canvas is loaded, so a faulty canvas still
 * leaves something to see, with a walker that stands still. The content check loads the same
 * canvas file without building anything.
 */
#include "scene/ControlsScene.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "player_stock/legacy/CameraLook_Old.h"
#include "player_stock/legacy/Joystick_D.h"

namespace garmora {
namespace {

// The content check tests these paths, while the builder looks up the same ones with its own
// literals, so a renamed element has to be changed in both places.
constexpr const char* kBoundElements[] = {"TouchArea", "JoystickBase", "JoystickBase/Handle"};
constexpr float kWalkSpeed = 3.5f;  // units per second at full deflection
constexpr float kRoomHalf = 6.f;    // the room's floor is 12 x 12
constexpr float kEyeHeight = 1.6f;

// Walks its object by the joystick's outputs along its own yaw, kept inside the room.
class ControlsWalker : public eng::Component {
public:
    // Empty until the last line of BuildControlsScene sets it; Update returns early while it is.
    eng::Ref<Joystick_D> joystick;
    // Set by the builder to the spawn position, since walked is measured from here.
    eng::Vec3 start{0.f};
    float walked = 0;  // the longest distance from the start so far

protected:
    void Update() override {
        Joystick_D* j = joystick.Get();
        if (!j) return;
        eng::Transform* t = transform();
        // Both axes come from the object's current rotation, so turning the view changes the
        // walking direction. Full deflection on one axis for 0.1 s moves 0.35 units.
        eng::Vec3 step = (t->right() * j->Horizontal + t->forward() * j->Vertical) * kWalkSpeed * eng::Time::deltaTime();
        // Drops any vertical part of the axes, so walking never changes the eye height given at
        // build time.
        step.y = 0;
        eng::Vec3 p = t->position() + step;
        // The limit is 5.5 on each axis, short of the walls, whose inner faces lie at 5.9 (centred
        // on 6, 0.2 thick). Clamping the axes separately lets the walker slide along a wall
        // instead of stopping at it.
        const float margin = kRoomHalf - 0.5f;
        p.x = glm::clamp(p.x, -margin, margin);
        p.z = glm::clamp(p.z, -margin, margin);
        t->setPosition(p);
        walked = std::max(walked, glm::length(p - start));
    }
};

const char* ModeName(JoystickMode m) {
    switch (m) {
        case JoystickMode::Fixed: return "Fixed";
        case JoystickMode::FixedFloating: return "FixedFloating";
        case JoystickMode::Float: return "Float";
        case JoystickMode::Dynamic: return "Dynamic";
    }
    // Reached only by a value outside the four named modes, which is then reported as Float.
    return "Float";
}

// Returns null in a scene that has no walker, so the section can stay registered for every scene.
nlohmann::json ControlsSection(eng::Engine& e) {
    auto walkers = e.FindObjectsOfType<ControlsWalker>();
    if (walkers.empty()) return nullptr;
    const ControlsWalker* w = walkers.front();
    // Movement is reported as a yes or no past half a unit, and turning below as a yes or no past
    // one degree, so small differences in distance or angle leave these two fields unchanged.
    nlohmann::json out = {{"walked", w->walked > 0.5f}};
    if (const Joystick_D* j = w->joystick.Get())
        out["joystick"] = {{"mode", ModeName(j->m_JoystickMode)},
                           {"horizontal", j->Horizontal},
                           {"vertical", j->Vertical},
                           {"down", j->isJoystickDown}};
    if (const auto* look = w->gameObject()->GetComponent<CameraLook_Old>()) {
        const float yaw = eng::EulerAngles(look->transform()->rotation()).y;
        out["look"] = {{"pitch", look->pitch}, {"turned", std::abs(yaw) > 1.f}, {"fingers", look->trackedFingers().size()}};
    }
    return out;
}

// The size is the full extent along each axis, not half of it: the floor is 12 x 0.1 x 12, and its
// centre at -0.05 puts its top at height 0.
void Box(eng::Engine& e, const char* name, const eng::Vec3& at, const eng::Vec3& size, const eng::Vec4& color) {
    auto* go = e.CreateObject(name);
    go->transform()->setPosition(at);
    go->transform()->setLocalScale(size);
    go->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), color);
}

}  // namespace

std::vector<std::string> ControlsContentErrors(const std::filesystem::path& assetsDir) {
    const eng::ui::CanvasFileLoad canvas = eng::ui::LoadCanvasFile(assetsDir, kControlsCanvasFile);
    // Starts from the loader's own errors; the elements are looked up only when a spec exists to
    // search.
    std::vector<std::string> errors = canvas.errors;
    if (canvas.spec)
        for (const char* path : kBoundElements)
            if (!canvas.spec->Find(path))
                errors.push_back(std::string("ui/") + kControlsCanvasFile + ".json: no element '" + path + "'");
    return errors;
}

void BuildControlsScene(eng::Engine& e) {
    e.CreateObject("Sky")->AddComponent<eng::Sky>();
    auto* sun = e.CreateObject("Sun");
    sun->transform()->setEulerAngles({50.f, -30.f, 0});
    sun->AddComponent<eng::Light>(eng::LightType::Directional);
    const eng::Vec4 floor{0.62f, 0.58f, 0.52f, 1.f}, wall{0.86f, 0.84f, 0.80f, 1.f};
    Box(e, "Floor", {0, -0.05f, 0}, {2 * kRoomHalf, 0.1f, 2 * kRoomHalf}, floor);
    Box(e, "WallNorth", {0, 1.5f, kRoomHalf}, {2 * kRoomHalf, 3.f, 0.2f}, wall);
    Box(e, "WallSouth", {0, 1.5f, -kRoomHalf}, {2 * kRoomHalf, 3.f, 0.2f}, wall);
    Box(e, "WallEast", {kRoomHalf, 1.5f, 0}, {0.2f, 3.f, 2 * kRoomHalf}, wall);
    Box(e, "WallWest", {-kRoomHalf, 1.5f, 0}, {0.2f, 3.f, 2 * kRoomHalf}, wall);
    Box(e, "Crate", {2.f, 0.5f, 3.f}, {1.f, 1.f, 1.f}, {0.55f, 0.38f, 0.22f, 1.f});

    auto* player = e.CreateObject("ControlsPlayer");
    player->transform()->setPosition({0, kEyeHeight, -3.f});
    // The camera is a child with no offset of its own, so the eye height is carried by the
    // player's position.
    auto* cam = e.CreateObject("ControlsCamera", player->transform());
    cam->setTag("MainCamera");
    cam->AddComponent<eng::Camera>();
    auto* look = player->AddComponent<CameraLook_Old>();
    look->m_CameraTransform = cam->transform();
    auto* walker = player->AddComponent<ControlsWalker>();
    // Has to follow setPosition: measured from the origin, the spawn point is already about 3.4
    // units away, and "walked" would be true before any step.
    walker->start = player->transform()->position();

    const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), kControlsCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    // From here on a missing spec or touch area ends the build early, leaving the walker's
    // joystick reference empty.
    if (!file.spec) return;
    const eng::ui::BuiltCanvas canvas = eng::ui::BuildCanvas(e, *file.spec);
    eng::GameObject* area = canvas.Find("TouchArea");
    if (!area) return;
    auto* joystick = area->AddComponent<Joystick_D>();
    joystick->touchArea = area->GetComponent<eng::ui::RectTransform>();
    joystick->touchAreaImage = area->GetComponent<eng::ui::Image>();
    joystick->handleBase = canvas.Get<eng::ui::RectTransform>("JoystickBase");
    joystick->handle = canvas.Get<eng::ui::RectTransform>("JoystickBase/Handle");
    // Assigned last, once the stick has its area, image, base and handle.
    walker->joystick = joystick;
}

void AddControlsSnapshotSection(eng::Engine& engine) {
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) snapshot->AddSection("controls", ControlsSection);
}

}  // namespace garmora
