/*
 * Finds a sound file's channels, sample rate and length from its headers, without decoding any
 * audio. ReadClipInfo picks a parser by file extension; the parser fills the clip or reports why
 * it cannot. WAV length comes from the size of the data chunk, Ogg length from the sample position
 * stored in the last usable page.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng::audio {
namespace {

// Builds the value byte by byte, lowest first, as both formats store it, so the result does not
// depend on the machine's byte order or on alignment.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int64_t I64(const unsigned char* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return static_cast<std::int64_t>(v);
}

// Returns false so that a parser can report and leave in one statement. error may be null when the
// caller does not want the reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool ReadWav(std::ifstream& in, std::uintmax_t size, AudioClip& clip, std::string* error) {
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12) || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    std::uint32_t byteRate = 0;
    bool haveFmt = false;
    std::uintmax_t pos = 12;
    while (pos + 8 <= size) {
        unsigned char ch[8];
        // Each chunk is reached by seeking from pos, so it does not matter how much of the last
        // one was read, as with an fmt chunk longer than 16 bytes.
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(ch), 8)) break;
        const std::uint32_t len = U32(ch + 4);
        if (std::memcmp(ch, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (len < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return Fail(error, "short fmt chunk");
            clip.channels = U16(fmt + 2);
            clip.sampleRate = static_cast<int>(U32(fmt + 4));
            byteRate = U32(fmt + 8);
            haveFmt = true;
        } else if (std::memcmp(ch, "data", 4) == 0) {
            // The byte rate is the divisor below, so fmt has to come first and must not give zero.
            if (!haveFmt || byteRate == 0 || clip.channels <= 0 || clip.sampleRate <= 0)
                return Fail(error, "data before a valid fmt chunk");
            // A writer that streamed the file may leave the size unset; the file's end bounds it.
            const std::uintmax_t avail = size - std::min<std::uintmax_t>(size, pos + 8);
            // For example, 441000 bytes at 176400 bytes a second last 2.5 s.
            clip.length = static_cast<double>(std::min<std::uintmax_t>(len, avail)) / byteRate;
            return true;
        }
        pos += 8 + len + (len & 1u);
    }
    return Fail(error, "no data chunk");
}

bool ReadOgg(std::ifstream& in, std::uintmax_t size, AudioClip& clip, std::string* error) {
    // The first page carries the identification header.
    unsigned char page[27];
    if (!in.read(reinterpret_cast<char*>(page), 27) || std::memcmp(page, "OggS", 4) != 0)
        return Fail(error, "not an Ogg file");
    // The last byte of the fixed header counts the lacing values that follow; the first packet
    // starts right after them.
    const int segments = page[26];
    std::vector<unsigned char> lacing(static_cast<std::size_t>(segments));
    if (!in.read(reinterpret_cast<char*>(lacing.data()), segments)) return Fail(error, "truncated Ogg page");
    unsigned char id[19] = {};
    in.read(reinterpret_cast<char*>(id), 19);
    // Sixteen bytes are enough, since the furthest field used is the four-byte rate at offset 12.
    if (in.gcount() < 16) return Fail(error, "truncated identification header");
    double rate = 0;
    std::int64_t preSkip = 0;
    if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        clip.channels = id[11];
        clip.sampleRate = static_cast<int>(U32(id + 12));
        rate = clip.sampleRate;
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        clip.channels = id[9];
        preSkip = U16(id + 10);
        clip.sampleRate = static_cast<int>(U32(id + 12));
        rate = 48000;  // Opus positions count 48 kHz samples whatever the input rate
    } else {
        return Fail(error, "an Ogg stream that is neither Vorbis nor Opus");
    }
    if (rate <= 0 || clip.channels <= 0) return Fail(error, "bad identification header");
    // The last page's granule position is the stream's length in samples.
    const std::uintmax_t tail = std::min<std::uintmax_t>(size, 65536);
    std::vector<unsigned char> buf(static_cast<std::size_t>(tail));
    // A short read above leaves the stream in a failed state, in which the coming read would do
    // nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(size - tail));
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(tail));
    // Searches backwards, so the first match is the page nearest the end. The start leaves room
    // for the 14 bytes up to the end of the position field.
    for (std::size_t i = buf.size() >= 14 ? buf.size() - 14 : 0; i-- > 0;) {
        if (std::memcmp(&buf[i], "OggS", 4) == 0 && i + 14 <= buf.size()) {
            const std::int64_t granule = I64(&buf[i + 6]);
            // A position of -1 marks a page on which no packet ends, so an earlier page has to
            // give the length.
            if (granule < 0) continue;
            // An Opus stream ending at 96312 with a pre-skip of 312 has 96000 samples to play,
            // which is 2 s at 48000. Vorbis leaves preSkip at 0.
            clip.length = std::max<double>(0, static_cast<double>(granule - preSkip)) / rate;
            return true;
        }
    }
    return Fail(error, "no final Ogg page");
}

}  // namespace

std::optional<AudioClip> ReadClipInfo(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail(error, "cannot read the file: " + ec.message());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open the file");
        return std::nullopt;
    }
    AudioClip clip;
    clip.path = path;
    std::string ext = path.extension().string();
    // Lets ".WAV" match as well. The parameter is unsigned because tolower is undefined for
    // negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool ok;
    if (ext == ".wav") ok = ReadWav(in, size, clip, error);
    else if (ext == ".ogg" || ext == ".opus") ok = ReadOgg(in, size, clip, error);
    else ok = Fail(error, "not a .wav or .ogg file");
    // A parser may fail after filling some fields, so the clip is dropped here.
    if (!ok) return std::nullopt;
    return clip;
}

}  // namespace eng::audio
