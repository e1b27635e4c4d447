/*
 * Reads how long a gift box waits from a JSON table, returning the settings together with the
 * errors found, with parsing kept apart from file access.
 */
#include "progression/gifts/GiftBoxSettings.h"

#include "engine/persist/TextFile.h"
#include "player_stock/products/ContentReader.h"

namespace garmora {

GiftBoxSettingsLoad ParseGiftBoxSettings(std::string_view text, std::string_view fileName) {
    GiftBoxSettingsLoad out;
    ContentReader r(fileName, out.errors);
    eng::json::Json doc;
    // Text that cannot be parsed returns here with boxStayTime still at its default of 60.
    if (!r.Parse(std::string(text), doc)) return out;
    r.OnlyKeys(doc, "", {"boxStayTime"});
    r.Int(doc, "", "boxStayTime", true, 1, 600, out.settings.boxStayTime);
    return out;
}

GiftBoxSettingsLoad LoadGiftBoxSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kGiftBoxSettingsFile, std::string(kGiftBoxSettingsFile),
                                ParseGiftBoxSettings);
}

}  // namespace garmora
