#include "store_operation/tipjar/TipJarSettings.h"

#include <charconv>
#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {
namespace {

using eng::json::Json;

std::string Shortest(double d) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

struct Reader : eng::json::TableReader {
    using TableReader::TableReader;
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
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"maxTipAmount", "perItem", "tipChance", "periodHours", "tipDelay", "fullPanelDelay", "model"});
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
    return out;
}

TipJarSettingsLoad LoadTipJarSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kTipJarSettingsFile, std::string(kTipJarSettingsFile), ParseTipJarSettings);
}

}  // namespace garmora
