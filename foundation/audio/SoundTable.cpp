/*
 * Turns the JSON sound table into a working SoundManager. ParseSoundTable checks the text and
 * collects errors while keeping what it could read, CheckSoundClips compares clip names with the
 * audio module, and CreateSoundManager builds one object per source and fills the effect fields by
 * name. CreateSoundManagerFromAssets runs these steps in that order and logs the errors, so a
 * faulty table still yields a SoundManager. The set of valid effects comes from
 * SoundManager::Effects(), not from the file.
 */
#include "engine/persist/JsonRecord.h"
#include "foundation/audio/SoundTable.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/TableReader.h"
#include "engine/persist/TextFile.h"
#include "foundation/audio/SoundManager.h"

namespace garmora {
namespace {

using eng::json::Json;

using eng::json::TableReader;
using Reader = TableReader;
std::string Quoted(std::string_view s) { return TableReader::Quoted(s); }

// Reads one source entry. A bad group or loop is reported and leaves that field at its default, so
// one mistake does not lose the whole source.
SoundSourceRecord ReadSource(Reader& r, const Json& j, const std::string& where) {
    SoundSourceRecord s;
    if (!j.is_object()) {
        r.Error(where, "must be an object");
        return s;
    }
    r.OnlyKeys(j, where, {"name", "group", "loop"});
    s.name = r.Text(j, where, "name");
    if (auto it = j.find("group"); it != j.end()) {
        static const std::map<std::string, eng::audio::AudioGroup> kGroups{
            {"effects", eng::audio::AudioGroup::Effects}, {"music", eng::audio::AudioGroup::Music}};
        // The type is tested first because get<std::string>() throws on other JSON types. A number
        // therefore ends up at end() and gets the same error as an unknown word.
        auto g = it->is_string() ? kGroups.find(it->get<std::string>()) : kGroups.end();
        if (g == kGroups.end())
            r.Error(where + ".group", "must be \"effects\" or \"music\", not " + it->dump());
        else
            s.group = g->second;
    }
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean())
            r.Error(where + ".loop", "must be true or false, not " + it->dump());
        else
            s.loop = it->get<bool>();
    }
    return s;
}

// Needs t.sources to be complete, since the source name is looked up there. An unknown name is
// reported but stays in the record.
SoundEffectRecord ReadEffect(Reader& r, const SoundTable& t, const Json& j, const std::string& name) {
    const std::string where = "effects." + name;
    SoundEffectRecord e;
    e.effect = name;
    if (!j.is_object()) {
        r.Error(where, "must be an object");
        return e;
    }
    r.OnlyKeys(j, where, {"clip", "source", "volume"});
    e.clip = r.Text(j, where, "clip");
    e.source = r.Text(j, where, "source");
    if (!e.source.empty() && !t.FindSource(e.source))
        r.Error(where + ".source", "no source named " + Quoted(e.source) + " in sources");
    if (auto it = j.find("volume"); it != j.end()) {
        // A value that is not a number becomes -1 and so fails the range test below: 0.5 is
        // stored, while 1.5 and "loud" are both reported and leave the default volume.
        const double v = it->is_number() ? it->get<double>() : -1;
        if (!(v >= 0 && v <= 1))
            r.Error(where + ".volume", "must be a number from 0 to 1, not " + it->dump());
        else
            e.volume = static_cast<float>(v);
    }
    return e;
}

}  // namespace

// The pointer leads into the sources vector, so adding a source afterwards can invalidate it.
const SoundSourceRecord* SoundTable::FindSource(std::string_view name) const {
    for (const auto& s : sources)
        if (s.name == name) return &s;
    return nullptr;
}

// Keeps going after most errors so that one run reports as many as possible. Only text that fails
// to parse, or effects that are missing or not an object, ends it early.
SoundTableLoad ParseSoundTable(std::string_view text, std::string_view fileName) {
    SoundTableLoad out;
    Reader r(fileName, out.errors);
    Json doc;
    if (!r.ParseObject(text, doc, " with \"sources\", \"music\" and \"effects\"")) return out;
    SoundTable& t = out.table;
    r.OnlyKeys(doc, "", {"sources", "music", "effects"});

    // Sources are read first because the music and effect checks below look names up in t.sources.
    const auto sources = doc.find("sources");
    if (sources == doc.end() || !sources->is_array() || sources->empty()) {
        r.Error("sources", "must be a non-empty list of sources");
    } else {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < sources->size(); ++i) {
            const std::string where = "sources[" + std::to_string(i) + "]";
            SoundSourceRecord s = ReadSource(r, (*sources)[i], where);
            if (s.name.empty()) continue;
            // The first entry with a name wins. With two sources called "ui", the second is
            // reported and dropped, so names in t.sources stay unique.
            if (!seen.insert(s.name).second) {
                r.Error(where + ".name", "source " + Quoted(s.name) + " is listed twice");
                continue;
            }
            t.sources.push_back(std::move(s));
        }
    }

    const auto music = doc.find("music");
    if (music == doc.end() || !music->is_object()) {
        r.Error("music", "must be an object with \"source\" and \"clip\"");
    } else {
        r.OnlyKeys(*music, "music", {"source", "clip"});
        t.musicSource = r.Text(*music, "music", "source");
        t.musicClip = r.Text(*music, "music", "clip");
        if (!t.musicSource.empty() && !t.FindSource(t.musicSource))
            r.Error("music.source", "no source named " + Quoted(t.musicSource) + " in sources");
    }

    const auto effects = doc.find("effects");
    if (effects == doc.end() || !effects->is_object()) {
        r.Error("effects", "must be an object of effects by name");
        return out;
    }
    // Walks the known effects and not the file, which finds missing ones and puts t.effects in the
    // order of SoundManager::Effects().
    for (const auto& field : SoundManager::Effects()) {
        const std::string name(field.name);
        auto it = effects->find(name);
        if (it == effects->end()) {
            r.Error("effects", "missing effect " + Quoted(name));
            continue;
        }
        t.effects.push_back(ReadEffect(r, t, *it, name));
    }
    // The opposite check: a misspelt key is reported here as unknown, and the loop above has
    // already reported the proper name as missing.
    for (auto it = effects->begin(); it != effects->end(); ++it) {
        bool known = false;
        for (const auto& field : SoundManager::Effects()) known = known || field.name == it.key();
        if (!known) r.Error("effects", "unknown effect " + Quoted(it.key()));
    }
    return out;
}

SoundTableLoad LoadSoundTable(const std::filesystem::path& assetsDir) {
    return eng::LoadContentFile(assetsDir / kSoundTableFile, ParseSoundTable);
}

void CheckSoundClips(const SoundTable& table, const eng::audio::AudioModule& audio, std::string_view fileName,
                     std::vector<std::string>& errors) {
    // An empty clip name is passed over here, so this check reports only names that were given but
    // not found.
    auto check = [&](const std::string& clip, const std::string& where) {
        if (!clip.empty() && !audio.FindClip(clip))
            TableReader(fileName, errors).Error(where, "no clip named " + Quoted(clip) + " in the sounds folder");
    };
    check(table.musicClip, "music.clip");
    for (const auto& e : table.effects) check(e.clip, "effects." + e.effect + ".clip");
}

// Builds a "Sounds" object with one child per source and puts the SoundManager on the parent.
// Effects that name the same source get the same AudioSource, so they share its volume.
SoundManager* CreateSoundManager(eng::Engine& engine, const SoundTable& table, eng::Transform* parent) {
    eng::GameObject* root = engine.CreateObject("Sounds", parent);
    std::map<std::string, eng::audio::AudioSource*> sources;
    for (const auto& s : table.sources) {
        auto* src = engine.CreateObject(s.name, root->transform())->AddComponent<eng::audio::AudioSource>();
        src->group = s.group;
        src->loop = s.loop;
        sources[s.name] = src;
    }
    // An unknown name gives null, which SoundManager tolerates: it warns instead of playing.
    auto sourceNamed = [&](const std::string& name) -> eng::audio::AudioSource* {
        auto it = sources.find(name);
        return it == sources.end() ? nullptr : it->second;
    };

    auto* sm = root->AddComponent<SoundManager>();
    sm->musicSource = sourceNamed(table.musicSource);
    sm->bgMusic = table.musicClip;
    // Effects absent from the table keep their default field values. The fields are filled before
    // returning because SoundManager::Start reads them.
    for (const auto& e : table.effects) {
        SoundEffect* field = sm->Effect(e.effect);
        if (!field) continue;
        field->audioSource = sourceNamed(e.source);
        field->audioClip = e.clip;
        field->volume = e.volume;
    }
    return sm;
}

SoundManager* CreateSoundManagerFromAssets(eng::Engine& engine, const std::filesystem::path& assetsDir,
                                           eng::Transform* parent) {
    SoundTableLoad load = LoadSoundTable(assetsDir);
    // Clip names can only be checked when there is an audio module. Its findings join the parse
    // errors, so the loop below logs both.
    if (auto* audio = eng::audio::Audio())
        CheckSoundClips(load.table, *audio, (assetsDir / kSoundTableFile).string(), load.errors);
    for (const auto& e : load.errors) GM_ERROR("sound: ", e);
    return CreateSoundManager(engine, load.table, parent);
}

}  // namespace garmora
