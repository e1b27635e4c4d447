#pragma once
// The audio model's output in the window: SDL2_mixer. Clips are decoded into memory when loaded;
// each channel of the model gets a mixer channel of its own while it plays, one-shots share the
// rest.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace eng::gl {

class SdlAudioOutput : public audio::AudioOutput {
public:
    // Opens the default audio device; null (with why) when there is none.
    static std::unique_ptr<SdlAudioOutput> Open(std::string* why);
    ~SdlAudioOutput() override;

    bool LoadClip(const std::string& name, const std::string& path) override;
    void PlayOneShot(const std::string& clip, float volume) override;
    void Play(int channel, const std::string& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;

private:
    SdlAudioOutput() = default;
    Mix_Chunk* Find(const std::string& clip) const;
    int MixerChannelOf(int channel);

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, int> voices_;  // model channel -> reserved mixer channel
    std::vector<int> freeVoices_;
    bool warnedFull_ = false;
};

}  // namespace eng::gl
