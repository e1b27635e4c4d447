/*
 * Turns picture names into files and reads how sprites are to be stretched. A name is first
 * checked by IsPictureName, then tried against an ordered list of folders, either one at a time by
 * FindPicture or for a whole tree by IndexPictures; both must keep the same precedence.
 * LoadSpriteSlices reads the border file and carries on past faulty entries. The names already
 * reported as missing are shared by the whole process behind a mutex.
 */
#include "engine/render/Pictures.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/persist/JsonRecord.h"
#include "engine/persist/TextFile.h"

namespace eng {
namespace fs = std::filesystem;

std::vector<fs::path> PictureFolders(const fs::path& assetsDir) {
    const fs::path root = assetsDir / "pictures";
    // The order is the precedence: for equal names the earlier folder wins.
    return {root / "renders", root / "sprites", root / "textures"};
}

std::vector<fs::path> PictureFolders() { return PictureFolders(AssetsDir()); }

bool IsPictureName(const std::string& name) {
    // Joining a folder with an absolute path would drop the folder, so a leading slash is refused.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(name)) {
        const std::string p = part.string();
        // A ".." part could climb out of the picture folders. A trailing slash, as in "ui/",
        // yields an empty last part and is refused too.
        if (p.empty() || p == "." || p == "..") return false;
    }
    return true;
}

std::optional<fs::path> FindPicture(const std::string& name, const std::vector<fs::path>& folders) {
    if (!IsPictureName(name)) return std::nullopt;
    for (const fs::path& folder : folders)
        for (const char* ext : {".png", ".jpg"}) {
            // The extension is appended, not replaced, so "box.v2" looks for "box.v2.png". Folders
            // come before extensions: a .jpg in the first folder beats a .png in the second.
            fs::path file = folder / (name + ext);
            std::error_code ec;
            // With the error code a file system failure counts as not found instead of throwing.
            if (fs::is_regular_file(file, ec)) return file;
        }
    return std::nullopt;
}

std::optional<fs::path> FindPicture(const std::string& name) { return FindPicture(name, PictureFolders()); }

std::map<std::string, fs::path> IndexPictures(const std::vector<fs::path>& folders) {
    std::map<std::string, fs::path> index;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        std::map<std::string, fs::path> here;  // this folder's, .png before .jpg
        // A failing step ends the walk of this folder; the names found so far are kept.
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path& p = it->path();
            const bool png = p.extension() == ".png";
            if ((!png && p.extension() != ".jpg") || !it->is_regular_file(ec)) continue;
            // Only the last extension goes, which mirrors FindPicture: "ui/box.v2.png" becomes
            // "ui/box.v2".
            std::string name = p.lexically_relative(folder).replace_extension().generic_string();
            if (!IsPictureName(name)) continue;
            auto [slot, added] = here.try_emplace(std::move(name), p);
            // Directory order is unspecified, so a .png must replace a .jpg that was met first.
            if (!added && png) slot->second = p;
        }
        index.merge(here);  // an earlier folder's name stays
    }
    return index;
}

std::vector<std::string> ListPictures(const std::vector<fs::path>& folders) {
    std::vector<std::string> names;
    for (auto& [name, file] : IndexPictures(folders)) names.push_back(name);
    return names;
}

// The pointer leads into the map, so it lasts only as long as this object and its entry.
const std::array<float, 4>* SpriteSlices::Find(const std::string& name) const {
    auto it = borders.find(name);
    return it == borders.end() ? nullptr : &it->second;
}

SpriteSlices LoadSpriteSlices(const fs::path& file, std::vector<std::string>* errors) {
    SpriteSlices out;
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;
    const std::string where = file.string();
    auto fail = [&](const std::string& path, const std::string& message) {
        if (errors) errors->push_back(where + ": " + path + ": " + message);
        else GM_WARN(where, ": ", path, ": ", message);
    };
    const std::optional<std::string> text = ReadTextFile(file);
    nlohmann::json j;
    std::string why;
    // Each test needs the one before it to have passed: the text is dereferenced only when it was
    // read, and j is inspected only when it was parsed.
    if (!text) why = "cannot be read";
    else if (!json::Parse(*text, j, &why, json::kContentLimits)) why = "not valid JSON: " + why;
    else if (!j.is_object()) why = "not a JSON object";
    if (!why.empty()) {
        fail("/", why);
        return out;
    }
    if (j.contains("pixelsPerUnit")) {
        const auto& p = j["pixelsPerUnit"];
        // A bad value keeps the default of 2 and reading goes on; 64 itself is accepted.
        if (p.is_number() && p.get<double>() > 0 && p.get<double>() <= 64) out.pixelsPerUnit = p.get<float>();
        else fail("/pixelsPerUnit", "must be a number above 0 and at most 64");
    }
    if (!j.contains("sliced")) return out;
    if (!j["sliced"].is_object()) {
        fail("/sliced", "must be an object of sprite names");
        return out;
    }
    for (const auto& [name, b] : j["sliced"].items()) {
        const std::string path = "/sliced/" + name;
        bool ok = b.is_array() && b.size() == 4;
        std::array<float, 4> v{};
        // The size is checked before any element is touched, and the loop stops at the first bad
        // border. 0 passes, 4096 does not.
        for (std::size_t i = 0; ok && i < 4; ++i) {
            ok = b[i].is_number() && b[i].get<double>() >= 0 && b[i].get<double>() < 4096;
            if (ok) v[i] = b[i].get<float>();
        }
        // One report per entry: a bad name hides a fault in its borders.
        if (!IsPictureName(name)) fail(path, "is not a picture name");
        else if (!ok) fail(path, "must be four borders [left, bottom, right, top], each from 0 to 4096 pixels");
        else out.borders[name] = v;
    }
    return out;
}

namespace {
std::mutex& WarnedMutex() {
    static std::mutex m;
    return m;
}
// Callers must hold WarnedMutex while they use the set.
std::set<std::string>& Warned() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

void WarnMissingPicture(const std::string& name) {
    {
        std::lock_guard lock(WarnedMutex());
        // insert tells whether the name was new, so test and record are one step under the lock.
        // The lock is released before the message is logged.
        if (!Warned().insert(name).second) return;
    }
    GM_WARN("no picture named '", name, "' in ", (AssetsDir() / "pictures").string(), "; drawn in its colour alone");
}

void ResetMissingPictureWarnings() {
    std::lock_guard lock(WarnedMutex());
    Warned().clear();
}

}  // namespace eng
