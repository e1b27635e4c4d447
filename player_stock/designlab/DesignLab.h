#pragma once
// The design lab: one of a list of stickers put on one mesh and one of a list of colours on
// another, chosen from two scrolling rows of buttons. Nothing else refers to it and nothing is
// saved; a choice lasts as long as the scene.
//   start: both meshes' renderers exist; takes each renderer's own material (so objects sharing
//          the material are left alone), then builds the rows once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Transform;
struct Material;
}  // namespace eng

namespace garmora {

struct CustomColors {
    eng::Vec4 Color{1.f};
    std::string ColorCode;  // six hexadecimal digits, red, green, blue (filled in at start)
};

struct CustomStickers {
    std::string stickerTexture;  // the picture put on the sticker mesh
    std::string stickerSprite;   // the picture shown on its button
};

// "FF0000" for red: each channel clamped to 0..1, rounded to 0..255, two capital digits.
std::string ColorToHex(const eng::Vec4& color);

class DesignLab : public eng::Component {
public:
    std::vector<CustomColors> Colors;
    std::vector<CustomStickers> Stickers;
    eng::Prefab StickerUiPrefab, ColorUiPrefab;  // one button with an image each
    eng::Transform* StickersScrollView = nullptr;  // the rows' parents (scene objects)
    eng::Transform* ColorsScrollView = nullptr;
    eng::Ref<eng::GameObject> StickerMesh, ColorableMesh;
    std::shared_ptr<eng::Material> StickerMaterial, ColorableMaterial;  // taken at start

    // Creates one button per sticker ("StickerButton_0"...), then one per colour ("ColorButton_0"...,
    // filling in its code), in list order.
    void InitUi();
    // Puts sticker index on the sticker mesh / colour index on the colourable mesh.
    void SetStickerButton(int index);
    void SetColorButtons(int index);

    // The buttons InitUi made, in list order.
    const std::vector<eng::Ref<eng::GameObject>>& stickerButtons() const { return stickerButtons_; }
    const std::vector<eng::Ref<eng::GameObject>>& colorButtons() const { return colorButtons_; }

protected:
    void Start() override;

private:
    std::vector<eng::Ref<eng::GameObject>> stickerButtons_, colorButtons_;
};

}  // namespace garmora
