// What the render system hands to the renderer: per-layer culling distances, the view volume,
// layer masks, quality levels, the follow camera and highlights. No GL here.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/Setup.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Highlight.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderSystem.h"
#include "support/TempDir.h"

namespace {

using eng::Vec3;

// Gives a test a fresh headless engine with one main camera at its starting pose and a far plane
// at 100, the figure the culling tests count on. Tests place objects, then read what would be
// drawn from DrawnIds or BuildFrame.
class RenderSceneTest : public ::testing::Test {
protected:
    RenderSceneTest() : engine_(Options()) {
        eng::InstallHeadlessModules(engine_);
        rs_ = engine_.GetModule<eng::RenderSystem>();
        auto* cam = engine_.CreateObject("Camera");
        cam->setTag("MainCamera");
        camera_ = cam->AddComponent<eng::Camera>();
        camera_->farClipPlane = 100.f;
    }
    // Runs while engine_ is being built, from the constructor's initialiser list, so it may touch
    // only members declared before engine_.
    eng::EngineOptions Options() {
        eng::EngineOptions o;
        o.dataDir = dir_.path();
        return o;
    }
    // A unit box straight ahead at distance z, on a layer.
    eng::GameObject* BoxAt(float z, int layer, const std::string& name) {
        auto* go = engine_.CreateObject(name);
        go->setLayer(layer);
        go->transform()->setPosition({0, 0, z});
        go->AddComponent<eng::MeshRenderer>();
        return go;
    }
    // Steps the engine one frame before building the draw list, so a call also moves time on. The
    // result is a set because one object can give several draw items.
    std::set<std::uint64_t> DrawnIds() {
        engine_.Step(1 / 60.f);
        std::set<std::uint64_t> ids;
        for (const auto& v : rs_->BuildFrame().views)
            for (const auto& d : v.items) ids.insert(d.objectId);
        return ids;
    }

    // Must stay above engine_: members are built in this order, and Options reads dir_ to build
    // the engine. On the way out the engine goes first, while dir_ is still alive.
    testsupport::TempDir dir_;
    eng::Engine engine_;
    eng::RenderSystem* rs_ = nullptr;
    eng::Camera* camera_ = nullptr;
};

TEST_F(RenderSceneTest, LayerCullDistanceHidesFarObjectsOfThatLayerOnly) {
    const int kProps = 9;
    auto* nearProp = BoxAt(10, kProps, "NearProp");
    auto* farProp = BoxAt(40, kProps, "FarProp");
    auto* farWall = BoxAt(40, 0, "FarWall");
    auto* beyondFar = BoxAt(150, 0, "BeyondFarClip");
    std::array<float, eng::kLayerCount> d{};
    d[kProps] = 25.f;
    camera_->setLayerCullDistances(d);

    const auto drawn = DrawnIds();
    EXPECT_TRUE(drawn.count(nearProp->id()));
    EXPECT_FALSE(drawn.count(farProp->id()));
    EXPECT_TRUE(drawn.count(farWall->id())) << "a layer with distance 0 keeps the far clip plane";
    EXPECT_FALSE(drawn.count(beyondFar->id()));
    // farProp at 40 is past its layer's 25, and beyondFar at 150 is past the far plane at 100;
    // both land in this one counter.
    EXPECT_EQ(rs_->lastStats().culledByDistance, 2);

    // Distances are measured to the nearest point of the object: a long box reaching back into
    // range is drawn.
    farProp->transform()->setLocalScale({1, 1, 31});
    // Scaled to 31, the box reaches 15.5 either way from 40, so its near face is at 24.5, just
    // inside 25.
    EXPECT_TRUE(DrawnIds().count(farProp->id()));

    // Switching culling off (all zeros) draws the layer out to the far plane again.
    farProp->transform()->setLocalScale({1, 1, 1});
    camera_->setLayerCullDistances({});
    EXPECT_TRUE(DrawnIds().count(farProp->id()));
}

TEST_F(RenderSceneTest, BadCullDistancesAndLayersAreSafe) {
    std::array<float, eng::kLayerCount> d{};
    d[0] = -5.f;
    d[1] = std::numeric_limits<float>::quiet_NaN();
    d[2] = 500.f;  // beyond the far plane: the far plane still bounds it
    camera_->setLayerCullDistances(d);
    // Negative and NaN entries count as no limit, and 500 is cut to the far plane. Asking for
    // layer -1 or 32 must give the far plane too.
    EXPECT_FLOAT_EQ(camera_->CullDistanceOf(0), 100.f);
    EXPECT_FLOAT_EQ(camera_->CullDistanceOf(1), 100.f);
    EXPECT_FLOAT_EQ(camera_->CullDistanceOf(2), 100.f);
    EXPECT_FLOAT_EQ(camera_->CullDistanceOf(-1), 100.f);
    EXPECT_FLOAT_EQ(camera_->CullDistanceOf(32), 100.f);
    auto* odd = BoxAt(5, 40, "OutOfRangeLayer");
    EXPECT_FALSE(DrawnIds().count(odd->id()));
}

TEST_F(RenderSceneTest, OutsideTheViewMaskedOrDisabledIsNotDrawn) {
    auto* behind = BoxAt(-10, 0, "Behind");
    auto* masked = BoxAt(10, 3, "MaskedLayer");
    auto* off = BoxAt(12, 0, "RendererOff");
    auto* inactive = BoxAt(14, 0, "Inactive");
    auto* seen = BoxAt(16, 0, "Seen");
    camera_->cullingMask = ~(1u << 3);
    off->GetComponent<eng::MeshRenderer>()->setEnabled(false);
    inactive->SetActive(false);
    const auto drawn = DrawnIds();
    EXPECT_EQ(drawn, (std::set<std::uint64_t>{seen->id()}));
    // Just the box behind the camera counts here. The disabled renderer and the inactive object
    // show up in neither this counter nor the mask one.
    EXPECT_EQ(rs_->lastStats().culledByFrustum, 1);
    EXPECT_EQ(rs_->lastStats().culledByMask, 1);
    (void)behind;
    (void)masked;
}

// The render system keeps each renderer's world matrix while nothing moves: whatever moves it
// (itself, a parent, a new parent, a new mesh) must show in the next frame.
TEST_F(RenderSceneTest, APoseKeptBetweenFramesFollowsEveryWayAnObjectMoves) {
    // One way to put a visible box behind the camera. The box starts at local z 10 under a holder
    // at the origin; the lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* name;
        void (*move)(eng::Engine&, eng::GameObject* holder, eng::GameObject* box);
    };
    const Case cases[] = {
        {"itself", [](eng::Engine&, eng::GameObject*, eng::GameObject* box) {
             box->transform()->setLocalPosition({0, 0, -5});
         }},
        {"its parent", [](eng::Engine&, eng::GameObject* holder, eng::GameObject*) {
             // World z becomes -15 + 10 = -5 though the box's own transform is untouched.
             holder->transform()->setPosition({0, 0, -15});
         }},
        {"its parent turning", [](eng::Engine&, eng::GameObject* holder, eng::GameObject*) {
             holder->transform()->setEulerAngles({0, 180, 0});
         }},
        {"a new parent behind", [](eng::Engine& e, eng::GameObject*, eng::GameObject* box) {
             auto* behind = e.CreateObject("Behind");
             behind->transform()->setPosition({0, 0, -20});
             // false keeps the local position, so the box lands at -20 + 10 = -10; keeping the
             // world position instead would leave it in view at 10.
             box->transform()->SetParent(behind->transform(), false);
         }},
        {"a mesh placed behind", [](eng::Engine&, eng::GameObject*, eng::GameObject* box) {
             eng::MeshPart part;
             // The transform stays at 10 and only the mesh moves, by -15, so the kept bounds have
             // to follow the mesh as well.
             part.position = {0, 0, -15};
             box->GetComponent<eng::MeshRenderer>()->setMesh(eng::Mesh::Composite("Behind", {part}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* holder = engine_.CreateObject("Holder");
        auto* box = engine_.CreateObject("Box", holder->transform());
        box->transform()->setLocalPosition({0, 0, 10});
        box->AddComponent<eng::MeshRenderer>();
        EXPECT_TRUE(DrawnIds().count(box->id()));
        EXPECT_TRUE(DrawnIds().count(box->id())) << "a second frame, from the kept pose";
        c.move(engine_, holder, box);
        EXPECT_FALSE(DrawnIds().count(box->id())) << "behind the camera now";
        EXPECT_LT(box->GetComponent<eng::MeshRenderer>()->worldBounds().max.z, 0.f);
        engine_.Destroy(box);
        engine_.Destroy(holder);
    }
}

TEST_F(RenderSceneTest, CompositeMeshesKeepPartColoursAndTakeTheObjectOverride) {
    auto* rack = engine_.CreateObject("Rack");
    rack->transform()->setPosition({0, 0, 5});
    eng::MeshPart frame;
    eng::MeshPart shelf;
    shelf.position = {0, 0.5f, 0};
    shelf.color = eng::Vec4{0, 0, 1, 1};
    auto* r = rack->AddComponent<eng::MeshRenderer>(eng::Mesh::Composite("Rack", {frame, shelf}), eng::Vec4{1, 1, 1, 1});
    r->setColorOverride({1, 0, 0, 1});
    engine_.Step(1 / 60.f);
    const auto frameData = rs_->BuildFrame();
    ASSERT_EQ(frameData.views.size(), 1u);
    const auto& items = frameData.views[0].items;
    ASSERT_EQ(items.size(), 2u);
    // The frame part has no colour of its own and takes the override; the shelf's own blue wins
    // over it. Items come in the order the parts were given.
    EXPECT_EQ(items[0].color, (eng::Vec4{1, 0, 0, 1}));
    EXPECT_EQ(items[1].color, (eng::Vec4{0, 0, 1, 1}));
    // Column 3 of the matrix is the translation: rack height 0 plus the shelf's 0.5.
    EXPECT_NEAR(items[1].model[3].y, 0.5f, 1e-5f);

    // A shared material changes every renderer that uses it; material() detaches one.
    auto shared = std::make_shared<eng::Material>();
    auto* other = BoxAt(6, 0, "Other");
    auto* o = other->GetComponent<eng::MeshRenderer>();
    // The override has to go first, or r would stay red whatever the material says.
    r->clearColorOverride();
    r->setSharedMaterial(shared);
    o->setSharedMaterial(shared);
    shared->color = {0, 1, 0, 1};
    EXPECT_EQ(r->effectiveColor(), o->effectiveColor());
    o->material().color = {1, 1, 0, 1};
    EXPECT_EQ(shared->color, (eng::Vec4{0, 1, 0, 1}));
    EXPECT_EQ(o->effectiveColor(), (eng::Vec4{1, 1, 0, 1}));
}

TEST_F(RenderSceneTest, QualityLevelLimitsPointLightsAndParticles) {
    for (int i = 0; i < 6; ++i) {
        auto* l = engine_.CreateObject("Lamp");
        // Six lamps in a row at z 2 to 7, so the lamps that survive a limit can be told apart by
        // z.
        l->transform()->setPosition({0, 3, 2.f + static_cast<float>(i)});
        l->AddComponent<eng::Light>(eng::LightType::Point);
    }
    engine_.CreateObject("Sun")->AddComponent<eng::Light>(eng::LightType::Directional);
    auto* confetti = engine_.CreateObject("Confetti");
    confetti->transform()->setPosition({0, 0, 5});
    auto* p = confetti->AddComponent<eng::Particles>();
    engine_.Step(1 / 60.f);
    p->Emit(500);
    auto counts = [&] {
        const auto f = rs_->BuildFrame();
        int points = 0, quads = 0;
        for (const auto& l : f.views[0].lights) points += l.type == eng::LightType::Point;
        for (const auto& d : f.views[0].items) quads += d.shape == eng::PrimitiveShape::Quad;
        return std::pair{points, quads};
    };
    for (int level = 0; level < 3; ++level) {
        rs_->SetQualityLevel(level);
        const auto [points, quads] = counts();
        const auto& q = rs_->qualityLevels()[static_cast<std::size_t>(level)];
        EXPECT_EQ(points, std::min(6, q.maxPointLights)) << q.name;
        EXPECT_EQ(quads, std::min(500, q.maxParticles)) << q.name;
    }
    rs_->SetQualityLevel(7);
    EXPECT_EQ(rs_->qualityLevel(), 2);

    // The nearest lamps are the ones kept; a lamp switched off is gone.
    rs_->SetQualityLevel(0);
    auto f = rs_->BuildFrame();
    const eng::LightItem* kept = nullptr;
    for (const auto& l : f.views[0].lights)
        if (l.type == eng::LightType::Point) kept = &l;
    ASSERT_TRUE(kept);
    EXPECT_FLOAT_EQ(kept->position.z, 2.f);
    // All six lamps share this name; the check below needs Find to return the one at z 2, which
    // leaves z 3 as the nearest.
    engine_.Find("Lamp")->GetComponent<eng::Light>()->SetOn(false);
    // Replacing f drops the lights that kept points into, so kept must not be read from here on.
    // No Step runs in between: a lamp switched off is gone from the next frame built.
    f = rs_->BuildFrame();
    for (const auto& l : f.views[0].lights)
        if (l.type == eng::LightType::Point) {
            EXPECT_FLOAT_EQ(l.position.z, 3.f);
        }
}

TEST_F(RenderSceneTest, ParticlesFallAndExpire) {
    auto* go = engine_.CreateObject("Confetti");
    auto* p = go->AddComponent<eng::Particles>();
    p->lifetime = 1.f;
    engine_.Step(1 / 60.f);
    p->Play();
    ASSERT_EQ(static_cast<int>(p->particles().size()), p->burstCount);
    // 0.7 s is inside the 1 s lifetime but long enough for the particles to be moving down; the
    // later 1.0 s brings them to 1.7, past the end.
    engine_.StepSeconds(0.7f);
    int falling = 0;
    for (const auto& pt : p->particles()) falling += pt.velocity.y < 0;
    EXPECT_EQ(falling, static_cast<int>(p->particles().size()));
    engine_.StepSeconds(1.0f);
    EXPECT_TRUE(p->particles().empty());
    p->maxParticles = 10;
    p->Emit(50);
    EXPECT_EQ(p->particles().size(), 10u);
}

TEST_F(RenderSceneTest, MainCameraFollowsTheLiveFollowCameraWithDamping) {
    auto* target = engine_.CreateObject("CamRoot");
    target->transform()->setPosition({4, 2, 0});
    auto* vcam = engine_.CreateObject("FollowCam")->AddComponent<eng::FollowCamera>();
    vcam->setFollow(target->transform());
    vcam->lens.farClipPlane = 42.f;
    vcam->lens.fieldOfView = 50.f;
    engine_.Step(1 / 60.f);
    EXPECT_NEAR(glm::length(camera_->transform()->position() - Vec3{4, 2, 0}), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(camera_->farClipPlane, 42.f);
    EXPECT_FLOAT_EQ(camera_->fieldOfView, 50.f);

    vcam->positionDamping = 0.5f;
    target->transform()->setPosition({4, 2, 10});
    engine_.Step(1 / 60.f);
    // The target jumped 10 away; with damping, one frame covers more than 0 but less than a tenth
    // of that. Five seconds is ten times the damping value, enough to close the gap to 0.05.
    const float z1 = camera_->transform()->position().z;
    EXPECT_GT(z1, 0.f);
    EXPECT_LT(z1, 1.f);
    engine_.StepSeconds(5.f);
    EXPECT_NEAR(camera_->transform()->position().z, 10.f, 0.05f);

    // The follow target destroyed: the camera stays where it is.
    engine_.Destroy(target);
    // The camera must cope with the target being gone instead of following a destroyed transform.
    engine_.StepSeconds(0.2f);
    EXPECT_NEAR(camera_->transform()->position().z, 10.f, 0.05f);
}

TEST_F(RenderSceneTest, HighlightMarksEveryPrimitiveOfItsObjectAndChildren) {
    auto* shelf = BoxAt(5, 0, "Shelf");
    auto* item = BoxAt(5, 0, "Item");
    item->transform()->SetParent(shelf->transform());
    auto* loose = BoxAt(6, 0, "Loose");
    auto* h = shelf->AddComponent<eng::Highlight>();
    engine_.Step(1 / 60.f);
    auto marked = [&] {
        std::set<std::uint64_t> ids;
        const eng::RenderFrame f = rs_->BuildFrame();
        // A negative highlight means the draw item is not marked. Only the shelf has the
        // component, so the item is marked through its parent.
        for (const auto& d : f.views[0].items)
            if (d.highlight >= 0) ids.insert(d.objectId);
        return ids;
    };
    EXPECT_EQ(marked(), (std::set<std::uint64_t>{shelf->id(), item->id()}));
    h->SetOn(false);
    EXPECT_TRUE(marked().empty());
    (void)loose;
}

TEST_F(RenderSceneTest, ScreenPointRayGoesThroughTheViewCentre) {
    camera_->transform()->setPosition({1, 2, 3});
    camera_->transform()->setEulerAngles({0, 90, 0});  // looking along +X
    const eng::CameraRay r = camera_->ScreenPointToRay(rs_->viewportSize() * 0.5f);
    EXPECT_NEAR(r.direction.x, 1.f, 1e-4f);
    EXPECT_NEAR(glm::length(r.origin - Vec3{1, 2, 3}), camera_->nearClipPlane, 1e-3f);
    const Vec3 s = camera_->WorldToScreenPoint({11, 2, 3});
    EXPECT_NEAR(s.x, 640.f, 0.5f);
    EXPECT_NEAR(s.y, 360.f, 0.5f);
    // z is the depth along the view: 11 - 1 = 10.
    EXPECT_NEAR(s.z, 10.f, 1e-3f);
    // The camera's right is to the right on screen, up is up.
    EXPECT_GT(camera_->WorldToScreenPoint(Vec3{11, 2, 3} + camera_->transform()->right()).x, 640.f);
    EXPECT_GT(camera_->WorldToScreenPoint({11, 3, 3}).y, 360.f);
}

// Counts finished taps. Being a Component lets it sit on the same object as the collider, and
// MouseHandler is where the tap callback comes from.
class TapRecorder : public eng::Component, public eng::MouseHandler {
public:
    void OnMouseUpAsButton(const eng::MouseEvent&) override { ++taps; }
    int taps = 0;
};

TEST_F(RenderSceneTest, AWorldTapHitsTheColliderUnderThePointThroughTheMainCamera) {
    auto* box = BoxAt(5, 0, "Box");
    box->AddComponent<eng::BoxCollider>();
    auto* rec = box->AddComponent<TapRecorder>();
    auto* input = engine_.GetModule<eng::InputSystem>();
    engine_.Step(1 / 60.f);
    // Press and release go into separate frames, each followed by a Step, so the input system
    // handles them one after the other.
    auto tapAt = [&](eng::Vec2 p) {
        input->InjectDown(0, p);
        engine_.Step(1 / 60.f);
        input->InjectUp(0, p);
        engine_.Step(1 / 60.f);
    };
    tapAt({640, 360});
    EXPECT_EQ(rec->taps, 1);
    tapAt({100, 360});  // beside the box
    EXPECT_EQ(rec->taps, 1);
    // The camera still looks along +Z, now from x -10, so the screen centre points past the box,
    // which is 10 to the side.
    camera_->transform()->setPosition({-10, 0, 5});  // the box is now off to the camera's right
    tapAt({640, 360});
    EXPECT_EQ(rec->taps, 1);
}

}  // namespace
