#pragma once
// A sound clip known by name: a WAV or OGG (Vorbis or Opus) file and what its header says.
#include <filesystem>
#include <optional>
#include <string>

namespace eng::audio {

struct AudioClip {
    std::string name;  // path under the sounds folder, without extension, with '/' ("ui/tap")
    std::filesystem::path path;
    double length = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;
};

// Reads a clip's header. On failure returns nothing and puts the reason in error.
std::optional<AudioClip> ReadClipInfo(const std::filesystem::path& path, std::string* error);

}  // namespace eng::audio
