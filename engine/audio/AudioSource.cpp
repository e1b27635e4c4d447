/*
 * Gives a scene object one channel of the audio model. The first successful Play opens it,
 * stopping or disabling keeps it for the next Play, and OnDestroy closes it; channel_ is -1 while
 * there is none. One-shots go to the model without a channel.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng::audio {

AudioModule* AudioSource::Model() const { return gameObject() ? Audio() : nullptr; }

void AudioSource::setVolume(float v) {
    // A refused value leaves the old volume in place, where the model would have used 1.
    if (!std::isfinite(v)) {
        GM_WARN("audio: volume ", v, " of '", name(), "' refused");
        return;
    }
    volume_ = std::clamp(v, 0.f, 1.f);
    if (channel_ >= 0)
        if (AudioModule* m = Model()) m->SetChannelVolume(channel_, volume_, group);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        GM_WARN("audio: '", name(), "' cannot play while it is inactive or disabled");
        return;
    }
    AudioModule* m = Model();
    if (!m) return;
    if (clip.empty()) {
        GM_WARN("audio: '", name(), "' has no clip to play");
        return;
    }
    if (channel_ < 0) channel_ = m->OpenChannel();
    m->PlayOnChannel(channel_, clip, volume_, group, loop);
}

void AudioSource::Stop() {
    if (channel_ < 0) return;
    if (AudioModule* m = Model()) m->StopChannel(channel_);
}

bool AudioSource::isPlaying() const {
    if (channel_ < 0) return false;
    AudioModule* m = Model();
    return m && m->ChannelPlaying(channel_);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        GM_WARN("audio: '", name(), "' cannot play while it is inactive or disabled");
        return;
    }
    // A negative or non-finite scale counts as 1. Scales above 1 can lift a quiet source, up to
    // full volume: 0.5 x 3 is cut to 1.
    if (!std::isfinite(volumeScale) || volumeScale < 0) volumeScale = 1;
    if (AudioModule* m = Model()) m->PlayOneShot(oneShotClip, std::min(1.f, volume_ * volumeScale), group);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (channel_ < 0) return;
    if (AudioModule* m = Model()) m->CloseChannel(channel_);
    // Later calls then see no channel instead of a closed id.
    channel_ = -1;
}

}  // namespace eng::audio
