#pragma once
// A sound source on a scene object: plays its clip on a voice of its own (music, loops, a
// footstep), and one-shots that mix with each other on top of it.
//
// disable: stops its own clip (one-shots already started play to their end).
// destroy: releases its voice.
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/core/Component.h"

namespace eng::audio {

class AudioSource : public Component {
public:
    std::string clip;  // the clip Play plays
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;

    float volume() const { return volume_; }
    // 0..1; a clip playing on the source follows at once.
    void setVolume(float v);

    // Plays clip from its beginning, replacing what the source was playing.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Plays a clip once at this source's volume x volumeScale; several mix.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioModule* Model() const;
    float volume_ = 1;
    int channel_ = -1;
};

}  // namespace eng::audio
