#pragma once
// The checkout's money and counter as content gives it (assets/checkout/checkout.json):
//   { "endPanelLifeTime": 1.5, "stackYFactor": 0.03,
//     "denominations": [ { "value": 50, "label": "$50" }, ... ],
//     "templates": [ { "name": "50", "size": [0.14, 0.004, 0.07], "color": "#7CB342" }, ... ],
//     "tutorialKeys": { "reset": -1, "undo": -2, "ok": -3, "dot": -4 } }
// Each denomination is a change-panel button (largest first) and needs the money template whose
// name is its value written with a point ("0.25"); the till's end panel shows endPanelLifeTime
// seconds (above 0, at most 10); each item piled on the counter lies stackYFactor metres above
// the one below (0 to 0.5). The tutorial keys are the numbers the give-change guide uses for the
// Reset, Undo, OK and separator keys: each differs from every denomination, every keypad digit
// (0 to 9) and the others.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace garmora {

struct Denomination {
    float value = 0;
    std::string label;
};

struct MoneyTemplate {
    std::string name;
    eng::Vec3 size{0.1f};
    eng::Vec4 color{1.f};
};

// The counter view's lens: the angle it was framed at, for the screen it was framed on, and how
// the fit to another screen's aspect weighs its width against its height.
struct CounterCameraLens {
    float fieldOfView = 55.f;
    float referenceWidth = 1280.f, referenceHeight = 720.f;
    int mode = 2;                     // AspectFovFitter::WorkingMode
    float matchWidthOrHeight = 0.5f;  // the tablet weight; phones take the fitter's own
};

struct MoneyTable {
    float endPanelLifeTime = 1.5f;
    float stackYFactor = 0.1f;
    std::vector<Denomination> denominations;
    std::vector<MoneyTemplate> templates;
    float resetKey = -1.f, undoKey = -2.f, okKey = -3.f, dotKey = -4.f;
    CounterCameraLens counterCamera;
};

struct MoneyTableLoad {
    MoneyTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

MoneyTableLoad ParseMoneyTable(const std::string& text, const std::string& fileName);
MoneyTableLoad LoadMoneyTable(const std::filesystem::path& assetsDir);

}  // namespace garmora
