#include "player_stock/designlab/DesignLab.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/UICanvases.h"

namespace garmora {

namespace ui = eng::ui;

std::string ColorToHex(const eng::Vec4& color) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(color.x), byte(color.y), byte(color.z));
    return text;
}

namespace {

// The renderer's own copy of its material, so that objects sharing the material keep their look.
std::shared_ptr<eng::Material> OwnMaterial(const eng::Ref<eng::GameObject>& mesh, const char* what) {
    eng::GameObject* go = mesh.Get();
    auto* renderer = go ? go->GetComponent<eng::MeshRenderer>() : nullptr;
    if (!renderer) {
        GM_WARN("design lab: no renderer on the ", what, " mesh");
        return nullptr;
    }
    renderer->material();
    return renderer->sharedMaterial();
}

void Feedback() {
    if (UICanvases* c = UICanvases::Instance()) c->VibrateAndSoundBttn(true);
}

}  // namespace

void DesignLab::Start() {
    StickerMaterial = OwnMaterial(StickerMesh, "sticker");
    ColorableMaterial = OwnMaterial(ColorableMesh, "colourable");
    InitUi();
}

void DesignLab::InitUi() {
    eng::Ref<DesignLab> self(this);
    auto make = [&](const eng::Prefab& prefab, eng::Transform* parent, std::string name, auto&& look, auto&& press) {
        eng::GameObject* button = engine().Instantiate(prefab, parent);
        if (!button) return button;
        button->setName(std::move(name));
        if (auto* image = button->GetComponent<ui::Image>()) look(*image);
        if (auto* b = button->GetComponent<ui::Button>()) b->onClick.AddListener(press);
        button->SetActive(true);
        return button;
    };
    for (std::size_t i = 0; i < Stickers.size(); ++i) {
        const int index = static_cast<int>(i);
        eng::GameObject* b = make(
            StickerUiPrefab, StickersScrollView, "StickerButton_" + std::to_string(i), [&](ui::Image& img) { img.sprite = Stickers[i].stickerSprite; },
            [self, index] {
                if (DesignLab* lab = self.Get()) lab->SetStickerButton(index);
            });
        stickerButtons_.emplace_back(b);
    }
    for (std::size_t i = 0; i < Colors.size(); ++i) {
        const int index = static_cast<int>(i);
        CustomColors& c = Colors[i];
        eng::GameObject* b = make(
            ColorUiPrefab, ColorsScrollView, "ColorButton_" + std::to_string(i), [&](ui::Image& img) { img.color = {c.Color.x, c.Color.y, c.Color.z, 1.f}; },
            [self, index] {
                if (DesignLab* lab = self.Get()) lab->SetColorButtons(index);
            });
        c.ColorCode = ColorToHex(c.Color);
        colorButtons_.emplace_back(b);
    }
}

void DesignLab::SetStickerButton(int index) {
    Feedback();
    if (index < 0 || index >= static_cast<int>(Stickers.size()) || !StickerMaterial) return;
    StickerMaterial->texture = Stickers[static_cast<std::size_t>(index)].stickerTexture;
}

void DesignLab::SetColorButtons(int index) {
    Feedback();
    if (index < 0 || index >= static_cast<int>(Colors.size()) || !ColorableMaterial) return;
    ColorableMaterial->color = Colors[static_cast<std::size_t>(index)].Color;
}

}  // namespace garmora
