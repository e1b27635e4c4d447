#pragma once
// The layout table of the canvases the canvas layer builds (assets/ui/canvas_layer.json): the
// hint line at the bottom of the screen, the box look-at panel, and the cash and energy bars of
// the top bar. Positions are canvas units from the anchor: the bottom centre of the screen for
// the hint line, the centre for the box panel, the top centre for the bars.
//
//   {
//     "referenceResolution": [1280, 720],
//     "hintLine": { "sortOrder": 30, "position": [0, 110], "size": [1000, 64], "fontSize": 30,
//                   "background": "#00000099", "normalColor": "#FFFFFF", "redColor": "#FF3B30" },
//     "boxSpecsPanel": { "sortOrder": 20, "position": [-400, 40], "size": [360, 240],
//                        "background": "#000000B3" },
//     "topBar": { "sortOrder": 10,
//                 "cash":   { "position": [-170, -46], "size": [240, 60], "fontSize": 30,
//                             "background": "#2E7D32E6", "textColor": "#FFFFFF" },
//                 "energy": { ...the same fields... } }
//   }
//
// Colours are #RGB, #RRGGBB, #RRGGBBAA or a colour name. Every field is required; a missing or
// bad one is reported with the file and the field, and its built-in value is kept.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

namespace garmora {

struct TopBarItemLayout {
    eng::Vec2 position{0.f};
    eng::Vec2 size{200.f, 60.f};
    float fontSize = 30.f;
    eng::ui::Color background{0.f, 0.f, 0.f, 0.6f};
    eng::ui::Color textColor = eng::ui::Color::White();
};

struct CanvasLayerLayout {
    eng::Vec2 referenceResolution{1280.f, 720.f};
    struct {
        int sortOrder = 30;
        eng::Vec2 position{0.f, 110.f};
        eng::Vec2 size{1000.f, 64.f};
        float fontSize = 30.f;
        eng::ui::Color background{0.f, 0.f, 0.f, 0.6f};
        eng::ui::Color normalColor = eng::ui::Color::White();
        eng::ui::Color redColor{1.f, 0.23f, 0.19f, 1.f};
    } hintLine;
    struct {
        int sortOrder = 20;
        eng::Vec2 position{-400.f, 40.f};
        eng::Vec2 size{360.f, 240.f};
        eng::ui::Color background{0.f, 0.f, 0.f, 0.7f};
    } boxSpecsPanel;
    struct {
        int sortOrder = 10;
        TopBarItemLayout cash{{-170.f, -46.f}, {240.f, 60.f}};
        TopBarItemLayout energy{{110.f, -46.f}, {180.f, 60.f}};
    } topBar;
};

struct CanvasLayerLayoutLoad {
    CanvasLayerLayout layout;  // every field read, the built-in value where it could not be
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The file of the table, relative to the content folder.
inline constexpr std::string_view kCanvasLayerLayoutFile = "ui/canvas_layer.json";

CanvasLayerLayoutLoad LoadCanvasLayerLayout(const std::filesystem::path& assetsDir);
// Reads one document; fileName prefixes every error.
CanvasLayerLayoutLoad ParseCanvasLayerLayout(std::string_view text, std::string_view fileName);

}  // namespace garmora
