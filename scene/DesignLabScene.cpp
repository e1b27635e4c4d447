/*
 * Turns a settings table into a stage of shapes with named materials, then builds a canvas and
 * hands the design component its stickers, colours, button templates, rows and target meshes. The
 * stage has to exist before the component is filled, because the meshes are found by object name.
 * A failed table or canvas is logged and ends the build at that point, keeping what was already
 * made. The content check loads the same two sources without building, and the snapshot section
 * reads the live component and every renderer's material.
 */
#include "scene/DesignLabScene.h"

#include <nlohmann/json.hpp>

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
#include "foundation/audio/SoundTable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/ui/UICanvases.h"
#include "player_stock/designlab/DesignLab.h"
#include "player_stock/designlab/DesignLabSettings.h"

namespace garmora {
namespace {

// Canvas paths of the two button rows, shared by the content check and the builder so that both
// look for the same elements.
constexpr const char* kStickerRow = "DesignPanel/StickersScrollView/Viewport/Content";
constexpr const char* kColorRow = "DesignPanel/ColorsScrollView/Viewport/Content";
constexpr const char* kStickerTemplate = "StickerButton";
constexpr const char* kColorTemplate = "ColorButton";

void BuildStage(eng::Engine& e, const DesignLabSettings& s) {
    // One material is made per table entry, and objects naming the same entry share that instance,
    // so a change made to it in place shows on all of them.
    std::vector<std::pair<std::string, std::shared_ptr<eng::Material>>> materials;
    for (const DesignLabMaterial& m : s.materials) {
        auto mat = std::make_shared<eng::Material>();
        mat->name = m.name;
        mat->color = m.color;
        mat->texture = m.texture;
        materials.emplace_back(m.name, std::move(mat));
    }
    for (const DesignLabObject& o : s.objects) {
        auto* go = e.CreateObject(o.name);
        go->transform()->setPosition(o.position);
        go->transform()->setEulerAngles(o.rotation);
        go->transform()->setLocalScale(o.size);
        auto* mr = go->AddComponent<eng::MeshRenderer>(eng::Mesh::Primitive(o.shape));
        // The search doesn't stop at a match, so of two materials with the same name the later one
        // wins. A name that matches nothing leaves the renderer with the material it was created
        // with.
        for (const auto& [name, mat] : materials)
            if (name == o.material) mr->setSharedMaterial(mat);
    }
    auto* cam = e.CreateObject("DesignLabCamera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition(s.cameraPosition);
    cam->transform()->setEulerAngles(s.cameraRotation);
    cam->AddComponent<eng::Camera>()->fieldOfView = s.fieldOfView;
}

// An empty name in the table means no target and gives null without a search.
eng::GameObject* MeshNamed(eng::Engine& e, const std::string& name) { return name.empty() ? nullptr : e.Find(name); }

// Returns null when no lab exists, which is how the section reads in the other scenes.
nlohmann::json DesignLabSection(eng::Engine& e) {
    auto labs = e.FindObjectsOfType<DesignLab>();
    if (labs.empty()) return nullptr;
    const DesignLab* lab = labs.front();
    nlohmann::json codes = nlohmann::json::array(), stickers = nlohmann::json::array();
    for (const CustomColors& c : lab->Colors) codes.push_back(c.ColorCode);
    for (const CustomStickers& st : lab->Stickers) stickers.push_back(st.stickerTexture);
    // Every renderer on the stage with the material it draws with, to show which ones changed.
    nlohmann::json objects = nlohmann::json::object();
    for (eng::MeshRenderer* mr : e.FindObjectsOfType<eng::MeshRenderer>()) {
        const eng::Material& m = *mr->sharedMaterial();
        // Keyed by object name, so renderers on objects with the same name overwrite each other
        // and the last one visited is kept.
        objects[mr->gameObject()->name()] = {{"texture", m.texture}, {"color", ColorToHex(m.color)}};
    }
    // The counts under "buttons" come from the lab's own button lists, while "stickers" and
    // "colors" list what it was given, so comparing them shows whether each entry got a button.
    // "sticker" and "color" are empty strings while the lab holds no such material.
    return {{"stickers", stickers},
            {"colors", codes},
            {"buttons", {{"stickers", lab->stickerButtons().size()}, {"colors", lab->colorButtons().size()}}},
            {"sticker", lab->StickerMaterial ? lab->StickerMaterial->texture : std::string()},
            {"color", lab->ColorableMaterial ? ColorToHex(lab->ColorableMaterial->color) : std::string()},
            {"objects", objects}};
}

}  // namespace

std::vector<std::string> DesignLabContentErrors(const std::filesystem::path& assetsDir) {
    // Table errors come first, then the canvas's, so one run reports the faults of both.
    std::vector<std::string> errors = LoadDesignLabSettings(assetsDir).errors;
    const eng::ui::CanvasFileLoad canvas = eng::ui::LoadCanvasFile(assetsDir, kDesignLabCanvasFile);
    errors.insert(errors.end(), canvas.errors.begin(), canvas.errors.end());
    // Without a spec there is nothing to search, and the checks below would only repeat the load
    // failure.
    if (!canvas.spec) return errors;
    // A row only has to carry a transform, because that is all the builder takes from it.
    for (const char* path : {kStickerRow, kColorRow})
        eng::ui::CheckBinding(*canvas.spec, canvas.spec->root, "DesignLab rows", path,
                              eng::ui::NeedOf<eng::Transform>(), errors);
    const std::string file = std::string("ui/") + kDesignLabCanvasFile + ".json";
    // Templates have a lookup of their own, separate from the placed elements: the builder turns
    // them into prefabs instead of finding them on the built canvas.
    for (const char* name : {kStickerTemplate, kColorTemplate})
        if (!canvas.spec->FindTemplate(name)) errors.push_back(file + ": no template '" + name + "'");
    return errors;
}

void BuildDesignLabScene(eng::Engine& e) {
    e.CreateObject("Sky")->AddComponent<eng::Sky>();
    auto* sun = e.CreateObject("Sun");
    sun->transform()->setEulerAngles({40.f, -25.f, 0});
    sun->AddComponent<eng::Light>(eng::LightType::Directional);
    // The buttons' tap sound and haptic go through the canvas layer and the registry's sounds.
    auto* refs = e.CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();
    refs->SoundManager = CreateSoundManagerFromAssets(e, eng::AssetsDir());
    e.CreateObject("UICanvases")->AddComponent<UICanvases>();

    const DesignLabSettingsLoad load = LoadDesignLabSettings(eng::AssetsDir());
    for (const std::string& error : load.errors) GM_ERROR(error);
    // Leaves the scene without a camera as well as without the lab, since BuildStage makes the
    // camera.
    if (!load.ok()) return;
    const DesignLabSettings& s = load.settings;
    // Must run before the MeshNamed calls below, which find the objects it creates.
    BuildStage(e, s);

    const eng::ui::CanvasFileLoad file = eng::ui::LoadCanvasFile(eng::AssetsDir(), kDesignLabCanvasFile);
    for (const std::string& error : file.errors) GM_ERROR(error);
    if (!file.spec) return;
    const eng::ui::BuiltCanvas canvas = eng::ui::BuildCanvas(e, *file.spec);
    auto* lab = e.CreateObject("DesignLab")->AddComponent<DesignLab>();
    for (const DesignLabSticker& st : s.stickers) lab->Stickers.push_back({st.texture, st.sprite});
    // Only the colour code is filled from the table; the entry's second member starts empty.
    for (const DesignLabColor& c : s.colors) lab->Colors.push_back({c.color, {}});
    lab->StickerUiPrefab = eng::ui::TemplatePrefab(file.spec, kStickerTemplate);
    lab->ColorUiPrefab = eng::ui::TemplatePrefab(file.spec, kColorTemplate);
    // A row that isn't on the canvas leaves the lab's field as it was, and the other row is still
    // connected.
    if (eng::GameObject* row = canvas.Find(kStickerRow)) lab->StickersScrollView = row->transform();
    if (eng::GameObject* row = canvas.Find(kColorRow)) lab->ColorsScrollView = row->transform();
    // Null when the table gives no name or when no object on the stage has it.
    lab->StickerMesh = MeshNamed(e, s.stickerMesh);
    lab->ColorableMesh = MeshNamed(e, s.colorableMesh);
}

void AddDesignLabSnapshotSection(eng::Engine& engine) {
    if (auto* snapshot = engine.GetModule<eng::StateSnapshot>()) snapshot->AddSection("designLab", DesignLabSection);
}

}  // namespace garmora
