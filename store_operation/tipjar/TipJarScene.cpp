/*
 * Builds the tip jar and its canvas, checks the content they come from and reports their state as
 * JSON. BuildTipJar applies the settings, places the jar at the layout's spot, then builds the
 * canvas and binds its parts to the TipController. A missing spot or canvas leaves the matching
 * pointers null, which the controller tests for. Building and checking use the same binding table,
 * so the paths that are checked are the ones that get bound.
 */
#include "store_operation/tipjar/TipJarScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/GameCanvasFile.h"
#include "player_stock/racks/FurniturePiece.h"
#include "player_stock/store/GameLayers.h"
#include "player_stock/store/StoreLayout.h"
#include "player_stock/store/StoreLayoutTable.h"
#include "engine/core/Assets.h"
#include "engine/persist/Preferences.h"
#include "store_operation/tipjar/TipController.h"
#include "store_operation/tipjar/TipJarInteractable.h"
#include "store_operation/tipjar/TipJarSettings.h"

namespace garmora {

namespace {

namespace ui = eng::ui;

// Ties each panel member of the controller to the path of its object below the canvas root. The
// paths follow the nesting in the canvas file, so moving a node there means changing its path
// here. The table is built on the first call and shared afterwards.
const ui::BindingTable<TipController>& Bindings() {
    using C = TipController;
    static const ui::BindingTable<C> table = {
        ui::Bind("TipController.hintPanel", &C::hintPanel, "hintPanel"),
        ui::Bind("TipController.hintTipAmountText", &C::hintTipAmountText, "hintPanel/hintTipAmountText"),
        ui::Bind("TipController.claimPanelBG", &C::claimPanelBG, "claimPanelBG"),
        ui::Bind("TipController.claimPanelInner", &C::claimPanelInner, "claimPanelBG/claimPanelInner"),
        ui::Bind("TipController.titleText", &C::titleText, "claimPanelBG/claimPanelInner/titleText"),
        ui::Bind("TipController.jarImage", &C::jarImage, "claimPanelBG/claimPanelInner/jarImage"),
        ui::Bind("TipController.tipAmountPanelText", &C::tipAmountPanelText, "claimPanelBG/claimPanelInner/tipAmountPanelText"),
        ui::Bind("TipController.tipClaimBttn", &C::tipClaimBttn, "claimPanelBG/claimPanelInner/tipClaimBttn"),
        ui::Bind("TipController.tipAdClaimBttn", &C::tipAdClaimBttn, "claimPanelBG/claimPanelInner/tipAdClaimBttn"),
        ui::Bind("TipController.timerGO", &C::timerGO, "claimPanelBG/claimPanelInner/timerGO"),
        ui::Bind("TipController.timerText", &C::timerText, "claimPanelBG/claimPanelInner/timerGO/timerText"),
        ui::Bind("TipController.tipPanelCloseBttn", &C::tipPanelCloseBttn, "claimPanelBG/claimPanelInner/tipPanelCloseBttn"),
        ui::Bind("TipController.tipInformationBttn", &C::tipInformationBttn, "claimPanelBG/claimPanelInner/tipInformationBttn"),
        ui::Bind("TipController.informationPanelBG", &C::informationPanelBG, "informationPanelBG"),
        ui::Bind("TipController.informationPanelCloseBttn", &C::informationPanelCloseBttn,
                 "informationPanelBG/informationPanelCloseBttn")};
    return table;
}

// Has to run before the controller starts, because Start already uses periodHours to limit a
// stored end.
void ApplySettings(TipController& c, const TipJarSettings& s) {
    c.maxTipAmount = s.maxTipAmount;
    c.perItem = s.perItem;
    c.tipChance = s.tipChance;
    c.periodHours = s.periodHours;
    c.tipDelay = s.tipDelay;
    c.fullPanelDelay = s.fullPanelDelay;
}

// The jar: a glass cylinder on the spot (drawn opaque: a see-through object takes no outline when
// targeted), the last tip's label above it (turned to the camera each frame), the source its drop
// clip plays on.
TipJarInteractable* BuildJar(eng::Engine& e, TipController& c, eng::Transform* spot, const TipJarSettings& s) {
    eng::GameObject* jar = e.CreateObject("TipJarModel", c.transform());
    // The jar is a child of the controller's object but takes the world position and rotation of
    // the spot, so it stands there wherever the controller is.
    jar->transform()->SetPositionAndRotation(spot->position(), spot->rotation());
    jar->setLayer(GameLayers::kInteractable);
    eng::GameObject* glass = e.CreateObject("Glass", jar->transform());
    glass->setLayer(GameLayers::kInteractable);
    // The centre is raised by half the height so that the bottom rests on the spot: a height of
    // 0.3 puts it at 0.15. The collider below uses the same centre and size.
    glass->transform()->setLocalPosition(eng::Vec3{0.f, s.height / 2.f, 0.f});
    glass->transform()->setLocalScale(eng::Vec3{s.diameter, s.height, s.diameter});
    glass->AddComponent<eng::MeshRenderer>(eng::Mesh::Cylinder(), eng::Vec4{0.78f, 0.9f, 0.95f, 1.f});
    auto* collider = jar->AddComponent<eng::BoxCollider>();
    collider->setCenter(eng::Vec3{0.f, s.height / 2.f, 0.f});
    collider->setSize(eng::Vec3{s.diameter, s.height, s.diameter});
    auto* drop = jar->AddComponent<eng::audio::AudioSource>();
    drop->setVolume(s.dropVolume);
    c.tipDropSource = drop;
    c.tipDropClip = s.dropClip;
    auto* interactable = jar->AddComponent<TipJarInteractable>();
    interactable->tipController = &c;
    // The outline goes on the glass, the child that carries the mesh, while the interactable sits
    // on the parent with the collider.
    interactable->highlightState = AddOutline(*glass);
    eng::GameObject* label = e.CreateObject("TipLabel", jar->transform());
    // Two label sizes above the rim: a height of 0.3 and a size of 0.05 put the label at 0.4.
    label->transform()->setLocalPosition(eng::Vec3{0.f, s.height + 2.f * s.labelSize, 0.f});
    auto* text = label->AddComponent<eng::TextMesh>();
    text->characterSize = s.labelSize;
    text->color = {0.26f, 0.63f, 0.28f, 1.f};
    c.tipAmountJarTexts.push_back(text);
    // The jar starts hidden and waits for ActivateTipBox, which the controller calls from level 2
    // or when the level-up panel shows.
    jar->SetActive(false);
    return interactable;
}

}  // namespace

std::vector<std::string> TipJarCanvasErrors(const ui::CanvasSpec& spec) {
    std::vector<std::string> errors;
    ui::CheckBindings(spec, Bindings(), errors);
    return errors;
}

// Gathers the faults of the settings, the sound and the layout, so that one run shows them
// together.
std::vector<std::string> TipJarContentErrors(const std::filesystem::path& assetsDir) {
    const TipJarSettingsLoad settings = LoadTipJarSettings(assetsDir);
    std::vector<std::string> errors = settings.errors;
    // The sound to check is named by the settings, so it is looked at only when they loaded
    // without errors.
    if (settings.ok())
        for (std::string& e : TipJarSoundErrors(settings.settings, assetsDir)) errors.push_back(std::move(e));
    const StoreLayoutLoad layout = LoadStoreLayout(assetsDir);
    // Spots cannot be counted in a layout that did not load; its own errors are not added to this
    // list.
    if (!layout.ok()) return errors;
    int spots = 0;
    // Only spots of expansion 0 count, so one that belongs to a later expansion does not satisfy
    // the rule.
    for (const auto& o : layout.layout.objects)
        if (o.kind == StoreObjectKind::TipJarSpot && o.expansion == 0) ++spots;
    if (spots != 1) errors.push_back("layout/store.json: objects: needs exactly one tipJarSpot, found " + std::to_string(spots));
    return errors;
}

void BuildTipJar(eng::Engine& e, ReferenceManager& refs) {
    TipController* c = refs.tipController;
    if (!c) return;
    const TipJarSettingsLoad load = LoadTipJarSettings(eng::AssetsDir());
    // Errors in the settings are logged but do not stop the build, which goes on with the values
    // the load returned.
    for (const std::string& error : load.errors) GM_ERROR(error);
    ApplySettings(*c, load.settings);
    // Without a spot there is no jar to see, yet the canvas is still built and the controller
    // keeps running with a null tipJarInteractable.
    if (StoreLayout* store = StoreLayout::Find(); store && store->tipJarSpot)
        c->tipJarInteractable = BuildJar(e, *c, store->tipJarSpot, load.settings);
    const auto spec = ReadGameCanvas(kTipJarCanvasFile);
    // Without a canvas the jar stays in the scene, but the panels, texts and buttons remain null.
    if (!spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *spec);
    eng::GameObject* root = built.root();
    ui::ApplyBindings(*c, root, Bindings());
    c->canvasRoot = root;
    // The jar's own canvas goes into the list that the controller passes to SetCanvases whenever
    // the claim panel opens or closes.
    if (auto* canvas = root->GetComponent<ui::Canvas>()) c->popUpCanvases.push_back(canvas);
    // At scale zero the inner panel cannot be seen at full size before its first pop.
    if (c->claimPanelInner) c->claimPanelInner->transform()->setLocalScale(eng::Vec3{0.f});
}

// Describes the jar as it is now. Amount, state and end time come from the preferences, so they
// are right even without a controller; the rest falls back to false or null.
nlohmann::json TipJarSnapshot(eng::Engine&) {
    nlohmann::json out;
    ReferenceManager* refs = ReferenceManager::Instance();
    TipController* c = refs ? refs->tipController : nullptr;
    const TipController::ClaimState state = TipController::StoredState();
    // The jar's own flag is not enough: it can be set while the controller's object, its parent,
    // is switched off.
    out["shown"] = c && c->gameObject()->activeInHierarchy() && c->jarShown();
    // Rounding to cents first removes float noise: a stored 1.65 would otherwise appear as about
    // 1.64999998.
    out["amount"] = static_cast<double>(eng::RoundToWholeCents(TipController::Content())) / 100.0;
    out["state"] = state == TipController::ClaimState::Ad ? "Ad" : state == TipController::ClaimState::Timer ? "Timer" : "Free";
    const eng::Preferences& prefs = eng::Prefs();
    out["endTime"] = prefs.HasKey(TipController::kEndTimeKey) ? nlohmann::json(prefs.GetString(TipController::kEndTimeKey))
                                                               : nlohmann::json(nullptr);
    // The text keeps its last value when the timer is hidden, so it is reported only while it can
    // be seen.
    const bool countdownShown = c && c->timerGO && c->timerGO->activeInHierarchy() && c->timerText;
    out["countdown"] = countdownShown ? nlohmann::json(c->timerText->text()) : nlohmann::json(nullptr);
    // The information panel opens from within the claim panel, so both can be open at once; the
    // claim panel is then the one reported.
    if (c && c->claimPanelOpen())
        out["panel"] = {{"kind", "claim"}, {"title", c->titleText ? c->titleText->text() : std::string()}};
    else if (c && c->informationPanelOpen())
        out["panel"] = {{"kind", "info"}, {"title", "information"}};
    else
        out["panel"] = nullptr;
    return out;
}

}  // namespace garmora
