/*
 * Turns clips documents into checked, read-only Clip objects and keeps them by name. LoadFolder
 * parses each file and hands it to LoadDocument, which runs the entries through a ClipReader and
 * passes the accepted clips to Add. Reading carries on after most faults, so one pass can report
 * many of them, all in the library's one error list. A clip gets in only when reading it added
 * nothing to that list. The lookups return null for an unknown name.
 */
#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <cmath>

#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"

namespace eng::anim {
namespace {

using json::Json;
using json::TableReader;

struct ClipReader : TableReader {
    using TableReader::TableReader;

    // Writes out only on success, so after a failure the caller's variable still holds what it had
    // before.
    bool Number(const Json& v, const std::string& path, float& out) {
        if (!v.is_number() || !std::isfinite(v.get<double>())) {
            Error(path, "must be a number, not " + v.dump());
            return false;
        }
        out = v.get<float>();
        return true;
    }

    // [[time, x, y, z], ...] with rising times; false after reporting a fault.
    template <class Key, class Make>
    bool Keys(const Json& list, const std::string& path, std::vector<Key>& out, Make make) {
        if (!list.is_array() || list.empty()) {
            Error(path, "must be a list of [time, x, y, z] keys");
            return false;
        }
        bool ok = true;
        // A bad key is reported and skipped rather than ending the loop, so the later keys are
        // checked as well. ok remembers that something failed.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = TableReader::At(path, i);
            const Json& k = list[i];
            if (!k.is_array() || k.size() != 4) {
                Error(at, "must be [time, x, y, z], not " + k.dump());
                ok = false;
                continue;
            }
            float v[4];
            bool good = true;
            // Number stands before "&& good" so that it runs for all four values. With [0, "a", 1,
            // "b"] both texts are reported, not just the first.
            for (int c = 0; c < 4; ++c) good = Number(k[c], TableReader::At(at, c), v[c]) && good;
            if (!good) {
                ok = false;
                continue;
            }
            if (v[0] < 0) {
                Error(at, "time must be 0 or more");
                ok = false;
                continue;
            }
            // Compared with the last accepted key, since rejected ones never enter out. Equal
            // times are refused too: after a key at 0.5, another at 0.5 is a fault and 0.6 is
            // fine.
            if (!out.empty() && v[0] <= out.back().time) {
                Error(at, "key times must rise");
                ok = false;
                continue;
            }
            out.push_back(Key{v[0], make(Vec3{v[1], v[2], v[3]})});
        }
        return ok;
    }

    // Fills a clip field by field and decides at the end whether to return it. A fault in one
    // field does not stop the others from being read, so the half-filled clip must not leave this
    // method before the error count is compared.
    std::optional<Clip> ReadClip(const Json& j, const std::string& path) {
        if (!j.is_object()) {
            Error(path, "must be an object");
            return std::nullopt;
        }
        // The list may already hold faults of earlier clips or files, so a clip is judged by
        // whether the count has grown since here, not by whether the list is empty.
        const std::size_t before = errors_.size();
        OnlyKeys(j, path, {"name", "length", "loop", "tracks", "events"});
        Clip clip;
        if (const Json* n = Member(j, path, "name")) {
            if (n->is_string() && !n->get<std::string>().empty())
                clip.name = n->get<std::string>();
            else
                Error(Sub(path, "name"), "must be a non-empty text");
        }
        if (const Json* l = Member(j, path, "loop", false)) {
            if (l->is_boolean())
                clip.loop = l->get<bool>();
            else
                Error(Sub(path, "loop"), "must be true or false");
        }
        // The latest key or event time seen so far, over all tracks and events. It becomes the
        // default length and the least length the document may give.
        float last = 0;
        if (const Json* tracks = Member(j, path, "tracks")) {
            if (!tracks->is_array()) Error(Sub(path, "tracks"), "must be a list");
            // The type is tested again in the loop condition, so a value that is not a list is
            // reported once and then skipped.
            for (std::size_t i = 0; tracks->is_array() && i < tracks->size(); ++i) {
                const std::string at = At(Sub(path, "tracks"), i);
                const Json& t = (*tracks)[i];
                if (!t.is_object()) {
                    Error(at, "must be an object");
                    continue;
                }
                OnlyKeys(t, at, {"node", "position", "rotation", "scale"});
                ClipTrack track;
                if (const Json* n = Member(t, at, "node")) {
                    if (n->is_string())
                        track.node = n->get<std::string>();
                    else
                        Error(Sub(at, "node"), "must be a text");
                }
                auto asVec = [](const Vec3& v) { return v; };
                if (const Json* k = Member(t, at, "position", false)) Keys(*k, Sub(at, "position"), track.position, asVec);
                // The three kinds of key share one reader and differ only in the last step:
                // rotation values go through Euler as they are stored, the others are kept as
                // given.
                if (const Json* k = Member(t, at, "rotation", false))
                    Keys(*k, Sub(at, "rotation"), track.rotation, [](const Vec3& e) { return Euler(e); });
                if (const Json* k = Member(t, at, "scale", false)) Keys(*k, Sub(at, "scale"), track.scale, asVec);
                if (track.position.empty() && track.rotation.empty() && track.scale.empty())
                    Error(at, "keys nothing (give \"position\", \"rotation\" or \"scale\")");
                for (auto& k : track.position) last = std::max(last, k.time);
                for (auto& k : track.rotation) last = std::max(last, k.time);
                for (auto& k : track.scale) last = std::max(last, k.time);
                clip.tracks.push_back(std::move(track));
            }
        }
        if (const Json* events = Member(j, path, "events", false)) {
            if (!events->is_array()) Error(Sub(path, "events"), "must be a list");
            for (std::size_t i = 0; events->is_array() && i < events->size(); ++i) {
                const std::string at = At(Sub(path, "events"), i);
                const Json& e = (*events)[i];
                if (!e.is_object()) {
                    Error(at, "must be an object");
                    continue;
                }
                OnlyKeys(e, at, {"time", "function", "int"});
                ClipEvent ev;
                // The sign is tested only after Number has succeeded, so a value that is not a
                // number gets one message, not two.
                if (const Json* t = Member(e, at, "time"); t && Number(*t, Sub(at, "time"), ev.time) && ev.time < 0)
                    Error(Sub(at, "time"), "must be 0 or more");
                if (const Json* f = Member(e, at, "function")) {
                    if (f->is_string() && !f->get<std::string>().empty())
                        ev.function = f->get<std::string>();
                    else
                        Error(Sub(at, "function"), "must be a non-empty text");
                }
                if (const Json* n = Member(e, at, "int", false)) {
                    if (n->is_number_integer())
                        ev.intParameter = n->get<int>();
                    else
                        Error(Sub(at, "int"), "must be a whole number");
                }
                last = std::max(last, ev.time);
                clip.events.push_back(std::move(ev));
            }
            // Unlike keys, events may be written in any order. The stable sort keeps those with
            // equal times in document order: times 0.5, 0.2, 0.5 become 0.2, then the first 0.5,
            // then the second.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        // Set before "length" is looked at, so it stands when none is given. With a last key at
        // 0.5, a given length of 0.8 is taken and leaves 0.3 s after that key, while 0.4 is a
        // fault.
        clip.length = last;
        if (const Json* l = Member(j, path, "length", false)) {
            float len = 0;
            if (Number(*l, Sub(path, "length"), len)) {
                if (len < last)
                    Error(Sub(path, "length"), "must reach the last key and event (" + std::to_string(last) + " s)");
                clip.length = len;
            }
        }
        // A clip with a single key at 0 and no length ends up here. It is reported only when
        // nothing else was wrong, because an earlier fault may be the very reason that no time was
        // gathered.
        if (!(clip.length > 0) && errors_.size() == before) Error(path, "lasts no time (give \"length\" or later keys)");
        if (errors_.size() != before) return std::nullopt;
        return clip;
    }
};

}  // namespace

void ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // With the error code passed in, a folder that does not exist gives false instead of throwing,
    // and nothing is reported.
    if (!std::filesystem::is_directory(folder, ec)) return;
    std::vector<std::filesystem::path> files;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and the first definition of a name wins, so sorting makes
    // the outcome repeatable. If a.json and b.json both define "Open", the one in a.json is kept
    // and b.json gets the error.
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        const std::string name = file.string();
        auto text = ReadTextFile(file);
        if (!text) {
            errors_.push_back(name + ": cannot be read");
            continue;
        }
        // Read within the content limits, as every content table is.
        Json doc;
        if (std::string why; !json::Parse(*text, doc, &why, json::kContentLimits)) {
            errors_.push_back(name + ": " + why);
            continue;
        }
        LoadDocument(doc, name);
    }
}

void ClipLibrary::LoadDocument(const json::Json& document, const std::string& file) {
    ClipReader r(file, errors_);
    if (!document.is_object()) {
        r.Error("", "must be an object with \"clips\"");
        return;
    }
    r.OnlyKeys(document, "", {"clips"});
    const Json* clips = r.Member(document, "", "clips");
    if (!clips) return;
    if (!clips->is_array()) {
        r.Error("clips", "must be a list");
        return;
    }
    for (std::size_t i = 0; i < clips->size(); ++i) {
        const std::string at = TableReader::At("clips", i);
        auto clip = r.ReadClip((*clips)[i], at);
        // Only the faulty clip is left out; the rest of the document still loads.
        if (!clip) continue;
        // fileOf_ knows only clips that came from documents. A clip put in by a direct call to Add
        // is not seen here, and a document clip of that name replaces it.
        if (auto it = fileOf_.find(clip->name); it != fileOf_.end()) {
            r.Error(TableReader::Sub(at, "name"), "clip \"" + clip->name + "\" is already defined in " + it->second);
            continue;
        }
        fileOf_[clip->name] = file;
        Add(std::move(*clip));
    }
}

// The name is copied first because the clip is moved from in the next statement. Replacing an
// entry makes a new object and leaves the old one untouched, so whoever holds it through Shared
// keeps a whole clip.
void ClipLibrary::Add(Clip clip) {
    std::string name = clip.name;
    clips_[name] = std::make_shared<const Clip>(std::move(clip));
}

// The pointer does not keep the clip alive: it holds until Add replaces that name, unless someone
// has the clip from Shared. Use Shared to keep a clip over time.
const Clip* ClipLibrary::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::shared_ptr<const Clip> ClipLibrary::Shared(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// The names come out sorted, as the map keeps them.
std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

}  // namespace eng::anim
