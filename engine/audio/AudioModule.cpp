/*
 * Turns requests made by clip name into calls on one output, after working out the final loudness.
 * A clip enters clips_ only once its header has been read and the output has taken it, so a name
 * found there can be played. Channels keep the volume their caller asked for, before group, master
 * and mute, so a change to any of those can be recomputed for what still plays. Whether a channel
 * plays is judged from the clock and the clip's length; the output is not asked. A channel must be
 * opened before it is played on.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng::audio {
namespace {

float Clamp01Volume(float v, const char* what) {
    // std::clamp lets NaN through, because comparisons with it are false, and it would then spread
    // through the products in Loudness. Infinities end here too, so minus infinity gives 1, not 0.
    if (!std::isfinite(v)) {
        GM_WARN("audio: ", what, " ", v, " refused; 1 is used");
        return 1;
    }
    return std::clamp(v, 0.f, 1.f);
}

std::string Lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative char values, which bytes
    // above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

AudioModule::AudioModule(Engine& engine, const std::filesystem::path& soundsFolder)
    : engine_(engine), output_(std::make_unique<SilentOutput>()) {
    // The initialiser list has already set output_, which LoadClip needs to hand each clip over.
    if (!soundsFolder.empty()) LoadFolder(soundsFolder);
}

AudioModule::~AudioModule() = default;

double AudioModule::Now() const { return engine_.time().unscaledTimeAsDouble; }

int AudioModule::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        GM_WARN("audio: no sounds folder at ", folder.string(), "; no clips loaded");
        return 0;
    }
    std::vector<std::filesystem::path> files;
    // An error in opening or advancing the walk ends the loop without an exception, and the files
    // found so far are still loaded.
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const std::string ext = Lower(it->path().extension().string());
        if (ext == ".wav" || ext == ".ogg") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // the same order, and the same winner of a clash, everywhere
    int n = 0;
    for (const auto& f : files) {
        std::filesystem::path rel = std::filesystem::relative(f, folder, ec);
        if (ec) continue;
        rel.replace_extension();
        const std::string name = rel.generic_string();
        // ui/tap.ogg sorts before ui/tap.wav and both are named "ui/tap", so the .ogg is kept. A
        // clip loaded by an earlier call wins in the same way.
        if (clips_.count(name)) {
            GM_WARN("audio: ", f.string(), " has the same clip name as ", clips_[name].path.string(), "; it is skipped");
            continue;
        }
        if (LoadClip(name, f)) ++n;
    }
    return n;
}

// Unlike LoadFolder, this replaces a clip already known by the name. clips_ changes only after
// both the header and the output are accepted, so a failed reload leaves the old entry there.
bool AudioModule::LoadClip(const std::string& name, const std::filesystem::path& file) {
    if (name.empty()) {
        GM_WARN("audio: a clip needs a name (", file.string(), ")");
        return false;
    }
    std::string why;
    auto info = ReadClipInfo(file, &why);
    if (!info) {
        GM_ERROR("audio: ", file.string(), ": ", why, "; clip '", name, "' is not loaded");
        return false;
    }
    info->name = name;
    if (!output_->LoadClip(name, file.string())) {
        GM_ERROR("audio: the output cannot use ", file.string(), "; clip '", name, "' is not loaded");
        return false;
    }
    clips_[name] = std::move(*info);
    // Should the clip be dropped later by SetOutput, its absence is logged afresh.
    warnedMissing_.erase(name);
    return true;
}

// The pointer leads into clips_: it holds until SetOutput drops the clip, and a reload under the
// same name overwrites what it points to.
const AudioClip* AudioModule::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> AudioModule::ClipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

const AudioClip* AudioModule::ClipOrWarn(const std::string& name) {
    const AudioClip* c = FindClip(name);
    // insert reports true only for a name not yet in the set, so a sound asked for every frame is
    // logged once.
    if (!c && warnedMissing_.insert(name).second) GM_WARN("audio: no clip named '", name, "'; nothing is played");
    return c;
}

void AudioModule::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) output = std::make_unique<SilentOutput>();
    // The old output is destroyed here, before the new one is given the clips.
    output_ = std::move(output);
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (output_->LoadClip(it->first, it->second.path.string())) {
            ++it;
        } else {
            GM_ERROR("audio: the output cannot use ", it->second.path.string(), "; clip '", it->first, "' is dropped");
            it = clips_.erase(it);
        }
    }
    // Loops begin again from their start; those whose clip was just dropped are passed over.
    for (auto& [id, ch] : channels_)
        if (ch.playing && ch.loop && FindClip(ch.clip)) output_->Play(id, ch.clip, Loudness(ch.volume, ch.group), true);
}

// Volume 0.5 in a group at 0.8 under a master of 0.5 gives 0.2. With each factor already within
// 0..1, the product needs no clamp.
float AudioModule::Loudness(float volume, AudioGroup group) const {
    return muted_ ? 0.f : volume * groupVolume(group) * master_;
}

void AudioModule::RefreshVolumes() {
    // playing stays set when a clip runs out, so ChannelPlaying is asked as well, to leave
    // finished clips alone.
    for (auto& [id, ch] : channels_)
        if (ch.playing && ChannelPlaying(id)) output_->SetVolume(id, Loudness(ch.volume, ch.group));
}

void AudioModule::SetMuted(bool muted) {
    if (muted_ == muted) return;
    muted_ = muted;
    RefreshVolumes();
}

void AudioModule::SetMasterVolume(float volume) {
    master_ = Clamp01Volume(volume, "master volume");
    RefreshVolumes();
}

void AudioModule::SetGroupVolume(AudioGroup group, float volume) {
    (group == AudioGroup::Music ? musicVolume_ : effectsVolume_) = Clamp01Volume(volume, "group volume");
    RefreshVolumes();
}

void AudioModule::PlayMusic(const std::string& clip, bool loop, float volume) {
    // Opens the music channel on first use, since PlayOnChannel refuses unknown channels; an
    // existing one is left as it is.
    channels_.try_emplace(kMusicChannel);
    PlayOnChannel(kMusicChannel, clip, volume, AudioGroup::Music, loop);
}

void AudioModule::StopMusic() { StopChannel(kMusicChannel); }

std::string AudioModule::musicClip() const {
    auto it = channels_.find(kMusicChannel);
    return it != channels_.end() && it->second.playing ? it->second.clip : std::string{};
}

void AudioModule::PlayOneShot(const std::string& clip, float volume, AudioGroup group) {
    if (!ClipOrWarn(clip)) return;
    // The loudness is fixed at the start: no channel is kept, so later mute or volume changes are
    // not sent for this sound.
    const float v = Loudness(Clamp01Volume(volume, "volume"), group);
    if (v <= 0) return;  // nothing to hear, nothing kept for later
    output_->PlayOneShot(clip, v);
}

int AudioModule::OpenChannel() {
    // Ids count up from 1, after the music channel, and are not reused, so an id kept after
    // CloseChannel cannot reach another source's channel.
    const int id = nextChannel_++;
    channels_[id] = Channel{};
    return id;
}

void AudioModule::CloseChannel(int channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    if (it->second.playing) output_->Stop(channel);
    channels_.erase(it);
}

void AudioModule::PlayOnChannel(int channel, const std::string& clip, float volume, AudioGroup group, bool loop) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) {
        GM_WARN("audio: no channel ", channel);
        return;
    }
    // An unknown clip is refused before the channel is touched, so what it was playing goes on.
    if (!ClipOrWarn(clip)) return;
    Channel& ch = it->second;
    ch.clip = clip;
    ch.volume = Clamp01Volume(volume, "volume");
    ch.group = group;
    ch.loop = loop;
    ch.playing = true;
    ch.startedAt = Now();
    output_->Play(channel, clip, Loudness(ch.volume, group), loop);
}

void AudioModule::StopChannel(int channel) {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second.playing) return;
    it->second.playing = false;
    output_->Stop(channel);
}

void AudioModule::SetChannelVolume(int channel, float volume, AudioGroup group) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    it->second.volume = Clamp01Volume(volume, "volume");
    it->second.group = group;
    if (ChannelPlaying(channel)) output_->SetVolume(channel, Loudness(it->second.volume, group));
}

bool AudioModule::ChannelPlaying(int channel) const {
    auto it = channels_.find(channel);
    if (it == channels_.end() || !it->second.playing) return false;
    if (it->second.loop) return true;
    const AudioClip* c = FindClip(it->second.clip);
    // A clip of 2 seconds started at 10.0 plays at 11.9 and no longer at 12.0. Unscaled time is
    // used, so slowing or pausing game time does not stretch this.
    return c && Now() - it->second.startedAt < c->length;
}

AudioModule* Audio() {
    if (!Engine::HasCurrent()) {
        GM_ERROR("audio: no engine is running; nothing is played");
        return nullptr;
    }
    Engine& e = Engine::Current();
    if (auto* m = e.GetModule<AudioModule>()) return m;
    // Built without a sounds folder, so a module added here starts with no clips.
    return e.AddModule<AudioModule>(e);
}

}  // namespace eng::audio
