/*
 * Turns the tip jar's JSON text into a settings struct plus a list of errors. The struct starts
 * with its defaults and a field is overwritten only when its value passes the type and range
 * checks, so one bad entry leaves that field at its default while the rest are still read and
 * their errors gathered. Loading runs the same parser on a file under the assets folder. Whether
 * the drop clip exists on disk is a separate check, made on settings that are already parsed.
 */
#include "store_operation/tipjar/TipJarSettings.h"

#include <charconv>
#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {
namespace {

using eng::json::Json;

// Without a precision, to_chars writes the shortest text that reads back as the same double, so a
// bound of 0.01 appears in an error as "0.01".
std::string Shortest(double d) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

struct Reader : eng::json::TableReader {
    using TableReader::TableReader;
    // Both bounds are inclusive and are tested on the double, before narrowing: 0.01 as a float is
    // about 0.0099999998, which would fail a lower bound of 0.01. On any error out keeps its old
    // value.
    void Number(const Json& o, const char* key, float& out, double lo, double hi, const std::string& path = "") {
        const std::string at = path + "/" + key;
        const Json* v = Member(o, path, key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>())) return Error(at, "must be a number");
        const double d = v->get<double>();
        if (d < lo) return Error(at, Shortest(d) + " is below " + Shortest(lo));
        if (d > hi) return Error(at, Shortest(d) + " is above " + Shortest(hi));
        out = static_cast<float>(d);
    }
};

}  // namespace

TipJarSettingsLoad ParseTipJarSettings(std::string_view text, std::string_view fileName) {
    TipJarSettingsLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    // Text that does not parse to an object yields plain defaults, so callers must look at ok()
    // before using the settings.
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "",
               {"maxTipAmount", "perItem", "tipChance", "periodHours", "tipDelay", "fullPanelDelay", "model", "sound"});
    TipJarSettings& s = out.settings;
    r.Number(doc, "maxTipAmount", s.maxTipAmount, 0.01, 100000);
    r.Number(doc, "perItem", s.perItem, 0, 1000);
    r.Number(doc, "tipChance", s.tipChance, 0, 1);
    r.Number(doc, "periodHours", s.periodHours, 0.01, 240);
    r.Number(doc, "tipDelay", s.tipDelay, 0, 60);
    r.Number(doc, "fullPanelDelay", s.fullPanelDelay, 0, 60);
    if (const Json* m = r.Member(doc, "", "model")) {
        if (!m->is_object()) {
            r.Error("/model", "must be an object");
        } else {
            r.OnlyKeys(*m, "/model", {"diameter", "height", "labelSize"});
            r.Number(*m, "diameter", s.diameter, 0.01, 2, "/model");
            r.Number(*m, "height", s.height, 0.01, 2, "/model");
            r.Number(*m, "labelSize", s.labelSize, 0.001, 1, "/model");
        }
    }
    if (const Json* snd = r.Member(doc, "", "sound")) {
        if (!snd->is_object()) {
            r.Error("/sound", "must be an object");
        } else {
            r.OnlyKeys(*snd, "/sound", {"clip", "volume"});
            if (const Json* clip = r.Member(*snd, "/sound", "clip")) {
                if (!clip->is_string() || clip->get_ref<const std::string&>().empty())
                    r.Error("/sound/clip", "must be a non-empty text");
                else
                    s.dropClip = clip->get<std::string>();
            }
            r.Number(*snd, "volume", s.dropVolume, 0, 1, "/sound");
        }
    }
    return out;
}

std::vector<std::string> TipJarSoundErrors(const TipJarSettings& settings, const std::filesystem::path& assetsDir) {
    const std::filesystem::path base = assetsDir / "sounds" / settings.dropClip;
    std::error_code ec;
    // concat appends the extension, so a dot inside the clip's name survives. The error_code
    // overload makes an unreadable path count as a missing file instead of throwing.
    for (const char* ext : {".wav", ".ogg"})
        if (std::filesystem::is_regular_file(std::filesystem::path(base).concat(ext), ec)) return {};
    return {std::string(kTipJarSettingsFile) + ": /sound/clip: no clip named \"" + settings.dropClip +
            "\" in the sounds folder"};
}

TipJarSettingsLoad LoadTipJarSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kTipJarSettingsFile, std::string(kTipJarSettingsFile), ParseTipJarSettings);
}

}  // namespace garmora
