#pragma once
// The layout of the gameplay HUD and the joystick canvas, read from assets/ui/gameplay_hud.json:
// one entry per element, {"anchor": [x, y], "size": [w, h], "position": [x, y], "label": "..."}
// in canvas units of the 1280 x 720 reference screen ("label" only for buttons that show one).
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace garmora {

struct HudElementLayout {
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 size{100.f, 100.f};
    eng::Vec2 position{0.f};
    std::string label;
};

struct HudLayout {
    std::map<std::string, HudElementLayout> elements;
    std::vector<std::string> errors;  // each names the file and the field

    bool ok() const { return errors.empty(); }
    // The element's layout; a missing one is reported (once per load) and a default is used.
    const HudElementLayout& Of(const std::string& name);
    // The names every HUD builder needs.
    static const std::vector<std::string>& RequiredNames();
};

HudLayout LoadHudLayout();                              // from the assets folder
HudLayout ParseHudLayout(const std::string& text, const std::string& fileName);

}  // namespace garmora
