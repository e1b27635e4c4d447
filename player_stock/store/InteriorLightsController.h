#pragma once
// The glow of the store's lamps: lit when the day ends (night), dark at scene start and from the
// next day on. Lamps of store expansions not bought stay dark.
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace garmora {

struct InteriorLight {
    eng::GameObject* LightGlow = nullptr;  // the lamp's glow
    eng::GameObject* lamp = nullptr;       // the lamp itself, when the scene names it

    void SetLight(bool state);
    void DisableLight() { SetLight(false); }
    // Takes the lamp's first child as its glow (none when the lamp has no child; unchanged
    // without a lamp).
    void GetLightGlowRef();
};

struct InteriorLightsHolder {
    std::vector<InteriorLight> interiorLights;  // the lamps of one store area
};

class InteriorLightsController : public eng::Component {
public:
    InteriorLightsHolder defaultInteriorLightsHolder;         // the base store's lamps
    std::vector<InteriorLightsHolder> interiorLightsHolders;  // entry i: expansion i + 1's lamps
    int expansionsUnlocked = -1;  // the highest expansion entry that may light

    // Every base lamp follows state; expansion lamps follow it only when that expansion is bought.
    void SetInteriorLight(bool state);
    void SetInteriorLights_ON() { SetInteriorLight(true); }
    void SetInteriorLights_OFF() { SetInteriorLight(false); }
    // Any glow lit now.
    bool AnyLit() const;
};

}  // namespace garmora
