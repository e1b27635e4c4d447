/*
 * Turns the preview stage's JSON text into a settings value and checks the content the preview
 * depends on. Parsing goes on past a faulty field, so one run can report several faults, and the
 * settings are handed over only when none was found. The content check starts from that load,
 * looks the template up in the character table and then compares the canvas with the buttons and
 * the label the preview needs. Faults from all these steps end up in one list.
 */
#include "store_operation/preview/PreviewSettings.h"

#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "engine/ui/CanvasFile.h"
#include "store_operation/characters/CharacterTable.h"
#include "store_operation/preview/CusAnimChanger.h"

namespace garmora {
namespace {

using eng::json::Json;

struct Reader : eng::json::TableReader {
    using TableReader::TableReader;
    // An object member with only the given keys, or null (reported).
    const Json* Object(const Json& doc, const char* key, std::initializer_list<std::string_view> keys) {
        const Json* v = Member(doc, "", key);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Error(std::string("/") + key, "must be an object");
            return nullptr;
        }
        // An unknown key is reported but the object is still returned, so its known fields are
        // checked in the same run.
        for (auto it = v->begin(); it != v->end(); ++it) {
            bool known = false;
            for (auto k : keys) known = known || it.key() == k;
            if (!known) Error(std::string("/") + key, "unknown field " + Quoted(it.key()));
        }
        return v;
    }
    // n numbers within [lo, hi] at pointer; false (reported) otherwise.
    bool Numbers(const Json* o, const std::string& pointer, const char* key, std::size_t n, float lo, float hi,
                 float* out) {
        // A null object has been reported by Object already; failing quietly here avoids one more
        // error for each of its fields.
        if (!o) return false;
        const Json* v = Member(*o, pointer, key);
        if (!v) return false;
        const std::string at = pointer + "/" + key;
        // A single value may stand bare or in an array of one: with n = 1 both 45 and [45] pass.
        const bool one = n == 1 && v->is_number();
        if (!one && !(v->is_array() && v->size() == n)) {
            Error(at, n == 1 ? "must be a number" : "must be " + std::to_string(n) + " numbers");
            return false;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Json& e = one ? *v : (*v)[i];
            if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < lo || e.get<double>() > hi) {
                Error(at, "must be " + std::string(n == 1 ? "a number" : "numbers") + " from " + Json(lo).dump() +
                              " to " + Json(hi).dump() + ", not " + v->dump());
                return false;
            }
            // Elements are stored as they pass, so a bad third number leaves the first two already
            // in out. Callers with n above 1 therefore read into a scratch array and copy it only
            // on true; with n = 1 a failure writes nothing, so they can pass the setting itself.
            out[i] = e.get<float>();
        }
        return true;
    }
};

}  // namespace

PreviewSettingsLoad ParsePreviewSettings(const std::string& text, const std::string& fileName) {
    PreviewSettingsLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"template", "stage", "customer", "camera", "sun", "playAllSeconds"});
    PreviewSettings s;
    s.templateName = r.Text(doc, "", "template");
    float f[3];
    const Json* stage = r.Object(doc, "stage", {"position", "size", "color"});
    if (r.Numbers(stage, "/stage", "position", 3, -100, 100, f)) s.stagePosition = {f[0], f[1], f[2]};
    if (r.Numbers(stage, "/stage", "size", 3, 0.01f, 100, f)) s.stageSize = {f[0], f[1], f[2]};
    // The file gives three colour parts; alpha is fixed at 1 here.
    if (r.Numbers(stage, "/stage", "color", 3, 0, 1, f)) s.stageColor = {f[0], f[1], f[2], 1.f};
    const Json* customer = r.Object(doc, "customer", {"position", "yaw"});
    if (r.Numbers(customer, "/customer", "position", 3, -100, 100, f)) s.customerPosition = {f[0], f[1], f[2]};
    r.Numbers(customer, "/customer", "yaw", 1, -360, 360, &s.customerYaw);
    const Json* camera = r.Object(doc, "camera", {"height", "distance", "yaw", "shift", "fieldOfView"});
    r.Numbers(camera, "/camera", "height", 1, -10, 10, &s.cameraHeight);
    r.Numbers(camera, "/camera", "distance", 1, 0.5f, 50, &s.cameraDistance);
    r.Numbers(camera, "/camera", "yaw", 1, -360, 360, &s.cameraYaw);
    r.Numbers(camera, "/camera", "shift", 1, -10, 10, &s.cameraShift);
    r.Numbers(camera, "/camera", "fieldOfView", 1, 10, 120, &s.fieldOfView);
    // These two fields sit at the top level, so the document itself is the object and the pointer
    // is empty, which makes the reported place "/sun".
    if (r.Numbers(&doc, "", "sun", 2, -360, 360, f)) s.sun = {f[0], f[1]};
    r.Numbers(&doc, "", "playAllSeconds", 1, 0.1f, 60, &s.playAllSeconds);
    // All or nothing: s may mix values read with defaults, so a single error leaves out.settings
    // wholly at the defaults of the struct.
    if (out.errors.empty()) out.settings = s;
    return out;
}

PreviewSettingsLoad LoadPreviewSettings(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kPreviewSettingsFile, kPreviewSettingsFile, ParsePreviewSettings);
}

std::vector<std::string> AnimPreviewContentErrors(const std::filesystem::path& assetsDir) {
    PreviewSettingsLoad load = LoadPreviewSettings(assetsDir);
    // The list belongs to load, and ok() is judged by it, so ok() has to be asked before further
    // faults are added.
    std::vector<std::string>& errors = load.errors;
    if (load.ok()) {
        const CharacterTableLoad people = LoadCharacterContent(assetsDir);
        const CharacterTemplate* tpl = people.table.Find(load.settings.templateName);
        // With errors in the character table the template cannot be judged, so the check is
        // skipped; the table's own errors are not added to this list.
        if (people.ok() && (!tpl || tpl->kind != CharacterKind::Customer))
            errors.push_back(std::string(kPreviewSettingsFile) + ": /template: no customer template \"" +
                             load.settings.templateName + "\"");
    }
    // The canvas does not depend on the settings, so it is checked even when they failed to load.
    const eng::ui::CanvasFileLoad canvas = eng::ui::LoadCanvasFile(assetsDir, kAnimPreviewCanvasFile);
    errors.insert(errors.end(), canvas.errors.begin(), canvas.errors.end());
    if (canvas.spec) {
        eng::ui::BindingTable<eng::GameObject> table;
        // An operation's name is used twice, in the label shown in errors and as the path of its
        // button in the canvas, so renaming an operation means renaming its button too.
        for (const auto& op : CusAnimChanger::Operations())
            table.push_back({std::string("AnimPreview.") + op.name, op.name, eng::ui::NeedOf<eng::ui::Button>(), {}});
        for (const char* name : {"Female", "Male", "Previous", "Next", "PlayAll"})
            table.push_back({std::string("AnimPreview.") + name, name, eng::ui::NeedOf<eng::ui::Button>(), {}});
        table.push_back({"AnimPreview.label", "Label", eng::ui::NeedOf<eng::ui::Text>(), {}});
        eng::ui::CheckBindings(*canvas.spec, table, errors);
    }
    return errors;
}

}  // namespace garmora
