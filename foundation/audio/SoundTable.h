#pragma once
// The sound table (assets/sounds/effects.json): the audio sources of the sound object, the music,
// and for every effect of SoundManager its clip, its source and its volume. Read at the gameplay
// scene's start; every error names the file and the field.
//
//   {
//     "sources": [ { "name": "Music", "group": "music", "loop": true }, { "name": "Interface" } ],
//     "music":   { "source": "Music", "clip": "music/calm_store" },
//     "effects": { "btnTapSFX": { "clip": "ui/button_tap", "source": "Interface", "volume": 0.8 } }
//   }
//
// A source's "group" is "effects" (the default) or "music"; "loop" defaults to false. An effect's
// "volume" (0..1) defaults to 1; effects sharing a source give it the volume of the last of them
// in SoundManager::SetAudioSourcesVol's order. Every effect must be listed.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioModule.h"

namespace eng {
class Engine;
class Transform;
}  // namespace eng

namespace garmora {

class SoundManager;

struct SoundSourceRecord {
    std::string name;
    eng::audio::AudioGroup group = eng::audio::AudioGroup::Effects;
    bool loop = false;
};

struct SoundEffectRecord {
    std::string effect;  // the SoundManager field ("btnTapSFX")
    std::string clip;
    std::string source;
    float volume = 1;
};

struct SoundTable {
    std::vector<SoundSourceRecord> sources;
    std::string musicSource;
    std::string musicClip;
    std::vector<SoundEffectRecord> effects;  // in SoundManager's declaration order

    const SoundSourceRecord* FindSource(std::string_view name) const;
};

struct SoundTableLoad {
    SoundTable table;  // what could be read; use it whole only when errors is empty
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

// The file of the table, relative to the content folder.
inline constexpr std::string_view kSoundTableFile = "sounds/effects.json";

// Reads and checks the table of the content folder (the clips are not checked here).
SoundTableLoad LoadSoundTable(const std::filesystem::path& assetsDir);
// Reads one document; fileName prefixes every error.
SoundTableLoad ParseSoundTable(std::string_view text, std::string_view fileName);
// Appends an error for every clip of the table the audio model does not know.
void CheckSoundClips(const SoundTable& table, const eng::audio::AudioModule& audio, std::string_view fileName,
                     std::vector<std::string>& errors);

// Builds the sound object: one child per source with its AudioSource, and the SoundManager
// with its music and effects bound to them. An effect naming an unknown source is left without one.
SoundManager* CreateSoundManager(eng::Engine& engine, const SoundTable& table, eng::Transform* parent = nullptr);
// The gameplay scene's sound object from the content folder's table and the engine's clips; every
// error is logged, and what could be read is built (an effect without its clip stays silent).
SoundManager* CreateSoundManagerFromAssets(eng::Engine& engine, const std::filesystem::path& assetsDir,
                                           eng::Transform* parent = nullptr);

}  // namespace garmora
