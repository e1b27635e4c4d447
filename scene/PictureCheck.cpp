/*
 * Gathers a message for each non-empty picture name in the content's JSON that no picture folder
 * provides. PictureErrors pairs a file with a filter on key and path; Walk goes down the parsed
 * document and hands the strings the filter takes to a callback, which looks the name up and
 * appends to the one shared error list. A file that cannot be read or parsed adds nothing here.
 */
#include "scene/PictureCheck.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"
#include "engine/render/Pictures.h"

namespace garmora {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Calls back for every string under a key the filter takes, with its JSON path.
void Walk(const Json& j, const std::string& path, const std::string& key,
          const std::function<bool(const std::string& key, const std::string& path)>& wanted,
          const std::function<void(const std::string& value, const std::string& path)>& found) {
    if (j.is_object()) {
        for (const auto& [k, v] : j.items()) Walk(v, path + "/" + k, k, wanted, found);
    } else if (j.is_array()) {
        // Elements keep the key of the array that holds them, so in {"boxSprites": ["a", "b"]}
        // both strings are tested as "boxSprites", at the paths /boxSprites/0 and /boxSprites/1.
        for (std::size_t i = 0; i < j.size(); ++i) Walk(j[i], path + "/" + std::to_string(i), key, wanted, found);
    } else if (j.is_string() && wanted(key, path)) {
        found(j.get<std::string>(), path);
    }
}

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: with a tail longer than s the unsigned subtraction would wrap
    // round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::vector<std::string> PictureErrors(const fs::path& assetsDir) {
    std::vector<std::string> errors;
    const std::vector<fs::path> folders = eng::PictureFolders(assetsDir);
    auto check = [&](const std::string& file, const std::function<bool(const std::string&, const std::string&)>& wanted) {
        const std::optional<std::string> text = eng::ReadTextFile(assetsDir / file);
        if (!text) return;  // the table's own loader reports a missing file
        // The one checked parse: nothing deeper than its limit reaches the walk below.
        Json j;
        if (!eng::json::Parse(*text, j, nullptr, eng::json::kContentLimits)) return;  // and bad syntax
        // The root path is empty, so paths start with "/", which the /cardPictures/ prefix test
        // below relies on.
        Walk(j, "", "", wanted, [&](const std::string& name, const std::string& path) {
            if (name.empty() || eng::FindPicture(name, folders)) return;
            errors.push_back(file + ": " + path + ": no picture named '" + name + "' in pictures/");
        });
    };
    // A product's pictures are named by its id.
    check("products/licenses.json", [](const std::string& key, const std::string& path) {
        // The path test keeps other ids out: /0/products/2/id is taken, /0/id is not.
        return key == "id" && path.find("/products/") != std::string::npos;
    });
    for (const char* file : {"furniture/furniture.json", "decor/decor.json"})
        check(file, [](const std::string& key, const std::string&) { return key == "render"; });
    check("layout/store.json", [](const std::string& key, const std::string&) { return key == "texture"; });
    check("progression/level_up.json", [](const std::string& key, const std::string& path) {
        return EndsWith(key, "Sprites") || path.rfind("/cardPictures/", 0) == 0;
    });
    // Canvases: every sprite field.
    std::error_code ec;
    // With the error_code overloads a missing ui folder skips the scan, and a failed step ends it
    // instead of throwing.
    if (fs::is_directory(assetsDir / "ui", ec))
        for (auto it = fs::recursive_directory_iterator(assetsDir / "ui", ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            check(fs::relative(it->path(), assetsDir).generic_string(), [](const std::string& key, const std::string&) {
                return key == "sprite" || EndsWith(key, "Sprite") || EndsWith(key, "sprite");
            });
        }
    eng::LoadSpriteSlices(assetsDir / "pictures" / "sprites" / "slices.json", &errors);
    return errors;
}

}  // namespace garmora
