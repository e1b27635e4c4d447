/*
 * Turns the text of the desktop controls file into a DesktopControls value or a list of errors,
 * and answers look-ups on the parsed bindings. The parser fills a local value and keeps going
 * after most faults, so one run can report several of them. The value reaches the caller only if
 * the error list is still empty at the end; otherwise the caller gets the defaults with no keys.
 * Loading from disk hands the same parser to the engine's content loader.
 */
#include "player_stock/player/DesktopControls.h"

#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {
constexpr const char* kNamedKeys[] = {".", ",", "Tab", "Enter", "Backspace", "Space", "WheelUp", "WheelDown"};
constexpr const char* kReservedKeys[] = {"W", "A", "S", "D"};
bool IsWheel(const std::string& key) { return key == "WheelUp" || key == "WheelDown"; }
}  // namespace

// Matching is exact and case-sensitive: "E" passes, "e" and "tab" do not. W, A, S and D pass here
// as letters, so the parser has to refuse them itself.
bool IsDesktopKeyName(const std::string& key) {
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) return true;
    for (const char* k : kNamedKeys)
        if (key == k) return true;
    return false;
}

// The pointer leads into the keys vector, so it must not be kept across a change to that vector.
const DesktopKeyBinding* DesktopControls::Find(const std::string& key) const {
    for (const DesktopKeyBinding& b : keys)
        if (b.key == key) return &b;
    return nullptr;
}

std::string DesktopControls::KeyOf(const std::string& button) const {
    for (const DesktopKeyBinding& b : keys) {
        if (IsWheel(b.key)) continue;
        for (const std::string& path : b.buttons)
            if (path == button) return b.key;
    }
    return {};
}

DesktopControlsLoad ParseDesktopControls(const std::string& text, const std::string& fileName) {
    DesktopControlsLoad out;
    eng::json::TableReader r(fileName, out.errors);
    eng::json::Json root;
    if (!r.ParseObject(text, root)) return out;
    r.OnlyKeys(root, "", {"mouseLook", "keys"});
    DesktopControls c;
    if (const eng::json::Json* look = r.Member(root, "", "mouseLook")) {
        if (!look->is_object()) {
            r.Error("mouseLook", "must be an object");
        } else {
            r.OnlyKeys(*look, "mouseLook", {"pixelsPerQuarterTurn", "atSensitivity"});
            auto positive = [&](const char* key, float& into) {
                const eng::json::Json* v = r.Member(*look, "mouseLook", key);
                if (!v) return;
                // The type test stands first, so get<double> is reached only for a number. 0 is
                // refused and 1e6 is still accepted; a refused or absent value leaves the default
                // in place.
                if (!v->is_number() || !std::isfinite(v->get<double>()) || !(v->get<double>() > 0) || v->get<double>() > 1e6)
                    r.Error(eng::json::TableReader::Sub("mouseLook", key), "must be a number above 0, not " + v->dump());
                else
                    into = v->get<float>();
            };
            positive("pixelsPerQuarterTurn", c.pixelsPerQuarterTurn);
            positive("atSensitivity", c.atSensitivity);
        }
    }
    if (const eng::json::Json* keys = r.Member(root, "", "keys")) {
        if (!keys->is_array()) r.Error("keys", "must be a list");
        else
            for (std::size_t i = 0; i < keys->size(); ++i) {
                const std::string at = eng::json::TableReader::At("keys", i);
                const eng::json::Json& k = (*keys)[i];
                if (!k.is_object()) {
                    r.Error(at, "must be an object");
                    continue;
                }
                r.OnlyKeys(k, at, {"key", "buttons"});
                DesktopKeyBinding b;
                b.key = r.Text(k, at, "key");
                if (!b.key.empty()) {
                    bool reserved = false;
                    // Reserved keys are tested before the name check, because "W" is also a valid
                    // A..Z name and would otherwise be bound.
                    for (const char* w : kReservedKeys) reserved = reserved || b.key == w;
                    if (reserved) r.Error(at + ".key", "\"" + b.key + "\" walks and takes no buttons");
                    else if (!IsDesktopKeyName(b.key)) r.Error(at + ".key", "unknown key \"" + b.key + "\"");
                    else if (c.Find(b.key)) r.Error(at + ".key", "\"" + b.key + "\" is bound twice");
                }
                if (const eng::json::Json* list = r.Member(k, at, "buttons")) {
                    if (!list->is_array() || list->empty()) r.Error(at + ".buttons", "must be a non-empty list of interface paths");
                    else
                        for (std::size_t j = 0; j < list->size(); ++j) {
                            const eng::json::Json& p = (*list)[j];
                            if (!p.is_string() || p.get_ref<const std::string&>().empty())
                                r.Error(eng::json::TableReader::At(at + ".buttons", j), "must be a non-empty text, not " + p.dump());
                            else
                                b.buttons.push_back(p.get<std::string>());
                        }
                }
                // The binding is added only now, so the duplicate test above sees earlier entries
                // and not this one: with two "E" entries the second is reported. Entries with
                // faults are added too, which does no harm because a reported error keeps c from
                // being handed out.
                c.keys.push_back(std::move(b));
            }
    }
    if (out.errors.empty()) out.controls = std::move(c);
    return out;
}

DesktopControlsLoad LoadDesktopControls(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kDesktopControlsFile, ParseDesktopControls);
}

}  // namespace garmora
