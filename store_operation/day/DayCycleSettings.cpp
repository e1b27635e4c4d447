/*
 * Turns the day-clock JSON into settings, taking either the whole file or none of it: values
 * gather in a local copy, and a single fault leaves the result at its defaults. Both loaders end
 * in the same parser, the one without arguments supplying the assets folder.
 */
#include "store_operation/day/DayCycleSettings.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

DayCycleSettingsLoad ParseDayCycleSettings(const std::string& text, const std::string& fileName) {
    DayCycleSettingsLoad out;
    eng::json::Json root;
    if (!eng::json::TableReader(fileName, out.errors).ParseObject(text, root)) return out;
    DayCycleSettings s;
    bool good = true;
    // A bad key is noted and skipped instead of ending the loop, so one pass can report several
    // faults.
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
    // This tests the merged values, since an absent key keeps its default: a file holding just
    // endTime 8 fails against the default startTime of 9.
    if (s.startTime < 0 || s.endTime > 24 || !(s.endTime > s.startTime)) {
        out.errors.push_back(fileName + ": endTime: must be after startTime, both within 0..24");
        good = false;
    }
    if (good) out.settings = s;
    return out;
}

DayCycleSettingsLoad LoadDayCycleSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "layout" / "day_cycle.json", ParseDayCycleSettings);
}

DayCycleSettingsLoad LoadDayCycleSettings() { return LoadDayCycleSettings(eng::AssetsDir()); }

}  // namespace garmora
