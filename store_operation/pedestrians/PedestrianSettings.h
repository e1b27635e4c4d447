#pragma once
// The street's pool as content (assets/characters/pedestrians.json):
//   {"totalPooledPedestrians": 10, "maxActivePedestrians": 2, "minDelay": 1, "maxDelay": 3,
//    "walkSpeed": 1.4, "walkStyleShuffle_Delay": 4, "walkStyleChange_Time": 0.6}
// Every field is required; the walkers are at most the pool, minDelay at most maxDelay. Each
// fault is "file: /pointer: reason".
#include <filesystem>
#include <string>
#include <vector>

#include "store_operation/pedestrians/PedestriansPoolManager.h"

namespace garmora {

struct PedestrianSettings {
    int totalPooledPedestrians = 10;
    int maxActivePedestrians = 2;
    float minDelay = 1.f, maxDelay = 3.f;
    PedestrianTemplateValues templateValues;

    void ApplyTo(PedestriansPoolManager& pool) const;
};

struct PedestrianSettingsLoad {
    PedestrianSettings settings;  // the defaults where the file is at fault
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

inline constexpr const char* kPedestrianSettingsFile = "characters/pedestrians.json";

PedestrianSettingsLoad ParsePedestrianSettings(const std::string& text, const std::string& fileName);
PedestrianSettingsLoad LoadPedestrianSettings(const std::filesystem::path& assetsDir);

}  // namespace garmora
