/*
 * Reads the consent form's settings from JSON text. The path overload passes ParseConsentSettings
 * to the engine's content loader, and the parser collects errors beside the settings, so a bad
 * field keeps its default while the rest are still read.
 */
#include "services/consent/ConsentSettings.h"

#include <cctype>

#include "engine/core/Assets.h"
#include "engine/persist/PointerTableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

ConsentSettingsLoad ParseConsentSettings(const std::string& text, const std::string& fileName) {
    ConsentSettingsLoad out;
    eng::json::PointerTableReader r(fileName, out.errors);
    eng::json::Json root;
    if (!r.ParseObject(text, root)) return out;
    r.OnlyKeys(root, "/", {"testDeviceHashedId", "isDebug"});
    if (const eng::json::Json* id = r.Field(root, "", "testDeviceHashedId")) {
        // The type is tested first because get_ref to a string fails on any other JSON type; 31 or
        // 33 characters are refused here, before the digits are looked at.
        bool good = id->is_string() && id->get_ref<const std::string&>().size() == 32;
        if (good)
            for (char c : id->get_ref<const std::string&>()) good = good && std::isxdigit(static_cast<unsigned char>(c));
        if (good) out.settings.testDeviceHashedId = id->get<std::string>();
        else r.Error("/testDeviceHashedId", "must be 32 hexadecimal digits");
    }
    r.Bool(root, "", "isDebug", out.settings.isDebug);
    return out;
}

ConsentSettingsLoad LoadConsentSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / "services" / "consent.json", "services/consent.json", ParseConsentSettings);
}

ConsentSettingsLoad LoadConsentSettings() { return LoadConsentSettings(eng::AssetsDir()); }

}  // namespace garmora
