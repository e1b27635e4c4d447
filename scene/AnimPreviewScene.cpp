/*
 * Sets up a small stage with light, an orbiting camera and one customer, then ties canvas buttons
 * to the AnimPreview component on the director object. That object also carries the character
 * table, because AnimPreview gets a callback that builds another customer long after the builder's
 * locals are gone. The callback is set before SetGender can first be called, and the first
 * customer is in place before the buttons are wired. Content errors are logged and the build goes
 * on with what was loaded; only a missing canvas ends it early, leaving the stage without label or
 * buttons.
 */
#include "scene/AnimPreviewScene.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/script/Snapshot.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "store_operation/characters/CharacterFactory.h"
#include "store_operation/customers/CustomerController.h"
#include "store_operation/preview/AnimPreview.h"
#include "store_operation/preview/CusAnimChanger.h"
#include "store_operation/preview/PreviewSettings.h"

namespace garmora {
namespace {

// Keeps the rigs and templates the stage builds its customer from.
class PreviewTemplates : public eng::Component {
public:
    CharacterTable table;
};

// Returns null when the character can't be built or has no CustomerController; in the second case
// the object is destroyed again, so nothing unposable stays on the stage. The result is not stored
// here: the caller puts it in AnimPreview's changer or returns it.
CusAnimChanger* PutCustomer(eng::Engine& e, const CharacterTable& table, const CharacterTemplate& tpl,
                            const PreviewSettings& s) {
    eng::GameObject* c = BuildCharacter(e, table, tpl, s.customerPosition, s.customerYaw, "PreviewCustomer");
    auto* customer = c ? c->GetComponent<CustomerController>() : nullptr;
    if (!customer) {
        GM_ERROR("preview: ", tpl.name, " is no customer to pose");
        if (c) e.Destroy(c);
        return nullptr;
    }
    // The changer is added on top of the finished character and gets its props and bag rotations
    // copied from the controller, so a further prop it should handle has to be copied here too.
    auto* changer = c->AddComponent<CusAnimChanger>();
    changer->gender = tpl.gender;
    changer->npcAnimator = c->GetComponent<eng::anim::Animator>();
    changer->shoppingBag = customer->ShoppingBag;
    changer->mobile = customer->MobilePhone;
    changer->paymentObj = customer->PaymentObj;
    changer->shoppingbag_Idle_Rot = customer->Shoppingbag_Idle_Rot;
    changer->shoppingbag_Walk_Rot = customer->Shoppingbag_Walk_Rot;
    changer->shoppingbag_Pick_Rot = customer->Shoppingbag_Pick_Rot;
    return changer;
}

// The first customer template of a gender: the preview's own when it is of that gender.
const CharacterTemplate* TemplateOf(const CharacterTable& table, const std::string& preferred, Gender g) {
    // A preferred template of the other gender is passed over: asked for Male with a Female one
    // preferred, the loop picks the first Male customer of the table. The kind of the preferred
    // template is not looked at here; PutCustomer turns away one that yields no
    // CustomerController.
    if (const CharacterTemplate* t = table.Find(preferred); t && t->gender == g) return t;
    for (const CharacterTemplate* t : table.OfKind(CharacterKind::Customer))
        if (t->gender == g) return t;
    return nullptr;
}

// Gives null when the scene has no AnimPreview. The index is zero-based inside and counted from 1
// in the output, so index() 0 is written as 1 beside the name of operation 0.
nlohmann::json PreviewSection(eng::Engine& e) {
    auto previews = e.FindObjectsOfType<AnimPreview>();
    if (previews.empty()) return nullptr;
    const AnimPreview* p = previews.front();
    const auto& ops = CusAnimChanger::Operations();
    return {{"operation", ops[static_cast<std::size_t>(p->index())].name},
            {"index", p->index() + 1},
            {"count", ops.size()},
            {"gender", p->gender() == Gender::Male ? "Male" : "Female"},
            {"props", p->PropsShown()},
            {"playingAll", p->playingAll()},
            {"label", p->LabelText()}};
}

}  // namespace

void BuildAnimPreviewScene(eng::Engine& e) {
    PreviewSettingsLoad load = LoadPreviewSettings(eng::AssetsDir());
    for (const std::string& error : load.errors) GM_ERROR(error);
    const PreviewSettings& s = load.settings;

    e.CreateObject("Sky")->AddComponent<eng::Sky>();
    auto* sun = e.CreateObject("Sun");
    sun->transform()->setEulerAngles({s.sun.x, s.sun.y, 0});
    sun->AddComponent<eng::Light>(eng::LightType::Directional);
    auto* stage = e.CreateObject("Stage");
    stage->transform()->setPosition(s.stagePosition);
    stage->transform()->setLocalScale(s.stageSize);
    stage->AddComponent<eng::MeshRenderer>(eng::Mesh::Box(), s.stageColor);

    auto* cam = e.CreateObject("PreviewCamera");
    cam->setTag("MainCamera");
    cam->AddComponent<eng::Camera>()->fieldOfView = s.fieldOfView;
    auto* orbit = cam->AddComponent<PreviewOrbit>();
    orbit->target = s.customerPosition + eng::Vec3{0, 1.f, 0};
    // The target sits 1 above the customer's position, so the same 1 comes off here and
    // cameraHeight still counts from that position: 1.6 becomes 0.6 over the target.
    orbit->height = s.cameraHeight - 1.f;
    orbit->distance = s.cameraDistance;
    orbit->yaw = s.cameraYaw;
    orbit->shift = s.cameraShift;
    orbit->Place();

    auto* director = e.CreateObject("AnimPreview");
    auto* preview = director->AddComponent<AnimPreview>();
    preview->playAllSeconds = s.playAllSeconds;
    auto* templates = director->AddComponent<PreviewTemplates>();
    CharacterTableLoad people = LoadCharacterContent(eng::AssetsDir());
    for (const std::string& error : people.errors) GM_ERROR(error);
    templates->table = std::move(people.table);
    const std::string preferred = s.templateName;
    // The settings are captured by copy since load dies with this function, while the engine is
    // held by reference and must outlive the callback. With no template of the gender it returns
    // null before touching the old customer, which then stays on the stage.
    preview->makeCustomer = [&e, templates, preferred, s, preview](Gender g) -> CusAnimChanger* {
        const CharacterTemplate* tpl = TemplateOf(templates->table, preferred, g);
        if (!tpl) return nullptr;
        if (CusAnimChanger* old = preview->changer.Get()) e.Destroy(old->gameObject());
        return PutCustomer(e, templates->table, *tpl, s);
    };
    if (const CharacterTemplate* tpl = templates->table.Find(s.templateName)) {
        preview->changer = PutCustomer(e, templates->table, *tpl, s);
        if (CusAnimChanger* c = preview->changer.Get()) {
            // The gender the stage starts with is its template's.
            if (c->gender == Gender::Male) preview->SetGender(Gender::Male);
        }
    } else {
        GM_ERROR("preview: no customer template ", s.templateName);
    }

    const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), kAnimPreviewCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    if (!file.spec) return;
    const eng::ui::BuiltCanvas canvas = eng::ui::BuildCanvas(e, *file.spec);
    preview->label = canvas.Get<eng::ui::Text>("Label");
    const auto& ops = CusAnimChanger::Operations();
    // Buttons are found by operation name, so the canvas elements must bear the same names as
    // Operations(); an operation without a button is skipped silently. Each listener keeps its own
    // copy of i.
    for (std::size_t i = 0; i < ops.size(); ++i)
        if (auto* b = canvas.Get<eng::ui::Button>(ops[i].name))
            b->onClick.AddListener([preview, i] { preview->Select(static_cast<int>(i)); });
    auto on = [&](const char* name, std::function<void()> fn) {
        if (auto* b = canvas.Get<eng::ui::Button>(name)) b->onClick.AddListener(std::move(fn));
    };
    on("Female", [preview] { preview->SetGender(Gender::Female); });
    on("Male", [preview] { preview->SetGender(Gender::Male); });
    on("Previous", [preview] { preview->Previous(); });
    on("Next", [preview] { preview->Next(); });
    on("PlayAll", [preview] { preview->PlayAll(); });
}

void AddPreviewSnapshotSection(eng::Engine& engine) {
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) snapshot->AddSection("preview", PreviewSection);
}

}  // namespace garmora
