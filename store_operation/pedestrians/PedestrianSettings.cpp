/*
 * Turns a JSON text into checked pedestrian settings and copies them to a pool. Once the text
 * parses as an object, errors are gathered over all the fields, so one load can report several
 * mistakes. Settings are handed out only when there are no errors, so the caller gets a full set
 * or the reasons why not.
 */
#include "store_operation/pedestrians/PedestrianSettings.h"

#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

// Copies without checking; the ranges are enforced by the parser, so settings filled in by other
// code must keep to them themselves.
void PedestrianSettings::ApplyTo(PedestriansPoolManager& pool) const {
    pool.totalPooledPedestrians = totalPooledPedestrians;
    pool.maxActivePedestrians = maxActivePedestrians;
    pool.minDelay = minDelay;
    pool.maxDelay = maxDelay;
    pool.templateValues = templateValues;
}

PedestrianSettingsLoad ParsePedestrianSettings(const std::string& text, const std::string& fileName) {
    PedestrianSettingsLoad out;
    // The reader reports into out.errors, and that list decides at the end whether the settings
    // are handed out.
    eng::json::TableReader r(fileName, out.errors);
    eng::json::Json doc;
    if (!r.ParseObject(text, doc)) return out;
    // Filled in locally, so values read before an error do not reach the caller as a half-valid
    // set.
    PedestrianSettings s;
    struct IntField {
        const char* key;
        int* out;
        int min, max;
    };
    struct FloatField {
        const char* key;
        float* out;
        float min, max;
    };
    // Each row ties a key to its field and limits. The unknown-field check and the reading loops
    // both run over these tables, so a new setting needs just one row.
    const IntField ints[] = {{"totalPooledPedestrians", &s.totalPooledPedestrians, 0, 100},
                             {"maxActivePedestrians", &s.maxActivePedestrians, 0, 100}};
    const FloatField floats[] = {{"minDelay", &s.minDelay, 0, 600},
                                 {"maxDelay", &s.maxDelay, 0, 600},
                                 {"walkSpeed", &s.templateValues.walkSpeed, 0.1f, 10},
                                 {"walkStyleShuffle_Delay", &s.templateValues.walkStyleShuffle_Delay, 0.1f, 600},
                                 {"walkStyleChange_Time", &s.templateValues.walkStyleChange_Time, 0, 60}};
    // Catches misspelt keys: "minDelays" is reported here instead of being silently ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        for (const auto& f : ints) known = known || it.key() == f.key;
        for (const auto& f : floats) known = known || it.key() == f.key;
        if (!known) r.Error("", "unknown field " + r.Quoted(it.key()));
    }
    for (const auto& f : ints) {
        const eng::json::Json* v = r.Member(doc, "", f.key);
        if (!v) continue;
        // The type is tested first, since reading a number from a string would throw. The range is
        // tested as long long, so 5000000000 is refused before it could be cut down to an int. A
        // value written as 12.0 is refused as well, not being an integer in JSON terms.
        if (!v->is_number_integer() || v->get<long long>() < f.min || v->get<long long>() > f.max) {
            r.Error(std::string("/") + f.key,
                    "must be a whole number from " + std::to_string(f.min) + " to " + std::to_string(f.max) +
                        ", not " + v->dump());
            continue;
        }
        *f.out = v->get<int>();
    }
    for (const auto& f : floats) {
        const eng::json::Json* v = r.Member(doc, "", f.key);
        if (!v) continue;
        // Whole numbers are welcome here: 4 is read as 4.0.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < f.min ||
            v->get<double>() > f.max) {
            r.Error(std::string("/") + f.key, "must be a number from " + eng::json::Json(f.min).dump() + " to " +
                                                  eng::json::Json(f.max).dump() + ", not " + v->dump());
            continue;
        }
        *f.out = v->get<float>();
    }
    // Limits between two fields can be tested only after both are read: 30 active and 20 pooled
    // each pass their own range, but fail here. Equal numbers pass.
    if (s.maxActivePedestrians > s.totalPooledPedestrians)
        r.Error("/maxActivePedestrians", "must be at most totalPooledPedestrians (" +
                                             std::to_string(s.totalPooledPedestrians) + ")");
    if (s.minDelay > s.maxDelay) r.Error("/minDelay", "must be at most maxDelay");
    // One error anywhere withholds all the settings, including the fields that were read
    // correctly.
    if (out.errors.empty()) out.settings = s;
    return out;
}

PedestrianSettingsLoad LoadPedestrianSettings(const std::filesystem::path& assetsDir) {
    // The result has the same type as the parser's, so callers look at settings and errors in the
    // same way for a file as for a text.
    return eng::LoadContentFile(assetsDir / kPedestrianSettingsFile, kPedestrianSettingsFile, ParsePedestrianSettings);
}

}  // namespace garmora
