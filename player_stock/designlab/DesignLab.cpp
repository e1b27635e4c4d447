/*
 * Builds two rows of buttons and lets them change the look of two meshes. Start first takes a
 * private material from each mesh, then InitUi makes the buttons. A press goes through the
 * button's listener to SetStickerButton or SetColorButtons, which write straight into the material
 * kept at start. If a mesh had no renderer, its material stays null and its buttons change
 * nothing.
 */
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

// Alpha is left out. For {1, 0.5, 0}, 0.5 * 255 = 127.5 rounds to 128, giving "FF8000". The clamp
// keeps each channel to two digits, so six digits and the closing zero fit in the buffer.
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
    // Called for its effect, with the result dropped: it gives the renderer its own copy, which
    // sharedMaterial then returns as a shared pointer. Without it the lab would recolour each
    // object using the same material.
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
    // The listeners hold this reference instead of a bare pointer, so a press after the lab is
    // gone finds null and does nothing.
    const eng::Ref<DesignLab> self(this);
    // One button from its template under its row, pressed into the lab (while the lab lives).
    auto make = [&](const eng::Prefab& prefab, eng::Transform* row, std::string name, void (DesignLab::*press)(int),
                    int index) -> eng::GameObject* {
        eng::GameObject* button = engine().Instantiate(prefab, row);
        if (!button) return nullptr;
        button->setName(std::move(name));
        if (auto* b = button->GetComponent<ui::Button>())
            b->onClick.AddListener([self, press, index] {
                if (DesignLab* lab = self.Get()) (lab->*press)(index);
            });
        return button;
    };
    for (std::size_t i = 0; i < Stickers.size(); ++i) {
        const int index = static_cast<int>(i);
        eng::GameObject* b = make(StickerUiPrefab, StickersScrollView, "StickerButton_" + std::to_string(i),
                                  &DesignLab::SetStickerButton, index);
        // A button that could not be made is skipped, so positions in stickerButtons_ can then
        // fall behind those in Stickers. The listener is not affected, since it keeps the index
        // into Stickers.
        if (!b) continue;
        if (auto* image = b->GetComponent<ui::Image>()) image->sprite = Stickers[i].stickerSprite;
        b->SetActive(true);
        stickerButtons_.emplace_back(b);
    }
    for (std::size_t i = 0; i < Colors.size(); ++i) {
        const int index = static_cast<int>(i);
        CustomColors& c = Colors[i];
        c.ColorCode = ColorToHex(c.Color);
        eng::GameObject* b = make(ColorUiPrefab, ColorsScrollView, "ColorButton_" + std::to_string(i),
                                  &DesignLab::SetColorButtons, index);
        if (!b) continue;
        // The button is drawn opaque whatever the colour's alpha, while SetColorButtons gives the
        // mesh the colour with its alpha unchanged.
        if (auto* image = b->GetComponent<ui::Image>()) image->color = {c.Color.x, c.Color.y, c.Color.z, 1.f};
        b->SetActive(true);
        colorButtons_.emplace_back(b);
    }
}

// Feedback comes before the checks, so a press is felt even when the index is out of range or
// there is no material to change.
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
