/*
 * Makes no sound but logs each request, so that what the model asked for can be read back.
 * One-shots, plays, stops and volume changes all pass through Record into one list, which Played
 * and CountOf filter for clip starts. Loaded names are kept apart, and clearing the log leaves
 * them.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng::audio {

bool SilentOutput::LoadClip(const std::string& name, const std::string&) {
    // A clip loaded again under the same name is listed once.
    if (std::find(loaded_.begin(), loaded_.end(), name) == loaded_.end()) loaded_.push_back(name);
    return true;
}

void SilentOutput::Record(PlayedSound s) {
    // The callers pass 0 as the time; it is replaced here, and stays 0 when no engine is current.
    s.time = Engine::HasCurrent() ? Engine::Current().time().unscaledTimeAsDouble : 0.0;
    log_.push_back(std::move(s));
}

void SilentOutput::PlayOneShot(const std::string& clip, float volume) {
    Record({PlayedSound::Kind::OneShot, clip, volume, 0, -1, false});
}
void SilentOutput::Play(int channel, const std::string& clip, float volume, bool loop) {
    Record({PlayedSound::Kind::Play, clip, volume, 0, channel, loop});
}
void SilentOutput::Stop(int channel) { Record({PlayedSound::Kind::Stop, {}, 0, 0, channel, false}); }
void SilentOutput::SetVolume(int channel, float volume) {
    Record({PlayedSound::Kind::Volume, {}, volume, 0, channel, false});
}

std::vector<PlayedSound> SilentOutput::Played() const {
    std::vector<PlayedSound> out;
    for (const auto& s : log_)
        if (s.kind == PlayedSound::Kind::OneShot || s.kind == PlayedSound::Kind::Play) out.push_back(s);
    return out;
}

std::size_t SilentOutput::CountOf(const std::string& clip) const {
    return static_cast<std::size_t>(std::count_if(log_.begin(), log_.end(), [&](const PlayedSound& s) {
        return s.clip == clip && (s.kind == PlayedSound::Kind::OneShot || s.kind == PlayedSound::Kind::Play);
    }));
}

}  // namespace eng::audio
