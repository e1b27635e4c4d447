/*
 * Turns the text of the quality file into presets and culling layers, and gathers the faults it
 * finds instead of stopping at the first. A small reader adds positive distances and lists to the
 * engine's pointer-based field checks. Loading hands the parser to the engine's file loader, so
 * parsing itself never touches the disk. Errors and table travel together in one result, and a
 * single error empties the whole table.
 */
#include "foundation/settings/QualityTable.h"

#include <cmath>

#include "engine/persist/PointerTableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {

using eng::json::Json;

// Fields named by JSON pointer ("/presets/0/maxMemory"), as the start's content check words them.
class Reader : public eng::json::PointerTableReader {
public:
    using PointerTableReader::PointerTableReader;

    bool Distance(const Json& o, const std::string& at, const char* key, float& out) {
        const Json* v = Field(o, at, key);
        if (!v) return false;
        // Written as !(x > 0), so zero and negative numbers are both refused. A whole number such
        // as 60 passes as well as 60.5.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || !(v->get<double>() > 0)) {
            Error(at + "/" + key, "must be a number above 0");
            return false;
        }
        out = v->get<float>();
        return true;
    }
    const Json* List(const Json& doc, const char* key) {
        const Json* v = Field(doc, "", key);
        // A wrong type gives null just as an absent field does, so the caller skips that list and
        // still checks the other one.
        if (v && !v->is_array()) {
            Error(std::string("/") + key, "must be a list");
            return nullptr;
        }
        return v;
    }
};

// 2 to the power 30, which still fits the int fields the memory limits are read into.
constexpr long kMaxMemoryMb = 1L << 30;
constexpr const char* kPresetNames[] = {"Low", "Medium", "High"};

}  // namespace

QualityTableLoad ParseQualityTable(const std::string& text, const std::string& fileName) {
    QualityTableLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc, R"( with "presets" and "cullingLayers")")) return out;
    r.OnlyKeys(doc, "/", {"presets", "cullingLayers"});
    if (const Json* presets = r.List(doc, "presets")) {
        if (presets->size() != 3) r.Error("/presets", "must hold three presets: low, medium and high");
        for (std::size_t i = 0; i < presets->size(); ++i) {
            const Json& p = (*presets)[i];
            const std::string at = "/presets/" + std::to_string(i);
            if (!p.is_object()) {
                r.Error(at, "must be an object");
                continue;
            }
            r.OnlyKeys(p, at, {"name", "qualityIndex", "minMemory", "maxMemory", "useLayerCulling", "mainCameraFar",
                               "transparentGlass"});
            QualityPreset q;
            // Each read stands to the left of && so that it runs even after an earlier one failed;
            // with good first, one bad field would hide the faults of those after it.
            bool good = r.Text(p, at, "name", q.name);
            good = r.Int(p, at, "qualityIndex", 0, 2, q.qualityIndex) && good;
            // A preset's place decides its index: 2 in the second preset gives "2 must be 1
            // (Medium)". The i < 3 test also keeps kPresetNames from being read past its end when
            // the list is too long.
            if (good && i < 3 && q.qualityIndex != static_cast<int>(i))
                r.Error(at + "/qualityIndex", std::to_string(q.qualityIndex) + " must be " + std::to_string(i) +
                                                  " (" + kPresetNames[i] + ")");
            good = r.Int(p, at, "minMemory", 0, kMaxMemoryMb, q.minMemory) && good;
            good = r.Int(p, at, "maxMemory", 0, kMaxMemoryMb, q.maxMemory) && good;
            // Compared only while every earlier field is good, since a failed read may leave a
            // default that would cause a misleading second error. Equal limits are allowed.
            if (good && q.maxMemory < q.minMemory)
                r.Error(at + "/maxMemory", std::to_string(q.maxMemory) + " is below minMemory " +
                                               std::to_string(q.minMemory));
            good = r.Bool(p, at, "useLayerCulling", q.useLayerCulling) && good;
            good = r.Distance(p, at, "mainCameraFar", q.mainCameraFar) && good;
            good = r.Bool(p, at, "transparentGlass", q.transparentGlass) && good;
            out.table.presets.push_back(q);
        }
    }
    if (const Json* layers = r.List(doc, "cullingLayers")) {
        for (std::size_t i = 0; i < layers->size(); ++i) {
            const Json& l = (*layers)[i];
            const std::string at = "/cullingLayers/" + std::to_string(i);
            if (!l.is_object()) {
                r.Error(at, "must be an object");
                continue;
            }
            r.OnlyKeys(l, at, {"layerName", "layerIndex", "cullDistance"});
            CullingLayerData d;
            r.Text(l, at, "layerName", d.layerName);
            r.Int(l, at, "layerIndex", 0, eng::kLayerCount - 1, d.layerIndex);
            r.Int(l, at, "cullDistance", 0, 100000, d.cullDistance);
            out.table.cullingLayers.push_back(d);
        }
    }
    // Entries with faults were added above too, so the table is dropped as a whole; callers see a
    // full table or an empty one.
    if (!out.ok()) out.table = {};
    return out;
}

QualityTableLoad LoadQualityTable(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kQualityFile, kQualityFile, ParseQualityTable);
}

}  // namespace garmora
