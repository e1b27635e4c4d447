/*
 * Reads the goal texts from JSON into ObjectiveTexts and collects the faults found on the way. A
 * field table drives the work: for each key it names the member to fill and whether the text must
 * hold a number slot. Parsing takes the text itself and needs no disk; the two load functions add
 * the file and the assets folder.
 */
#include "progression/objectives/ObjectiveTexts.h"

#include "engine/core/Assets.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {
namespace {

using eng::json::Json;

struct TextField {
    const char* key;
    std::string ObjectiveTexts::*field;
    bool numbered;  // the number goes where "{0}" stands
};

// A new text needs a row here and its key in the OnlyKeys list below; with the row alone, its key
// would count as unknown.
const TextField kFields[] = {
    {"default", &ObjectiveTexts::default_inst, false},
    {"license", &ObjectiveTexts::license_inst, true},
    {"storeExpansion", &ObjectiveTexts::storeExpansion_inst, true},
    {"counterLicense", &ObjectiveTexts::counterLicense_inst, false},
    {"counterUpdate", &ObjectiveTexts::counterUpdate_inst, true},
    {"cashierLicense", &ObjectiveTexts::cashierLicense_inst, false},
    {"storageLicense", &ObjectiveTexts::storageLicense_inst, false},
    {"storageExpansion", &ObjectiveTexts::storageExpansion_inst, true},
};

}  // namespace

ObjectiveTextsLoad ParseObjectiveTexts(std::string_view text, std::string_view fileName) {
    ObjectiveTextsLoad out;
    // The reader writes into out.errors, so each early return hands back the faults found so far.
    eng::json::TableReader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc)) return out;
    r.OnlyKeys(doc, "", {"debug", "texts"});
    if (const Json* debug = r.Member(doc, "", "debug")) {
        if (debug->is_boolean())
            out.texts.debug = debug->get<bool>();
        else
            r.Error("/debug", "must be true or false");
    }
    const Json* texts = r.Member(doc, "", "texts");
    if (!texts) return out;
    if (!texts->is_object()) {
        r.Error("/texts", "must be an object");
        return out;
    }
    r.OnlyKeys(*texts, "/texts",
               {"default", "license", "storeExpansion", "counterLicense", "counterUpdate", "cashierLicense",
                "storageLicense", "storageExpansion"});
    // A faulty text is reported and skipped, so the rest are still checked and its member keeps
    // its default.
    for (const TextField& f : kFields) {
        const std::string at = std::string("/texts/") + f.key;
        const Json* v = r.Member(*texts, "/texts", f.key);
        if (!v) continue;
        if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
            r.Error(at, "must be a non-empty text");
            continue;
        }
        const std::string& s = v->get_ref<const std::string&>();
        const bool hasSlot = s.find("{0}") != std::string::npos;
        // For "license", "Buy licence {0}" passes and "Buy a licence" is reported, as its number
        // would have nowhere to go.
        if (f.numbered && !hasSlot) {
            r.Error(at, "needs \"{0}\"");
            continue;
        }
        if (!f.numbered && hasSlot) {
            r.Error(at, "takes no number: \"{0}\" would show as it is");
            continue;
        }
        // Reached only by a text that passed the checks above; the member pointer picks the field.
        out.texts.*f.field = s;
    }
    return out;
}

ObjectiveTextsLoad LoadObjectiveTexts(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kObjectiveTextsFile, std::string(kObjectiveTextsFile), ParseObjectiveTexts);
}

ObjectiveTextsLoad LoadObjectiveTexts() { return LoadObjectiveTexts(eng::AssetsDir()); }

}  // namespace garmora
