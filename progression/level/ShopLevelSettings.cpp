/*
 * Turns the shop level's JSON text into four tuning values and copies them onto the controller.
 * Parsing is all or nothing: it goes through the whole object, gathers an error for each faulty
 * field, and hands over the parsed values only if there was none. One bad number therefore leaves
 * all four at their defaults.
 */
#include "progression/level/ShopLevelSettings.h"

#include <cmath>

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "progression/level/ShopLevelController.h"

namespace garmora {

void ShopLevelSettings::ApplyTo(ShopLevelController& level) const {
    level.customersPerLevelMultiplier = customersPerLevelMultiplier;
    level.maxLevel = maxLevel;
    level.OnLvlUpResetDelay = OnLvlUpResetDelay;
    level.xpImageFillTime = xpImageFillTime;
}

ShopLevelSettingsLoad ParseShopLevelSettings(const std::string& text, const std::string& fileName) {
    ShopLevelSettingsLoad out;
    eng::json::Json root;
    if (!eng::json::TableReader(fileName, out.errors).ParseObject(text, root)) return out;
    ShopLevelSettings s;
    const size_t before = out.errors.size();
    auto fail = [&](const std::string& key, const char* why) { out.errors.push_back(fileName + ": " + key + ": " + why); };
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        // At most one of the two pointers is set, and its type picks the check below; a key that
        // sets neither is reported as unknown. Both point into the local s, so out stays untouched
        // until the end.
        int* whole = key == "customersPerLevelMultiplier" ? &s.customersPerLevelMultiplier
                     : key == "maxLevel"                  ? &s.maxLevel
                                                          : nullptr;
        float* seconds = key == "OnLvlUpResetDelay" ? &s.OnLvlUpResetDelay
                         : key == "xpImageFillTime" ? &s.xpImageFillTime
                                                    : nullptr;
        if (whole) {
            // The type test comes first because get throws on a string. Reading as long long lets
            // 3000000000 fail the range test instead of being narrowed to an int.
            if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 100000)
                fail(key, "must be a whole number from 1 to 100000");
            else
                *whole = it->get<int>();
        } else if (seconds) {
            if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0)
                fail(key, "must be a number of seconds, 0 or more");
            else
                *seconds = it->get<float>();
        } else {
            fail(key, "unknown field");
        }
    }
    if (out.errors.size() == before) out.settings = s;
    return out;
}

ShopLevelSettingsLoad LoadShopLevelSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "progression" / "shop_level.json", ParseShopLevelSettings);
}

ShopLevelSettingsLoad LoadShopLevelSettings() { return LoadShopLevelSettings(eng::AssetsDir()); }

}  // namespace garmora
