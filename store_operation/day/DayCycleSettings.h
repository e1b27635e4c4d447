#pragma once
// The clock of the store's day as content gives it (assets/layout/day_cycle.json):
//   { "dayDuration": 120, "startTime": 9, "endTime": 24 }
// dayDuration is the real seconds of a full 24-hour turn (above 0); startTime and endTime are the
// opening and closing hours (0 <= startTime < endTime <= 24).
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

struct DayCycleSettings {
    float dayDuration = 120.f;
    float startTime = 9.f;
    float endTime = 24.f;
};

struct DayCycleSettingsLoad {
    DayCycleSettings settings;  // the defaults where the file is at fault
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

DayCycleSettingsLoad ParseDayCycleSettings(const std::string& text, const std::string& fileName);
DayCycleSettingsLoad LoadDayCycleSettings(const std::filesystem::path& assetsDir);
DayCycleSettingsLoad LoadDayCycleSettings();

}  // namespace garmora
