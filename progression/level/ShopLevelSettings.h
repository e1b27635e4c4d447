#pragma once
// The shop level's scene values as content gives them (assets/progression/shop_level.json):
//   { "customersPerLevelMultiplier": 5, "maxLevel": 100, "OnLvlUpResetDelay": 1, "xpImageFillTime": 0.5 }
// The multiplier and maxLevel are whole numbers above 0; the two times are seconds, 0 or more.
#include <filesystem>
#include <string>
#include <vector>

namespace garmora {

class ShopLevelController;

struct ShopLevelSettings {
    int customersPerLevelMultiplier = 5;
    int maxLevel = 100;
    float OnLvlUpResetDelay = 1.f;
    float xpImageFillTime = 0.5f;

    void ApplyTo(ShopLevelController& level) const;
};

struct ShopLevelSettingsLoad {
    ShopLevelSettings settings;  // the defaults where the file is at fault
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

ShopLevelSettingsLoad ParseShopLevelSettings(const std::string& text, const std::string& fileName);
ShopLevelSettingsLoad LoadShopLevelSettings(const std::filesystem::path& assetsDir);
ShopLevelSettingsLoad LoadShopLevelSettings();

}  // namespace garmora
