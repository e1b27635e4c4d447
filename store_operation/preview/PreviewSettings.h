#pragma once
// The animation preview stage as content (assets/characters/preview.json):
//   {"template": "CustomerF1",                 a customer template of characters.json
//    "stage": {"position": [x, y, z], "size": [x, y, z], "color": [r, g, b]},
//    "customer": {"position": [x, y, z], "yaw": degrees},
//    "camera": {"height": m, "distance": m, "yaw": degrees, "shift": m, "fieldOfView": degrees},
//    "sun": [pitch, yaw], "playAllSeconds": s}
// Every fault is "file: /pointer: reason".
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace garmora {

struct PreviewSettings {
    std::string templateName = "CustomerF1";
    eng::Vec3 stagePosition{0.f, -0.05f, 0.f}, stageSize{4.f, 0.1f, 4.f};
    eng::Vec4 stageColor{0.55f, 0.52f, 0.48f, 1.f};
    eng::Vec3 customerPosition{0.f};
    float customerYaw = 180.f;
    float cameraHeight = 1.4f, cameraDistance = 3.2f, cameraYaw = 180.f, cameraShift = -1.f, fieldOfView = 45.f;
    eng::Vec2 sun{50.f, 150.f};
    float playAllSeconds = 2.f;
};

struct PreviewSettingsLoad {
    PreviewSettings settings;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kPreviewSettingsFile = "characters/preview.json";
inline constexpr const char* kAnimPreviewCanvasFile = "anim_preview_canvas";

PreviewSettingsLoad ParsePreviewSettings(const std::string& text, const std::string& fileName);
PreviewSettingsLoad LoadPreviewSettings(const std::filesystem::path& assetsDir);
// The preview's content: its settings, its template among the customers of the character table,
// and the canvas with a button for each pose operation, Female, Male, Previous, Next, Play All and
// the label.
std::vector<std::string> AnimPreviewContentErrors(const std::filesystem::path& assetsDir);

}  // namespace garmora
