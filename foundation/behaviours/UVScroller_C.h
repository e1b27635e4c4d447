#pragma once
// Scrolls the texture of its object's renderer: offset = (MainoffsetX, MainoffsetY) x game time
// since start x scrollSpeed, on the main texture, or with UseCustomTex on the texture named
// CustomTexName (a material here has one texture, "_MainTex"; another name has nothing to move).
//   update: sets the offset on this renderer's own material.
#include <string>

#include "engine/core/Component.h"

namespace garmora {

class UVScroller_C : public eng::Component {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    float scrollSpeed = 1.f;
    float MainoffsetX = 0;
    float MainoffsetY = 0;
    bool UseCustomTex = false;
    std::string CustomTexName;

protected:
    void Update() override;
};

}  // namespace garmora
