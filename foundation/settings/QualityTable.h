#pragma once
// The graphics presets and per-layer culling distances of assets/settings/quality.json:
//   { "presets": [ { "name": "Low", "qualityIndex": 0, "minMemory": 0, "maxMemory": 3072,
//                    "useLayerCulling": true, "mainCameraFar": 60, "transparentGlass": false }, ... ],
//     "cullingLayers": [ { "layerName": "Furniture", "layerIndex": 6, "cullDistance": 30 }, ... ] }
// The presets are low, medium and high, with qualityIndex 0, 1 and 2 in that order. Every fault
// is reported as "settings/quality.json: /json/pointer: reason".
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/settings/LayerCulling.h"

namespace garmora {

struct QualityPreset {
    std::string name;
    int qualityIndex = 0;
    int minMemory = 0, maxMemory = 0;  // MB
    bool useLayerCulling = false;
    float mainCameraFar = 1000.f;
    bool transparentGlass = true;
};

struct QualityTable {
    std::vector<QualityPreset> presets;  // low, medium, high
    std::vector<CullingLayerData> cullingLayers;
};

struct QualityTableLoad {
    QualityTable table;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kQualityFile = "settings/quality.json";

QualityTableLoad ParseQualityTable(const std::string& text, const std::string& fileName);
QualityTableLoad LoadQualityTable(const std::filesystem::path& assetsDir);

}  // namespace garmora
