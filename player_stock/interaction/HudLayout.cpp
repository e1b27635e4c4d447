/*
 * Turns the HUD layout file into a map of element layouts plus a list of errors. LoadHudLayout
 * reads the text and ParseHudLayout checks it entry by entry, with ReadPair handling the
 * two-number fields. Parsing goes on past a bad entry, so one run reports the problems of the
 * whole file. Callers look at ok() for the outcome and use Of for lookups, which also work when an
 * element was left out.
 */
#include "engine/persist/JsonRecord.h"
#include "player_stock/interaction/HudLayout.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/persist/TextFile.h"

namespace garmora {

namespace {
// A missing key counts as success and leaves out untouched; a wrong value adds an error and also
// leaves out untouched.
bool ReadPair(const nlohmann::json& j, const char* key, eng::Vec2& out, const std::string& where,
              std::vector<std::string>& errors) {
    if (!j.contains(key)) return true;  // optional: the default stays
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        errors.push_back(where + "." + key + ": expected two numbers");
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}
}  // namespace

const std::vector<std::string>& HudLayout::RequiredNames() {
    static const std::vector<std::string> names = {
        "crosshair",    "crosshairFill",  "actionBttn",         "actionBttnHighlighter",   "throwBttn",
        "throwBttnRed", "placeBoxBttn",   "openBoxBttn",        "closeBoxBttn",            "takeProductFromRackBttn",
        "placeFurnitureBttn", "rotateLeftBttn", "rotateRightBttn", "leaveCashCounterBttn", "storeBttn",
        "settingsBttn", "interiorDesignBttn", "joystickZone",   "joystickBase",            "joystickStick"};
    return names;
}

const HudElementLayout& HudLayout::Of(const std::string& name) {
    auto it = elements.find(name);
    if (it != elements.end()) return it->second;
    GM_WARN("HUD layout: no entry '", name, "'; a default size is used");
    // The operator[] inserts a default entry, so the next lookup of this name finds it and does
    // not warn again. Being a map entry, it keeps its address when others are added.
    return elements[name];
}

HudLayout ParseHudLayout(const std::string& text, const std::string& fileName) {
    HudLayout out;
    nlohmann::json root;
    if (std::string why; !eng::json::Parse(text, root, &why, eng::json::kContentLimits)) {
        out.errors.push_back(fileName + ": not valid JSON (" + why + ")");
        return out;
    }
    if (!root.is_object()) {
        out.errors.push_back(fileName + ": expected an object of elements");
        return out;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string where = fileName + ": " + it.key();
        if (!it->is_object()) {
            out.errors.push_back(where + ": expected an object");
            continue;
        }
        HudElementLayout l;
        bool good = ReadPair(*it, "anchor", l.anchor, where, out.errors);
        // ReadPair stands before && so that it runs even when good is already false; the other way
        // round, the first bad field would hide errors in the later ones.
        good = ReadPair(*it, "size", l.size, where, out.errors) && good;
        good = ReadPair(*it, "position", l.position, where, out.errors) && good;
        if (it->contains("label")) {
            if (it->at("label").is_string())
                l.label = it->at("label").get<std::string>();
            else {
                out.errors.push_back(where + ".label: expected a text");
                good = false;
            }
        }
        // A malformed size was not stored, so the default 100 x 100 passes here and the field is
        // reported once.
        if (l.size.x <= 0 || l.size.y <= 0) {
            out.errors.push_back(where + ".size: must be positive");
            good = false;
        }
        // One bad field drops the whole entry, its good fields included.
        if (good) out.elements[it.key()] = l;
    }
    // Looks in root and not in out.elements, so an entry rejected above is not reported as missing
    // too.
    for (const std::string& name : HudLayout::RequiredNames())
        if (!root.contains(name)) out.errors.push_back(fileName + ": " + name + ": missing");
    return out;
}

HudLayout LoadHudLayout() {
    const auto path = eng::AssetsDir() / "ui" / "gameplay_hud.json";
    const auto text = eng::ReadTextFile(path);
    if (!text) {
        HudLayout out;
        out.errors.push_back(path.string() + ": cannot be read");
        return out;
    }
    return ParseHudLayout(*text, path.string());
}

}  // namespace garmora
