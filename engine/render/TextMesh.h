#pragma once
// Text standing in the world (price tags, signs). The text lies in its object's local XY plane
// and reads from in front (looking along the object's +Z); one line is `characterSize` world units
// high before the object's scale. Lines break at '\n'. Culled by its object's layer like meshes.
//   enable/disable: registers with the render system.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace eng {

class TextMesh : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string t) : text(std::move(t)) {}

    std::string text;
    Vec4 color{0.05f, 0.05f, 0.05f, 1.f};
    float characterSize = 0.1f;
    TextAlignment alignment = TextAlignment::Center;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
