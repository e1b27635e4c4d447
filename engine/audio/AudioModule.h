#pragma once
// The audio model: clips by name, the channels of the audio sources, music, volumes and the
// master mute. It sends what must be heard to an output (silent and recording by default).
//
// Clips come from the sounds folder (assets/sounds): every .wav and .ogg under it, named by their
// path below it without the extension ("ui/tap" for assets/sounds/ui/tap.wav).
//
// Loudness of a sound = its source's volume x the one-shot's scale x its group's volume x the
// master volume, and 0 while muted. One-shots asked for while muted are dropped; looping sounds
// keep running silently so that unmuting brings them back where they are.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Module.h"

namespace eng {
class Engine;
}

namespace eng::audio {

enum class AudioGroup { Effects, Music };

class AudioModule : public Module {
public:
    // Loads the clips of soundsFolder when given.
    explicit AudioModule(Engine& engine, const std::filesystem::path& soundsFolder = {});
    ~AudioModule() override;

    // ---- clips
    // Every .wav and .ogg below folder; returns how many were loaded. Unreadable files are logged
    // and skipped.
    int LoadFolder(const std::filesystem::path& folder);
    bool LoadClip(const std::string& name, const std::filesystem::path& file);
    const AudioClip* FindClip(const std::string& name) const;
    std::vector<std::string> ClipNames() const;

    // ---- output
    // Replaces the output; the known clips are loaded into the new one and looping sounds restart.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    // The silent output when it is the one in use, else null.
    SilentOutput* silent() { return dynamic_cast<SilentOutput*>(output_.get()); }

    // ---- loudness
    void SetMuted(bool muted);
    bool muted() const { return muted_; }
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const { return group == AudioGroup::Music ? musicVolume_ : effectsVolume_; }

    // ---- music, on a channel of its own
    void PlayMusic(const std::string& clip, bool loop = true, float volume = 1);
    void StopMusic();
    bool musicPlaying() const { return ChannelPlaying(kMusicChannel); }
    std::string musicClip() const;

    // A one-shot that belongs to no source.
    void PlayOneShot(const std::string& clip, float volume = 1, AudioGroup group = AudioGroup::Effects);

    // ---- channels (used by AudioSource)
    int OpenChannel();
    void CloseChannel(int channel);
    void PlayOnChannel(int channel, const std::string& clip, float volume, AudioGroup group, bool loop);
    void StopChannel(int channel);
    void SetChannelVolume(int channel, float volume, AudioGroup group);
    // Looping and started, or started less than the clip's length ago (real time).
    bool ChannelPlaying(int channel) const;

    static constexpr int kMusicChannel = 0;

private:
    struct Channel {
        std::string clip;
        float volume = 1;
        AudioGroup group = AudioGroup::Effects;
        bool loop = false;
        bool playing = false;
        double startedAt = 0;
    };
    float Loudness(float volume, AudioGroup group) const;
    const AudioClip* ClipOrWarn(const std::string& name);
    void RefreshVolumes();
    double Now() const;

    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
    std::map<std::string, AudioClip> clips_;
    std::map<int, Channel> channels_;
    std::set<std::string> warnedMissing_;
    int nextChannel_ = kMusicChannel + 1;
    float master_ = 1, musicVolume_ = 1, effectsVolume_ = 1;
    bool muted_ = false;
};

// The current engine's audio model, added to it when it has none.
AudioModule* Audio();

}  // namespace eng::audio
