#pragma once
// Keeps the HUD's top-left panels clear of the banner: while the banner shows, each listed panel
// stands lower by the banner's height, and goes back to its place when the banner hides. The
// panels are named by their paths in assets/services/ads.json ("banner": {"keepClear": [...]}).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

namespace eng::ui {
class RectTransform;
}

namespace garmora {

class BannerClearance : public eng::Component {
public:
    std::vector<std::string> keepClear;  // name paths of the panels to keep below the banner

    void Start() override;
    void LateUpdate() override;

private:
    struct Panel {
        eng::Ref<eng::ui::RectTransform> rect;
        eng::Vec2 home{0.f};  // its place with no banner, in its own units
    };
    std::vector<Panel> panels_;
    // What the panels were last set for: the banner showing, on a screen of this size.
    bool wasShowing_ = false;
    eng::Vec2 screen_{0.f};
};

}  // namespace garmora
