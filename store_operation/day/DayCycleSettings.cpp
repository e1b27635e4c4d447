#include "store_operation/day/DayCycleSettings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/persist/TextFile.h"

namespace garmora {

DayCycleSettingsLoad ParseDayCycleSettings(const std::string& text, const std::string& fileName) {
    DayCycleSettingsLoad out;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        out.errors.push_back(fileName + ": not valid JSON (" + e.what() + ")");
        return out;
    }
    if (!root.is_object()) {
        out.errors.push_back(fileName + ": expected an object");
        return out;
    }
    DayCycleSettings s;
    bool good = true;
    for (auto it = root.begin(); it != root.end(); ++it) {
        float* field = it.key() == "dayDuration" ? &s.dayDuration
                       : it.key() == "startTime" ? &s.startTime
                       : it.key() == "endTime"   ? &s.endTime
                                                 : nullptr;
        if (!field) {
            out.errors.push_back(fileName + ": " + it.key() + ": unknown field");
            good = false;
            continue;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            out.errors.push_back(fileName + ": " + it.key() + ": must be a number");
            good = false;
            continue;
        }
        *field = it->get<float>();
    }
    if (!(s.dayDuration > 0)) {
        out.errors.push_back(fileName + ": dayDuration: must be above 0");
        good = false;
    }
    if (s.startTime < 0 || s.endTime > 24 || !(s.endTime > s.startTime)) {
        out.errors.push_back(fileName + ": endTime: must be after startTime, both within 0..24");
        good = false;
    }
    if (good) out.settings = s;
    return out;
}

DayCycleSettingsLoad LoadDayCycleSettings(const std::filesystem::path& assetsDir) {
    const auto path = assetsDir / "layout" / "day_cycle.json";
    const auto text = eng::ReadTextFile(path);
    if (!text) {
        DayCycleSettingsLoad out;
        out.errors.push_back(path.string() + ": cannot be read");
        return out;
    }
    return ParseDayCycleSettings(*text, path.string());
}

DayCycleSettingsLoad LoadDayCycleSettings() { return LoadDayCycleSettings(eng::AssetsDir()); }

}  // namespace garmora
