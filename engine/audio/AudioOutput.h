#pragma once
// Where sound goes. The audio model decides what plays, on which channel and how loud; an output
// only makes it heard. The engine's own output is silent and records what it was asked to play;
// the desktop window plugs in a mixer behind the same interface.
//
// Volumes are final (0..1): source, group and master volumes and the mute are already applied.
// A channel is a source's own voice: a clip played on it replaces what it was playing. One-shots
// take a voice of their own and mix with everything else.
#include <string>
#include <vector>

namespace eng::audio {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Makes a clip known by name; false when the file cannot be used (the model logs it).
    virtual bool LoadClip(const std::string& name, const std::string& path) = 0;
    virtual void PlayOneShot(const std::string& clip, float volume) = 0;
    // Plays a clip on a channel from its beginning, once or looping.
    virtual void Play(int channel, const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
};

// What the silent output was asked to do, in order.
struct PlayedSound {
    enum class Kind { OneShot, Play, Stop, Volume };
    Kind kind = Kind::OneShot;
    std::string clip;   // empty for Stop and Volume
    float volume = 0;   // 0 for Stop
    double time = 0;    // the engine's real time, seconds
    int channel = -1;   // -1 for one-shots
    bool loop = false;
};

class SilentOutput : public AudioOutput {
public:
    bool LoadClip(const std::string& name, const std::string& path) override;
    void PlayOneShot(const std::string& clip, float volume) override;
    void Play(int channel, const std::string& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;

    const std::vector<PlayedSound>& log() const { return log_; }
    // The clips started (one-shots and plays), in order.
    std::vector<PlayedSound> Played() const;
    std::size_t CountOf(const std::string& clip) const;
    void Clear() { log_.clear(); }
    const std::vector<std::string>& loaded() const { return loaded_; }

private:
    void Record(PlayedSound s);
    std::vector<PlayedSound> log_;
    std::vector<std::string> loaded_;
};

}  // namespace eng::audio
