/*
 * Builds the quality objects and the settings panel, checks their content files, and reports their
 * state as JSON. The tables of element paths near the top serve both the builder and the canvas
 * check, so a path changed there changes in both. Building fills the component fields from the
 * loaded files and from the reference manager, then registers the quality manager there and hands
 * the panel to the HUD. The player, HUD and store glass must exist beforehand, because what is
 * absent at build time is not looked up again here. Link clicks go through one shared opener that
 * can be replaced at any time.
 */
#include "foundation/settings/SettingsScene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasFile.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/settings/LayerCulling.h"
#include "foundation/settings/LocalizationsManager.h"
#include "foundation/settings/Quality.h"
#include "foundation/settings/QualityManager.h"
#include "foundation/settings/QualityTable.h"
#include "foundation/settings/SettingsCanvas.h"
#include "foundation/startup/AppVersion.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "foundation/ui/ToggleSwitch.h"
#include "foundation/ui/ToggleSwitchGroupManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/interaction/GameplayCanvas.h"
#include "player_stock/player/PlayerController.h"
#include "player_stock/store/StoreLayoutTable.h"

namespace garmora {

namespace ui = eng::ui;
using ui::Bind;

namespace {

// These three paths are named once because the builder and the canvas check both use them.
constexpr const char* kGraphicsGroup = "Panel/GraphicsGroup";
constexpr const char* kLanguageText = "Panel/LanguageText";
constexpr const char* kBuildIdText = "Panel/BuildIdText";
constexpr float kKnobGap = 5.f;  // between a switch's knob and its track's edge

std::function<void(const std::string&)>& LinkOpener() {
    // A static inside the function is created on first use, so an opener can be set before
    // anything else here has run. Returning a reference lets the setter replace the stored
    // function.
    static std::function<void(const std::string&)> opener;
    return opener;
}

void OpenContactLink(const std::string& key) {
    // Looked up at the click, not when the button is wired, so an opener set after the panel was
    // built still gets the link.
    if (LinkOpener())
        LinkOpener()(key);
    else
        GM_INFO("settings: contact link \"", key, "\" asked; no link opener is set");
}

const ui::BindingTable<SettingsCanvas>& PanelBindings() {
    // The names on the left label the fields; the paths are looked up from the canvas root.
    // Switches are not listed, because their components are not bound from the file but made by
    // WireSwitch.
    static const ui::BindingTable<SettingsCanvas> table = {
        Bind("SettingsCanvas.closeSettingsBttn", &SettingsCanvas::closeSettingsBttn, "Panel/CloseSettingsBttn"),
        Bind("SettingsCanvas.camLookSensitivitySlider", &SettingsCanvas::camLookSensitivitySlider,
             "Panel/SensitivitySlider"),
        Bind("SettingsCanvas.sensitivityText", &SettingsCanvas::sensitivityText, "Panel/SensitivityText"),
        Bind("SettingsCanvas.termsOfServiceBttn", &SettingsCanvas::termsOfServiceBttn, "Panel/TermsOfServiceBttn"),
        Bind("SettingsCanvas.privacyPolicyBttn", &SettingsCanvas::privacyPolicyBttn, "Panel/PrivacyPolicyBttn"),
        Bind("SettingsCanvas.emainBttn", &SettingsCanvas::emainBttn, "Panel/EmailBttn"),
        Bind("SettingsCanvas.supportBttn", &SettingsCanvas::supportBttn, "Panel/SupportBttn"),
    };
    return table;
}

// One on/off switch of the panel: its element, the fields that hold it and its handle, and the
// handlers of its on and off events.
struct SwitchRow {
    // Also the base of the track's path, see TrackPath.
    const char* path;
    // Pointers to members, so one loop can fill a different field and call a different handler for
    // each row.
    ToggleSwitch* SettingsCanvas::*toggle;
    ui::Image* SettingsCanvas::*handle;
    void (SettingsCanvas::*on)();
    void (SettingsCanvas::*off)();  // null: the graphics switches go off through the panel itself
};

const std::array<SwitchRow, 6>& SwitchRows() {
    using S = SettingsCanvas;
    // A new switch needs its row here, its fields and handlers in the panel, and both its element
    // and its "/Track" child in the canvas file. SettingsSnapshot has its own list of names.
    static const std::array<SwitchRow, 6> rows{{
        {"Panel/MusicToggle", &S::musicToggle, &S::musicToggleHandle, &S::OnMusicOn, &S::OnMusicOff},
        {"Panel/SfxToggle", &S::sfxToggle, &S::sfxToggleHandle, &S::OnSFXOn, &S::OnSFXOff},
        {"Panel/HapticsToggle", &S::hapticsToggle, &S::hapticsToggleHandle, &S::OnHapticsOn, &S::OnHapticsOff},
        {"Panel/GraphicsGroup/LowToggle", &S::lowGraphicsToggle, &S::lowGraphicsToggleHandle, &S::OnLowQualityOn,
         nullptr},
        {"Panel/GraphicsGroup/MediumToggle", &S::mediumGraphicsToggle, &S::mediumGraphicsToggleHandle,
         &S::OnMediumQualityOn, nullptr},
        {"Panel/GraphicsGroup/HighToggle", &S::highGraphicsToggle, &S::highGraphicsToggleHandle, &S::OnHighQualityOn,
         nullptr},
    }};
    return rows;
}

// "Panel/MusicToggle" becomes "Panel/MusicToggle/Track", the element that carries the slider.
std::string TrackPath(const char* row) { return std::string(row) + "/Track"; }

// The texts that show a term, re-set when the language changes.
struct TermText {
    const char* path;
    const char* term;
};
// The size must match the rows: one row too many does not compile, but a size too large leaves
// null paths at the end, which the loops below cannot take. The language text is a term like the
// rest, so the arrow handlers never set it themselves.
constexpr std::array<TermText, 15> kTermTexts{{
    {"Panel/Title", "Settings"},
    {"Panel/MusicLabel", "Music"},
    {"Panel/SfxLabel", "Sound"},
    {"Panel/HapticsLabel", "SettingsPanel/Haptics"},
    {"Panel/GraphicsLabel", "SettingsPanel/Graphics"},
    {"Panel/GraphicsGroup/LowLabel", "SettingsPanel/Low"},
    {"Panel/GraphicsGroup/MediumLabel", "SettingsPanel/Medium"},
    {"Panel/GraphicsGroup/HighLabel", "SettingsPanel/High"},
    {"Panel/SensitivityLabel", "SettingsPanel/Sensitivity"},
    {"Panel/LanguageLabel", "Language"},
    {kLanguageText, "SettingsPanel/LanguageName"},
    {"Panel/TermsOfServiceBttn/Text", "SettingsPanel/TermsOfService"},
    {"Panel/PrivacyPolicyBttn/Text", "SettingsPanel/PrivacyPolicy"},
    {"Panel/EmailBttn/Text", "SettingsPanel/EmailUs"},
    {"Panel/SupportBttn/Text", "SettingsPanel/Support"},
}};

// Texts the canvas file must supply beside its elements. BuildSettingsCanvas reads them under the
// same names, so a rename has to be made there too.
const std::vector<ui::ValueNeed> kPanelValues = {{"toggleSelectedSprite", ui::ValueKind::Text},
                                                 {"toggleUnSelectedSprite", ui::ValueKind::Text}};

// A switch: the track takes the taps; its slider only shows the position, with the slider's
// handle as the knob.
void WireSwitch(const ui::BuiltCanvas& built, const SwitchRow& row, SettingsCanvas& panel) {
    ui::Image* knob = nullptr;
    ToggleSwitch* toggle =
        ToggleSwitch::OnTrack(built.Find(row.path), built.Get<ui::Slider>(TrackPath(row.path)), kKnobGap, &knob);
    // With no toggle the row is left out and the panel's two fields stay null, which its handlers
    // test for.
    if (!toggle) return;
    SettingsCanvas* p = &panel;
    // The handlers keep copies of the panel pointer and the member pointers, not a reference to
    // the row. The panel must live as long as the switch can fire; both sit on the same built
    // canvas.
    toggle->onToggleOn.AddListener([p, on = row.on] { (p->*on)(); });
    // A graphics row adds nothing here: choosing one level turns the others off through the
    // panel's On handlers, and a second path would do that work twice.
    if (row.off) toggle->onToggleOff.AddListener([p, off = row.off] { (p->*off)(); });
    panel.*row.toggle = toggle;
    if (knob) knob->color = ui::Color::White();
    panel.*row.handle = knob;
}

void BuildQuality(eng::Engine& e, ReferenceManager& refs) {
    const QualityTableLoad load = LoadQualityTable(eng::AssetsDir());
    // Faults are logged and building goes on. The table is then empty, so the manager still
    // exists, but without presets or culling layers from the file.
    for (const std::string& error : load.errors) GM_ERROR(error);
    eng::GameObject* root = e.CreateObject("QualityManager");
    auto* manager = root->AddComponent<QualityManager>();
    manager->layerCulling = root->AddComponent<LayerCulling>();
    manager->layerCulling->CullingLayerDatas = load.table.cullingLayers;
    // Filled by position, low first. This is sound because the parser refuses a table in which a
    // preset's qualityIndex differs from its place in the list.
    Quality** slots[] = {&manager->quality_Low, &manager->quality_Med, &manager->quality_High};
    for (std::size_t i = 0; i < load.table.presets.size() && i < 3; ++i) {
        const QualityPreset& p = load.table.presets[i];
        // A preset named "Low" becomes the object "LowQuality", a child of the manager's object.
        auto* q = e.CreateObject(p.name + "Quality", root->transform())->AddComponent<Quality>();
        q->presetName = p.name;
        q->qualityIndex = p.qualityIndex;
        q->qualityMinMemory = p.minMemory;
        q->qualityMaxMemory = p.maxMemory;
        q->useLayerCulling = p.useLayerCulling;
        q->mainCameraFar = p.mainCameraFar;
        q->transparentGlass = p.transparentGlass;
        *slots[i] = q;
    }
    // The cameras are taken once, here. If the player is not registered yet, neither camera field
    // is set by this function.
    if (PlayerController* player = refs.PlayerController) {
        manager->virtualCam = player->playerFollowCam;
        manager->layerCulling->mainCam = player->playerCam;
    }
    // Found by name among the objects already in the scene, so the store has to be built first.
    // QualityContentErrors looks for the same name in the store's layout file.
    if (eng::GameObject* glass = e.Find(kShopWindowGlass))
        manager->glassMeshRenderer = glass->GetComponent<eng::MeshRenderer>();
    else
        GM_ERROR("quality: the store has no \"", kShopWindowGlass, "\" to show or hide");
    // Registered last, once its presets, cameras and glass are in place. The panel's SetQuality
    // reaches the manager through this field.
    refs.QualityManager = manager;
}

void BuildSettingsCanvas(eng::Engine& e, ReferenceManager& refs) {
    const ui::CanvasFileLoad file = ui::LoadCanvasFile(eng::AssetsDir(), kSettingsCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    // Without a spec there is nothing to build, and the HUD is given no panel. Errors alone do not
    // stop the build: if a spec came with them, it is used.
    if (!file.spec) return;
    const ui::BuiltCanvas built = ui::BuildCanvas(e, *file.spec);
    // The fields are filled after the component is added, so this must all be done before the
    // panel is first shown, when Start reads them.
    auto* panel = built.root()->AddComponent<SettingsCanvas>();
    ui::ApplyBindings(*panel, built.root(), PanelBindings());
    panel->playerController = refs.PlayerController;
    panel->toggleSelectedSprite = file.spec->TextValue("toggleSelectedSprite");
    panel->toggleUnSelectedSprite = file.spec->TextValue("toggleUnSelectedSprite");
    for (const SwitchRow& row : SwitchRows()) WireSwitch(built, row, *panel);
    if (eng::GameObject* group = built.Find(kGraphicsGroup)) group->AddComponent<ToggleSwitchGroupManager>();

    for (const TermText& t : kTermTexts) {
        // An element that is not found is passed over; the others still get their terms.
        if (eng::GameObject* go = built.Find(t.path)) go->AddComponent<eng::loc::LocalizedText>()->term = t.term;
    }
    if (auto* id = built.Get<ui::Text>(kBuildIdText)) {
        // When the app has no build number, the text stays as the canvas file gives it.
        if (const std::optional<int> build = AppBuildId()) id->setText("Build ID: " + std::to_string(*build));
    }
    // Captures nothing and finds both managers at the click, so it can be copied into each arrow's
    // handler. The tap feedback comes even when there is no language manager to change the
    // language.
    auto language = [](bool next) {
        if (LocalizationsManager* m = LocalizationsManager::Instance()) next ? m->NextLanguage() : m->PreviousLanguage();
        if (UICanvases* c = UICanvases::Current()) c->VibrateAndSoundBttn(true);
    };
    if (auto* b = built.Get<ui::Button>("Panel/LanguageNextBttn")) b->onClick.AddListener([language] { language(true); });
    if (auto* b = built.Get<ui::Button>("Panel/LanguagePreviousBttn"))
        b->onClick.AddListener([language] { language(false); });
    // The keys are the ones an opener receives, so they have to stay as the header lists them. The
    // buttons were bound above; a null one is skipped in the loop.
    const std::pair<ui::Button* SettingsCanvas::*, const char*> links[] = {
        {&SettingsCanvas::termsOfServiceBttn, "termsOfService"},
        {&SettingsCanvas::privacyPolicyBttn, "privacyPolicy"},
        {&SettingsCanvas::emainBttn, "mail"},
        {&SettingsCanvas::supportBttn, "support"},
    };
    for (const auto& [field, key] : links)
        if (ui::Button* b = panel->*field) b->onClick.AddListener([key = std::string(key)] { OpenContactLink(key); });

    // Hands over the root object, which is what gets shown and hidden, rather than the component
    // on it.
    if (GameplayCanvas* hud = refs.GameplayCanvas) hud->settingsCanvas = built.root();
}

}  // namespace

// Replaces the earlier opener. An empty function brings back the logging, since OpenContactLink
// tests for one before calling.
void SetContactLinkOpener(std::function<void(const std::string&)> opener) { LinkOpener() = std::move(opener); }

std::vector<std::string> SettingsCanvasErrors(const ui::CanvasSpec& spec) {
    // Faults from every check are added to one list, so one run reports them all. An empty list
    // means that the checks found nothing.
    std::vector<std::string> errors;
    ui::CheckBindings(spec, PanelBindings(), errors);
    ui::CheckValues(spec, kPanelValues, errors);
    for (const SwitchRow& row : SwitchRows()) {
        // A switch needs two elements: an image at its own path and a slider on its track.
        // WireSwitch gives both places to OnTrack.
        ui::CheckBinding(spec, spec.root, "ToggleSwitch", row.path, ui::NeedOf<ui::Image>(), errors);
        ui::CheckBinding(spec, spec.root, "ToggleSwitch._slider", TrackPath(row.path), ui::NeedOf<ui::Slider>(), errors);
    }
    ui::CheckBinding(spec, spec.root, "ToggleSwitchGroupManager", kGraphicsGroup, ui::NeedOf<eng::GameObject>(), errors);
    ui::CheckBinding(spec, spec.root, "LanguageNextBttn", "Panel/LanguageNextBttn", ui::NeedOf<ui::Button>(), errors);
    ui::CheckBinding(spec, spec.root, "LanguagePreviousBttn", "Panel/LanguagePreviousBttn", ui::NeedOf<ui::Button>(),
                     errors);
    ui::CheckBinding(spec, spec.root, "BuildIdView", kBuildIdText, ui::NeedOf<ui::Text>(), errors);
    for (const TermText& t : kTermTexts) {
        const std::string path = t.path;
        // "Panel/EmailBttn/Text" is skipped, while "Panel/LanguageText" is checked because its
        // last five letters lack the slash. The size test comes first: for a shorter path the
        // unsigned subtraction would wrap round and compare would throw.
        if (path.size() > 5 && path.compare(path.size() - 5, 5, "/Text") == 0) continue;  // a button's own label
        ui::CheckBinding(spec, spec.root, t.term, path, ui::NeedOf<ui::Text>(), errors);
    }
    return errors;
}

std::vector<std::string> QualityContentErrors(const std::filesystem::path& assetsDir) {
    std::vector<std::string> errors = LoadQualityTable(assetsDir).errors;
    const StoreLayoutLoad store = LoadStoreLayout(assetsDir);
    // An unreadable store would seem to lack its glass, so that search is left out and only the
    // quality table's faults are returned.
    if (!store.ok()) return errors;  // the store's own check names its faults
    const auto& objects = store.layout.objects;
    // The name must match exactly, as the same constant is used to find the object when the
    // quality manager is built.
    if (std::none_of(objects.begin(), objects.end(), [](const StoreObjectRecord& o) { return o.name == kShopWindowGlass; }))
        errors.push_back(std::string(kStoreLayoutFile) + ": objects: no \"" + kShopWindowGlass +
                         "\" for the graphics presets to show or hide");
    return errors;
}

void BuildSettings(eng::Engine& e, ReferenceManager& refs) {
    // Both parts must be done before the panel is first shown: its Start applies the stored level
    // through the manager that BuildQuality registers.
    BuildQuality(e, refs);
    BuildSettingsCanvas(e, refs);
}

nlohmann::json SettingsSnapshot() {
    SettingsCanvas* panel = eng::Engine::HasCurrent() ? eng::Engine::Current().FindObjectOfType<SettingsCanvas>(true)
                                                      : nullptr;
    // With no engine or no panel the whole section is JSON null, not an object of empty fields.
    if (!panel) return nullptr;
    nlohmann::json switches = nlohmann::json::object();
    const std::pair<const char*, ToggleSwitch* SettingsCanvas::*> names[] = {
        {"music", &SettingsCanvas::musicToggle},     {"sfx", &SettingsCanvas::sfxToggle},
        {"haptics", &SettingsCanvas::hapticsToggle}, {"low", &SettingsCanvas::lowGraphicsToggle},
        {"medium", &SettingsCanvas::mediumGraphicsToggle}, {"high", &SettingsCanvas::highGraphicsToggle},
    };
    for (const auto& [name, field] : names) {
        const ToggleSwitch* t = panel->*field;
        // A switch that was never wired is written as null, so its name is still present and can
        // be told from one that is off.
        switches[name] = t ? nlohmann::json(t->CurrentValue) : nlohmann::json();
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    SoundManager* sounds = refs ? refs->SoundManager : nullptr;
    const eng::audio::AudioSource* music = sounds ? sounds->musicSource.Get() : nullptr;
    const eng::loc::Localization* loc = eng::loc::Loc();
    // Widened to double before rounding to three decimals, so a stored 7.2f, which is really about
    // 7.1999998, is written as 7.2.
    const double sensitivity = std::round(static_cast<double>(PrefsManager::cameraLookSensitivity()) * 1000.0) / 1000.0;
    // "sensitivity" is the stored turning speed and "label" the slider's position, so with the
    // default span 9 stands beside "0.5". "musicPlaying" is false when there is no sound player or
    // no music source.
    return {{"open", panel->gameObject()->activeInHierarchy()},
            {"switches", switches},
            {"sensitivity", sensitivity},
            {"label", panel->sensitivityText ? nlohmann::json(panel->sensitivityText->text()) : nlohmann::json()},
            {"musicPlaying", music && music->isPlaying()},
            {"language", loc ? loc->currentLanguage() : std::string()}};
}

nlohmann::json QualitySnapshot() {
    ReferenceManager* refs = ReferenceManager::Instance();
    QualityManager* q = refs ? refs->QualityManager : nullptr;
    if (!q) return nullptr;
    // Null while no preset is applied; "preset" is then null and "layerCulling" false.
    const Quality* preset = q->applied();
    const auto* render = eng::Engine::Current().GetModule<eng::RenderSystem>();
    // Rounded to two decimals. The 0.0 is never written out, because "far" becomes null below when
    // there is no camera.
    const double far = q->virtualCam ? std::round(static_cast<double>(q->virtualCam->lens.farClipPlane) * 100.0) / 100.0
                                     : 0.0;
    // The level comes from the render system and the preset from the manager, so the two can be
    // compared; -1 means there is no render system. "layerCulling" tells what the preset asks for,
    // not the state of the culling component.
    return {{"level", render ? render->qualityLevel() : -1},
            {"preset", preset ? nlohmann::json(preset->presetName) : nlohmann::json()},
            {"layerCulling", preset && preset->useLayerCulling},
            {"far", q->virtualCam ? nlohmann::json(far) : nlohmann::json()},
            {"glass", q->glassMeshRenderer && q->glassMeshRenderer->enabled()},
            {"memoryMb", q->systemMemory}};
}

}  // namespace garmora
