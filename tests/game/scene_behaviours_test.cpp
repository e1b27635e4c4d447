// The small scene behaviours (timed activation, switches on activation, the scroll list's bands,
// the mesh-explosion effect and the blast, the queue's debug labels) and the "behaviours" field
// that canvases and the layout carry them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/physics/Rigidbody.h"
#include "engine/Setup.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshExplosion.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui_fixture.h"
#include "foundation/behaviours/ObjectActivator.h"
#include "foundation/behaviours/OffAfterTime.h"
#include "foundation/behaviours/SceneBehaviours.h"
#include "foundation/behaviours/TurnOnOffOnActivation.h"
#include "foundation/effects/ExplosionEffect.h"
#include "foundation/misc/NameDisplay.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "store_operation/checkout/CheckOutQueueController.h"
#include "store_operation/customers/CustomersManager.h"

namespace garmora {
namespace {

using eng::GameObject;

TEST(ObjectActivator, AnEmptyListEndsAtOnceAndOneObjectAfterOneRandomWait) {
    eng::Engine engine;
    auto* empty = engine.CreateObject("Empty")->AddComponent<ObjectActivator>();
    GameObject* shown = engine.CreateObject("Shown");
    // Switched off beforehand, so that finding it active after one step can only come from the
    // activator.
    shown->SetActive(false);
    auto* one = engine.CreateObject("One")->AddComponent<ObjectActivator>();
    one->objectsToActivate.emplace_back(shown);
    // One step is enough to run both routines up to their first wait: the empty list is finished,
    // while the other has shown its object and drawn its delay.
    engine.Step(0.01f);
    EXPECT_FALSE(empty->activating());
    EXPECT_TRUE(shown->activeSelf());
    ASSERT_TRUE(one->activating());
    // Read after the step, once the delay has been drawn; the times below are built from it
    // because it differs from run to run.
    const float wait = one->randomDelay;
    EXPECT_GE(wait, 1.f);
    EXPECT_LE(wait, 3.f);
    // Stops about 0.05 s short of the end, and the next 0.1 s crosses it, so frame rounding cannot
    // decide the result.
    engine.StepSeconds(wait - 0.05f, 0.01f);
    EXPECT_TRUE(one->activating()) << "the wait after the last object is part of the routine";
    engine.StepSeconds(0.1f, 0.01f);
    EXPECT_FALSE(one->activating());
}

TEST(OffAfterTime, ReactivatingStartsTheFullWaitAgain) {
    eng::Engine engine;
    GameObject* go = engine.CreateObject("Toast");
    go->AddComponent<OffAfterTime>(2.f);
    // By the later check 1.5 + 1.9 = 3.4 s have passed since the first activation. A timer that
    // survived the deactivation would have fired at 2 s and failed it.
    engine.StepSeconds(1.5f, 0.01f);
    go->SetActive(false);
    go->SetActive(true);
    engine.StepSeconds(1.9f, 0.01f);
    EXPECT_TRUE(go->activeSelf()) << "a full 2 s after the last activation";
    // Brings the time since the second activation to 2.1 s, just past the wait.
    engine.StepSeconds(0.2f, 0.01f);
    EXPECT_FALSE(go->activeSelf());
}

TEST(TurnOnOffOnActivation, SwitchesAtOnceOrAfterRealTimeAndNotWithoutATarget) {
    eng::Engine engine;
    // Deactivating with no target set does nothing (and nothing fails).
    TurnOnOffSettings unset;
    // object_ is left unset, so the deactivation below reaches the switch code with nothing to
    // switch.
    unset.useOnDisable = true;
    GameObject* lone = engine.CreateObject("Lone");
    lone->AddComponent<TurnOnOffOnActivation>(unset);
    engine.Step(0.01f);
    lone->SetActive(false);

    GameObject* target = engine.CreateObject("Target");
    // Starts off, so the first switch to on can be seen.
    target->SetActive(false);
    TurnOnOffSettings s;
    s.object_ = target;
    s.useOnDisable = true;
    s.onDisableState = false;
    s.useOnEnable = true;
    s.onEnableState = true;
    s.useDelay = true;
    // Counted in milliseconds, as the checks at 0.45 s and 0.55 s show.
    s.delayTime = 500;
    GameObject* own = engine.CreateObject("Own");
    // Made inactive before the component is added, so the first enable happens at the
    // SetActive(true) below and not during setup.
    own->SetActive(false);
    own->AddComponent<TurnOnOffOnActivation>(s);
    engine.Step(0.01f);
    // Game time runs at a tenth: the waits are real time all the same. Off then on at once: both
    // switches run, in the order their waits end, though the own object changed state meanwhile.
    eng::Time::setTimeScale(0.1f);
    // Queues three switches (on, off, on) that end in this order, so the target is left on.
    own->SetActive(true);
    own->SetActive(false);
    own->SetActive(true);
    engine.StepSeconds(0.45f, 0.01f);
    EXPECT_FALSE(target->activeSelf()) << "not before 500 ms";
    // Now 0.55 s of real time have passed but only 0.055 s of game time, so a wait on scaled time
    // would still be running.
    engine.StepSeconds(0.1f, 0.01f);
    EXPECT_TRUE(target->activeSelf());
    own->SetActive(false);
    engine.StepSeconds(0.45f, 0.01f);
    EXPECT_TRUE(target->activeSelf());
    engine.StepSeconds(0.1f, 0.01f);
    EXPECT_FALSE(target->activeSelf());
    // The scale is set through a static call and not on this engine, so it is put back for the
    // tests that follow.
    eng::Time::setTimeScale(1.f);
}

// A canvas with a scroll list of `images` rows, each as tall as the view, carrying the band
// controller.
std::string ScrollCanvas(int images) {
    std::string rows;
    // The comma goes before each row but the first, which keeps the list valid JSON for any count,
    // zero included. Children keep this order, so Row0 is child 0 of the content.
    for (int i = 0; i < images; ++i)
        rows += std::string(i ? "," : "") + R"({"kind": "image", "name": "Row)" + std::to_string(i) + R"(", "size": [200, 100]})";
    return R"({"kind": "canvas", "name": "List", "children": [
        {"kind": "scrollView", "name": "Scroll", "size": [200, 100],
         "layout": {"kind": "vertical", "fitContent": true},
         "behaviours": [{"kind": "ScrollVisibilityController"}],
         "children": [)" + rows + "]}]}";
}

// Adds nothing of its own; engine() comes from the base fixture, and the class gives the test its
// suite name.
class ScrollBands : public testing::UiWorld {};

TEST_F(ScrollBands, EachQuarterShowsItsFourImagesAndHidesThoseAfter) {
    // Has to come before the parse, which checks the behaviour kinds named in the canvas text.
    RegisterSceneBehaviours();
    // Each case gets a new canvas with its images on. At 0.25 the second band covers images 4 to
    // 7, those from 8 on are hidden, and 0 to 3 stay on from the start. With 6 images the same
    // band ends at image 5.
    const struct {
        int images;
        float y;
        std::string shown;  // one mark per image: 1 shown, 0 hidden
    } cases[] = {
        {12, 0.1f, "111100000000"},
        {12, 0.25f, "111111110000"},   // images before the band keep their state
        {12, 0.5f, "111111111111"},
        {12, 0.75f, "111111111111"},   // changes nothing
        {6, 0.3f, "111111"},           // a band cut at the last image
    };
    for (const auto& c : cases) {
        const auto file = eng::ui::ParseCanvasFile(ScrollCanvas(c.images), "ui/list.json");
        ASSERT_TRUE(file.ok()) << file.errors.front();
        const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(engine(), *file.spec);
        auto* scroll = built.Get<eng::ui::ScrollRect>("Scroll");
        // Lets the controller start before the list is moved.
        engine().Step(0.01f);
        // The marks are read without a further step, so the change of position has to reach the
        // controller within this call.
        scroll->setVerticalNormalizedPosition(c.y);
        std::string marks;
        for (int i = 0; i < c.images; ++i)
            marks += scroll->content->transform()->GetChild(i)->gameObject()->activeSelf() ? '1' : '0';
        EXPECT_EQ(marks, c.shown) << c.images << " images at " << c.y;
        // The old canvas is destroyed and given a frame to go, so the next case does not run
        // beside it.
        engine().Destroy(built.root());
        engine().Step(0.01f);
    }
}

// The wall's colour as the renderer is handed it: the alpha of each item drawn in it.
std::vector<float> DrawnInWallColour(eng::RenderSystem& rs) {
    // Collects one entry for each matching item in each view, so the counts in the test rely on
    // its single camera. Matching on red and green alone leaves the alpha free to change as the
    // pieces fade.
    std::vector<float> alphas;
    for (const auto& view : rs.BuildFrame().views)
        for (const auto& item : view.items)
            if (std::abs(item.color.x - 0.5f) < 1e-4f && std::abs(item.color.y - 0.4f) < 1e-4f) alphas.push_back(item.color.w);
    return alphas;
}

TEST(MeshExplosion, HidesTheObjectAndFlingsFadingPiecesThatAreGoneAfterTheirTime) {
    eng::Engine engine;
    eng::InstallHeadlessModules(engine);
    auto* rs = engine.GetModule<eng::RenderSystem>();
    GameObject* cam = engine.CreateObject("Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0.f, 1.5f, -8.f});
    cam->AddComponent<eng::Camera>();
    GameObject* wall = engine.CreateObject("Wall");
    wall->transform()->setPosition({0.f, 1.5f, 0.f});
    // Three units by three by 0.2: the size from which the nine pieces checked below follow.
    wall->transform()->setLocalScale({3.f, 3.f, 0.2f});
    wall->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), eng::Vec4{0.5f, 0.4f, 0.3f, 1.f});
    engine.Step(0.01f);
    // Shows first that the colour search finds the intact wall; without this, the empty result at
    // the end would prove little.
    EXPECT_EQ(DrawnInWallColour(*rs).size(), 1u);
    eng::MeshExplosion::Settings s;
    s.seconds = 1.f;
    GameObject* burst = eng::MeshExplosion::Explode(*wall, s);
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_EQ(eng::MeshExplosion::Explode(*wall, s), nullptr) << "a hidden object has nothing to break";
    auto* effect = burst->GetComponent<eng::MeshExplosion>();
    // Three pieces across and three up, one unit each, with a single layer through the 0.2
    // thickness: 3 x 3 x 1 = 9.
    ASSERT_EQ(effect->pieces().size(), 9u);
    const eng::Transform* piece = effect->pieces().front().renderer->transform();
    EXPECT_NEAR(piece->localScale().x, 1.f, 1e-5f);
    EXPECT_NEAR(piece->localScale().z, 0.2f, 1e-5f) << "the thin side stays whole";
    // Held by value, because the transform it comes from moves during the steps.
    const eng::Vec3 before = piece->position();
    engine.StepSeconds(0.5f, 0.01f);
    EXPECT_GT(std::abs(piece->position().z - before.z), 0.3f) << "flung out across the wall";
    // Half of the one-second life has passed, so a steady fade from 1 leaves an alpha of 0.5; the
    // tolerance takes in a few frames of 0.01 s.
    EXPECT_NEAR(effect->pieces().front().renderer->effectiveColor().w, 0.5f, 0.03f);
    const std::vector<float> drawn = DrawnInWallColour(*rs);
    EXPECT_EQ(drawn.size(), 9u) << "the pieces are drawn, the wall is not";
    for (float alpha : drawn) EXPECT_NEAR(alpha, 0.5f, 0.03f);
    // A Ref can be asked whether its object still exists. The plain pointers burst, effect and
    // piece must not be used once the next steps have run past the effect's life.
    eng::Ref<GameObject> gone(burst);
    engine.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(DrawnInWallColour(*rs).empty());
}

TEST(ExplosionEffect, PushesTheBodiesInRangeAwayAndUpAndSkipsTheDestroyed) {
    eng::Engine engine;
    GameObject* blast = engine.CreateObject("Blast");
    // Kept inactive while the bodies are set up, because activating it is what sets off the blast.
    blast->SetActive(false);
    // Bodies are made as children of the blast, where GetRBsInChildren looks for them, and are
    // placed around it at the origin.
    auto body = [&](const char* name, eng::Vec3 at) {
        GameObject* go = engine.CreateObject(name, blast->transform());
        go->transform()->setPosition(at);
        return go->AddComponent<eng::Rigidbody>();
    };
    eng::Rigidbody* near = body("Near", {2.f, 0.f, 0.f});
    eng::Rigidbody* far = body("Far", {6.f, 0.f, 0.f});
    eng::Rigidbody* doomed = body("Doomed", {1.f, 0.f, 0.f});
    auto* effect = blast->AddComponent<ExplosionEffect>();
    effect->GetRBsInChildren();
    ASSERT_EQ(effect->affectedRigidbodies.size(), 3u);
    // Destroyed after the list was filled, so the blast meets an entry whose body is gone and has
    // to pass over it.
    engine.Destroy(doomed->gameObject());
    engine.Step(0.01f);
    // The push happens inside this call. No step follows, so the velocities below hold the blast
    // alone, without gravity or damping.
    blast->SetActive(true);
    EXPECT_GT(near->velocity().x, 0.f);
    EXPECT_GT(near->velocity().y, 0.f) << "the upwards modifier lifts it";
    // 10 at the centre falling off to 0 at 5 m: 6 at 2 m, along (2, 1.75, 0) normalised.
    EXPECT_NEAR(glm::length(near->velocity()), 6.f, 1e-3f);
    EXPECT_EQ(far->velocity(), eng::Vec3{0.f}) << "beyond the radius";
}

TEST(NameDisplay, TheQueueShowsItsSlotLabelsOnlyUnderTheCustomersDebugFlag) {
    // Each value gets a new engine, since the flag takes effect when the queue and its labels
    // start.
    for (bool debug : {false, true}) {
        eng::Engine engine;
        CustomersManager::isDebugActive = debug;
        // The labels come after the queue, so their start runs after the queue's.
        auto* queue = engine.CreateObject("Queue")->AddComponent<CheckOutQueueController>();
        for (const char* name : {"QueueSlot_0", "QueueSlot_1"}) {
            GameObject* label = engine.CreateObject(std::string(name) + "Label");
            auto* display = label->AddComponent<NameDisplay>();
            display->nameString = name;
            display->nameTextMesh = label->AddComponent<eng::TextMesh>();
            // The queue has to know its labels before the step that starts it.
            queue->AllQueuePosNameDisplays.push_back(display);
        }
        engine.Step(0.01f);
        for (NameDisplay* d : queue->AllQueuePosNameDisplays) {
            EXPECT_EQ(d->gameObject()->activeSelf(), debug);
            // With the flag off the text stays empty as well: the label was switched off before it
            // wrote its name.
            EXPECT_EQ(d->nameTextMesh->text, debug ? d->nameString : "");
        }
    }
    // The flag is static and would otherwise stay true for later tests.
    CustomersManager::isDebugActive = false;
}

// ---- the "behaviours" field

TEST(BehavioursField, ACanvasElementCarriesItsBehaviourAndABadOneIsAContentError) {
    RegisterSceneBehaviours();
    const auto good = eng::ui::ParseCanvasFile(R"({"kind": "canvas", "name": "C", "children": [
        {"kind": "text", "name": "Toast", "text": "Saved",
         "behaviours": [{"kind": "OffAfterTime", "offTime": 2}]}]})", "ui/toast.json");
    ASSERT_TRUE(good.ok()) << good.errors.front();
    eng::Engine engine;
    const eng::ui::BuiltCanvas built = eng::ui::BuildCanvas(engine, *good.spec);
    GameObject* toast = built.Find("Toast");
    ASSERT_NE(toast->GetComponent<OffAfterTime>(), nullptr);
    // Just past the offTime of 2, which shows that the number in the text reached the component.
    engine.StepSeconds(2.1f, 0.01f);
    EXPECT_FALSE(toast->activeSelf());

    // Each message names the file, then the path to the offending value, then the problem. A fault
    // in a field ends the path with that field, while an unknown field or a wrong type of entry is
    // reported at the entry itself.
    const struct {
        const char* behaviour;
        const char* error;
    } cases[] = {
        {R"({"kind": "OffAfterTime", "offTime": "soon"})", "ui/bad.json: children[0].behaviours[0].offTime: expected a number"},
        {R"({"kind": "OffAfterTime"})", "ui/bad.json: children[0].behaviours[0].offTime: missing"},
        {R"({"kind": "OffAfterTime", "offTime": 2, "onTime": 1})", "ui/bad.json: children[0].behaviours[0]: unknown field \"onTime\""},
        {R"({"kind": "TurnOnOffOnActivation", "delayTime": -5})", "ui/bad.json: children[0].behaviours[0].delayTime: cannot be negative"},
        {R"({"kind": "FadeAway"})", "ui/bad.json: children[0].behaviours[0].kind: unknown behaviour \"FadeAway\""},
        {R"("OffAfterTime")", "ui/bad.json: children[0].behaviours[0]: expected a behaviour"},
    };
    for (const auto& c : cases) {
        // The fragment is spliced in as the sole behaviour of the sole child, which is why the
        // expected paths begin with children[0].behaviours[0].
        const auto bad = eng::ui::ParseCanvasFile(std::string(R"({"kind": "canvas", "name": "C", "children": [
            {"kind": "rect", "name": "Toast", "behaviours": [)") + c.behaviour + "]}]}", "ui/bad.json");
        // Exactly one error: a bad entry must not bring further messages in its wake.
        ASSERT_EQ(bad.errors.size(), 1u) << c.behaviour;
        // Finding the text at position 0 is a test of the prefix, so a message may go on after the
        // expected part.
        EXPECT_EQ(bad.errors[0].rfind(c.error, 0), 0u) << bad.errors[0];
    }
}

TEST(BehavioursField, ALayoutObjectCarriesBehavioursCheckedWithTheLayout) {
    RegisterSceneBehaviours();
    // Works on the real store layout and changes one object in memory, so an error can be put down
    // to that change.
    const auto text = eng::ReadTextFile(eng::AssetsDir() / kStoreLayoutFile);
    ASSERT_TRUE(text);
    eng::json::Json doc = eng::json::Json::parse(*text);
    doc["objects"][0]["behaviours"] = eng::json::Json::parse(R"([{"kind": "UVScroller_C", "MainoffsetX": 0.1}])");
    const StoreLayoutLoad good = ParseStoreLayout(doc.dump(), kStoreLayoutFile);
    ASSERT_TRUE(good.ok()) << good.errors.front();
    ASSERT_EQ(good.layout.objects[0].behaviours.size(), 1u);
    EXPECT_EQ(good.layout.objects[0].behaviours[0].kind, "UVScroller_C");

    // Replaces the valid list set above, so the bad entry is again the only behaviour on the
    // object.
    doc["objects"][0]["behaviours"] = eng::json::Json::parse(R"([{"kind": "UVScroller_C", "UseCustomTex": 1}])");
    const StoreLayoutLoad bad = ParseStoreLayout(doc.dump(), kStoreLayoutFile);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0], "layout/store.json: objects[0].behaviours[0].UseCustomTex: expected true or false");
}

}  // namespace
}  // namespace garmora
