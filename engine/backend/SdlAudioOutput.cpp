/*
 * Plays the model's sounds through SDL_mixer, whose channels are split in two: a reserved part,
 * handed out through voices_ and freeVoices_, and a shared part where the mixer picks a free
 * channel itself. Open is the way to get an object, and it returns one after the device is open,
 * so the methods and the destructor can rely on it. Clips are looked up by name, and playing an
 * unknown one does nothing.
 */
#include "engine/backend/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng::gl {
namespace {
constexpr int kMixerChannels = 64;
constexpr int kReserved = 32;  // 0..31 belong to the model's channels, the rest to one-shots

int MixVolume(float v) {
    // NaN would pass through clamp and make the rounding meaningless; infinities are silenced too.
    // Otherwise 0.5 becomes 64 of the mixer's 128.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

// Each failure undoes the steps that had succeeded before it, so the caller has nothing to shut
// down after a null. why may be null.
std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    // Asking a sound library with no device to open one fills the terminal with its complaints;
    // a device list that is known to be empty is answered here instead.
    if (SDL_GetNumAudioDevices(0) == 0) {
        if (why) *why = "no output device is listed";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (why) *why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixerChannels);
    // Reserved channels are skipped when the mixer is asked for channel -1, so a one-shot cannot
    // take a voice from the model.
    Mix_ReserveChannels(kReserved);
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    // Filled from 31 down to 0, as voices are taken from the back: channel 0 goes out first.
    for (int i = kReserved - 1; i >= 0; --i) out->freeVoices_.push_back(i);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    // Playback stops before the chunks are freed, and the chunks are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::LoadClip(const std::string& name, const std::string& path) {
    // The new file is read before the old chunk is touched, so a failed reload leaves the earlier
    // clip in place.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        GM_WARN("audio: the mixer cannot read '", path, "': ", Mix_GetError());
        return false;
    }
    auto it = chunks_.find(name);
    if (it != chunks_.end()) {
        Mix_HaltChannel(-1);  // a chunk may not be freed while it plays
        Mix_FreeChunk(it->second);
        it->second = chunk;
    } else {
        chunks_[name] = chunk;
    }
    return true;
}

Mix_Chunk* SdlAudioOutput::Find(const std::string& clip) const {
    auto it = chunks_.find(clip);
    return it == chunks_.end() ? nullptr : it->second;
}

// Gives a model channel its voice, the same one on repeated calls until Stop returns it to the
// pool. With no voice left it answers -1, which makes Play use the shared channels.
int SdlAudioOutput::MixerChannelOf(int channel) {
    auto it = voices_.find(channel);
    if (it != voices_.end()) return it->second;
    if (freeVoices_.empty()) {
        if (!warnedFull_) GM_WARN("audio: more than ", kReserved, " sources play at once; the extra ones share voices");
        warnedFull_ = true;
        return -1;
    }
    const int v = freeVoices_.back();
    freeVoices_.pop_back();
    voices_[channel] = v;
    return v;
}

void SdlAudioOutput::PlayOneShot(const std::string& clip, float volume) {
    Mix_Chunk* c = Find(clip);
    if (!c) return;
    // Negative when every shared channel is busy; the sound is then dropped.
    const int ch = Mix_PlayChannel(-1, c, 0);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void SdlAudioOutput::Play(int channel, const std::string& clip, float volume, bool loop) {
    Mix_Chunk* c = Find(clip);
    if (!c) return;
    const int want = MixerChannelOf(channel);
    if (want >= 0) Mix_HaltChannel(want);
    const int ch = Mix_PlayChannel(want, c, loop ? -1 : 0);
    // Set after starting, since with -1 the channel is known only now, and a mixer channel
    // otherwise keeps the volume of its previous sound.
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void SdlAudioOutput::Stop(int channel) {
    auto it = voices_.find(channel);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second);
    freeVoices_.push_back(it->second);
    voices_.erase(it);
}

void SdlAudioOutput::SetVolume(int channel, float volume) {
    auto it = voices_.find(channel);
    if (it != voices_.end()) Mix_Volume(it->second, MixVolume(volume));
}

}  // namespace eng::gl
