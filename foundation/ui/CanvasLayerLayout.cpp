/*
 * Turns the layout JSON into a CanvasLayerLayout that starts out filled with built-in values.
 * Reader's methods look up one field each, check its type and range, and overwrite the output only
 * when the value passes; otherwise they add an error and go on. One run therefore reports problems
 * from all over the file, and the caller gets a complete layout even when ok() is false. Only
 * unreadable text, invalid JSON or a root that is no object ends the reading early.
 */
#include "engine/persist/JsonRecord.h"
#include "foundation/ui/CanvasLayerLayout.h"

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ui/Graphic.h"
#include "engine/persist/TextFile.h"

namespace garmora {
namespace {

using Json = nlohmann::json;

// Holds a reference to the error list of the result being filled, so it must not be used after
// that result is gone.
struct Reader {
    std::string file;
    std::vector<std::string>& errors;

    void Error(const std::string& where, const std::string& what) { errors.push_back(file + ": " + where + ": " + what); }

    // The member of obj, or null with an error naming where it was looked for.
    const Json* Field(const Json& obj, const std::string& where, const char* key) {
        // At the top level there is no enclosing name, so the key itself stands as the place:
        // "hintLine: missing 'hintLine'". Inside an object the object is named: "hintLine: missing
        // 'fontSize'".
        auto it = obj.find(key);
        if (it == obj.end()) {
            Error(where.empty() ? key : where, std::string("missing '") + key + "'");
            return nullptr;
        }
        // Points into the parsed document, so it is valid only while that document lives
        // unchanged.
        return &*it;
    }
    static std::string Path(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

    // Catches misspelt names. Writing "fontsize" for "fontSize" gives two errors, one for the
    // unknown field here and one for the missing field when it is read.
    void OnlyKeys(const Json& obj, const std::string& where, std::initializer_list<std::string_view> allowed) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (auto a : allowed) known = known || it.key() == a;
            if (!known) Error(where.empty() ? it.key() : where, "unknown field '" + it.key() + "'");
        }
    }
    // The object at obj[key], or null (reported).
    const Json* Object(const Json& obj, const std::string& where, const char* key) {
        const Json* j = Field(obj, where, key);
        // A value of the wrong type is reported once and its contents are skipped, which avoids a
        // further error for each field inside it.
        if (j && !j->is_object()) {
            Error(Path(where, key), "must be an object, not " + j->dump());
            return nullptr;
        }
        return j;
    }
    void Number(const Json& obj, const std::string& where, const char* key, float& out, bool positive = false) {
        const Json* j = Field(obj, where, key);
        if (!j) return;
        // The type test must come first, since get<double>() throws on a value that is not a
        // number.
        if (!j->is_number() || (positive && j->get<double>() <= 0)) {
            Error(Path(where, key), std::string(positive ? "must be a number above 0" : "must be a number") +
                                        ", not " + j->dump());
            return;
        }
        out = j->get<float>();
    }
    void Integer(const Json& obj, const std::string& where, const char* key, int& out) {
        const Json* j = Field(obj, where, key);
        if (!j) return;
        // Tests how the number is written, not just its value: 30 passes, 30.0 is refused.
        if (!j->is_number_integer()) {
            Error(Path(where, key), "must be a whole number, not " + j->dump());
            return;
        }
        out = j->get<int>();
    }
    void Pair(const Json& obj, const std::string& where, const char* key, eng::Vec2& out, bool positive = false) {
        const Json* j = Field(obj, where, key);
        if (!j) return;
        // The length and both types are settled before any element is converted. With positive
        // set, both numbers must be above 0: a cash size of [240, 0] is reported as
        // "topBar.cash.size" and the built-in 240 by 60 remains.
        const bool ok = j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number() &&
                        (!positive || ((*j)[0].get<double>() > 0 && (*j)[1].get<double>() > 0));
        if (!ok) {
            Error(Path(where, key), std::string(positive ? "must be two numbers above 0" : "must be two numbers") +
                                        " [x, y], not " + j->dump());
            return;
        }
        out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
    }
    void Colour(const Json& obj, const std::string& where, const char* key, eng::ui::Color& out) {
        const Json* j = Field(obj, where, key);
        if (!j) return;
        // Parsed into a temporary so that a failed parse cannot disturb the built-in colour in
        // out.
        eng::ui::Color c;
        if (!j->is_string() || !eng::ui::ParseColor(j->get<std::string>(), c)) {
            Error(Path(where, key), "must be a colour (#RRGGBB, #RRGGBBAA or a name), not " + j->dump());
            return;
        }
        out = c;
    }
};

// Reads one bar; cash and energy share the same fields and differ only in the key, which also
// forms the error prefix, such as "topBar.cash". Positions may be negative, since they are
// offsets, but size and font size must be above 0.
void ReadBarItem(Reader& r, const Json& bar, const char* key, TopBarItemLayout& out) {
    const std::string where = std::string("topBar.") + key;
    const Json* j = r.Object(bar, "topBar", key);
    if (!j) return;
    r.OnlyKeys(*j, where, {"position", "size", "fontSize", "background", "textColor"});
    r.Pair(*j, where, "position", out.position);
    r.Pair(*j, where, "size", out.size, true);
    r.Number(*j, where, "fontSize", out.fontSize, true);
    r.Colour(*j, where, "background", out.background);
    r.Colour(*j, where, "textColor", out.textColor);
}

}  // namespace

CanvasLayerLayoutLoad ParseCanvasLayerLayout(std::string_view text, std::string_view fileName) {
    CanvasLayerLayoutLoad load;
    Reader r{std::string(fileName), load.errors};
    Json root;
    // Parsing failure yields a single error and leaves the whole built-in layout in place.
    if (std::string why; !eng::json::Parse(text, root, &why, eng::json::kContentLimits)) {
        r.Error("(file)", "not valid JSON: " + why);
        return load;
    }
    if (!root.is_object()) {
        r.Error("(file)", "not a JSON object");
        return load;
    }
    CanvasLayerLayout& l = load.layout;
    r.OnlyKeys(root, "", {"referenceResolution", "hintLine", "boxSpecsPanel", "topBar"});
    r.Pair(root, "", "referenceResolution", l.referenceResolution, true);
    // If the object is missing or of the wrong type, the block is skipped and this part keeps all
    // its built-in values; the parts after it are still read.
    if (const Json* h = r.Object(root, "", "hintLine")) {
        r.OnlyKeys(*h, "hintLine", {"sortOrder", "position", "size", "fontSize", "background", "normalColor", "redColor"});
        r.Integer(*h, "hintLine", "sortOrder", l.hintLine.sortOrder);
        r.Pair(*h, "hintLine", "position", l.hintLine.position);
        r.Pair(*h, "hintLine", "size", l.hintLine.size, true);
        r.Number(*h, "hintLine", "fontSize", l.hintLine.fontSize, true);
        r.Colour(*h, "hintLine", "background", l.hintLine.background);
        r.Colour(*h, "hintLine", "normalColor", l.hintLine.normalColor);
        r.Colour(*h, "hintLine", "redColor", l.hintLine.redColor);
    }
    if (const Json* b = r.Object(root, "", "boxSpecsPanel")) {
        r.OnlyKeys(*b, "boxSpecsPanel", {"sortOrder", "position", "size", "background"});
        r.Integer(*b, "boxSpecsPanel", "sortOrder", l.boxSpecsPanel.sortOrder);
        r.Pair(*b, "boxSpecsPanel", "position", l.boxSpecsPanel.position);
        r.Pair(*b, "boxSpecsPanel", "size", l.boxSpecsPanel.size, true);
        r.Colour(*b, "boxSpecsPanel", "background", l.boxSpecsPanel.background);
    }
    if (const Json* t = r.Object(root, "", "topBar")) {
        r.OnlyKeys(*t, "topBar", {"sortOrder", "cash", "energy"});
        r.Integer(*t, "topBar", "sortOrder", l.topBar.sortOrder);
        ReadBarItem(r, *t, "cash", l.topBar.cash);
        ReadBarItem(r, *t, "energy", l.topBar.energy);
    }
    return load;
}

// An unreadable file is handled like a bad one: built-in values plus an error, so callers need to
// look at ok() to notice. The full path is passed on as the prefix for the parser's errors.
CanvasLayerLayoutLoad LoadCanvasLayerLayout(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = assetsDir / kCanvasLayerLayoutFile;
    const auto text = eng::ReadTextFile(file);
    if (!text) {
        CanvasLayerLayoutLoad load;
        load.errors.push_back(file.string() + ": cannot be read; the built-in layout is used");
        return load;
    }
    return ParseCanvasLayerLayout(*text, file.string());
}

}  // namespace garmora
