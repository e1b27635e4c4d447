/*
 * Turns the settings file's text into checked values plus a list of faults. A value is copied into
 * the settings only after it passes its test, so a refused one keeps its default and the others
 * are still read. Text that cannot be parsed as an object gives the defaults and the reader's
 * errors.
 */
#include "progression/storename/StoreNameSettings.h"

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "progression/storename/StoreNameText.h"

namespace garmora {

using eng::json::Json;

StoreNameSettingsLoad ParseStoreNameSettings(const std::string& text, const std::string& fileName) {
    StoreNameSettingsLoad out;
    eng::json::TableReader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"defaultStoreName", "maxInputLength", "previewFov"});
    StoreNameSettings& s = out.settings;
    // Read before the name, which is checked against this limit. If the limit is refused, the
    // default of 20 is used for that check.
    if (const Json* v = r.Member(doc, "", "maxInputLength")) {
        if (!v->is_number_integer() || v->get<long long>() < 1 || v->get<long long>() > 100)
            r.Error("/maxInputLength", v->dump() + " must be a whole number from 1 to 100");
        else
            s.maxInputLength = v->get<int>();
    }
    if (const Json* v = r.Member(doc, "", "defaultStoreName")) {
        const std::string name = v->is_string() ? v->get<std::string>() : std::string();
        const CleanedStoreName clean = CleanStoreName(name, s.maxInputLength);
        // The name must come through cleaning and trimming unchanged. With a limit of 5, "My
        // Store" is cleaned to "My St", differs, and is refused rather than shortened.
        if (!v->is_string() || TrimStoreName(name).empty() || clean.text != name || TrimStoreName(name) != name)
            r.Error("/defaultStoreName", v->dump() + " must be a name the signs can show, without blanks around it");
        else
            s.defaultStoreName = name;
    }
    if (const Json* v = r.Member(doc, "", "previewFov")) {
        if (!v->is_number() || v->get<double>() < 1 || v->get<double>() > 179)
            r.Error("/previewFov", v->dump() + " must be a number of degrees from 1 to 179");
        else
            s.previewFov = v->get<float>();
    }
    return out;
}

StoreNameSettingsLoad LoadStoreNameSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kStoreNameFile, kStoreNameFile, ParseStoreNameSettings);
}

}  // namespace garmora
