// Makes the game's sound clips by synthesis: every effect, the background music and, through the
// espeak-ng speech synthesiser, the customers' voices. Mono, 22050 Hz, 16-bit WAV.
//
//   garmora_soundgen [--out DIR] [--no-voices] [--list]
//
// DIR defaults to assets/sounds. The output is the same on every run (fixed noise seeds), so a
// changed file in a diff is a changed recipe. Without espeak-ng on the PATH (or with --no-voices)
// the voice clips are left as they are.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

// Handed unchanged to posix_spawnp in Speak so the child process inherits this program's
// environment. POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Every buffer holds samples at this rate, and nothing here resamples. ReadWav rejects a file at
// another rate, so changing the value also decides whether the speech output is still accepted.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buf = std::vector<float>;

// Converts seconds to a whole number of samples, rounding down, with negative times counted as
// zero. N(0.01) is 220, since 220.5 is cut.
std::size_t N(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }
Buf Silence(double seconds) { return Buf(N(seconds), 0.f); }

// Deterministic noise.
struct Rng {
    // The generator's whole memory. Zero would be stuck at zero under the shifts in Bits, so the +
    // 1 below gives seed 0 the state 1, and the multiplier drives neighbouring seeds such as 1, 2
    // and 3 far apart.
    std::uint32_t state;
    explicit Rng(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
    // One xorshift step. Each draw moves the state on, so adding, removing or reordering draws
    // inside a recipe changes all the noise that comes after them.
    std::uint32_t Bits() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double Uniform() { return Bits() / 4294967296.0; }  // [0, 1)
    double Signed() { return 2 * Uniform() - 1; }       // [-1, 1)
};

// ---------------------------------------------------------------- filters

// Second-order filter sections (the usual audio-cookbook forms).
struct Biquad {
    // The defaults pass a signal through unchanged. a0 is not stored because Set divides it out;
    // z1 and z2 are the filter's memory between samples, so one instance must serve one continuous
    // signal.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    enum class Kind { LowPass, HighPass, BandPass };
    static Biquad Make(Kind kind, double freq, double q) {
        Biquad f;
        f.Set(kind, freq, q);
        return f;
    }
    // Recomputes the coefficients only and leaves z1 and z2 alone. That lets Swish retune a
    // running filter without restarting it, which would be heard as clicks. q must not be zero, as
    // alpha divides by it.
    void Set(Kind kind, double freq, double q) {
        // The upper limit is 9922.5 Hz, just under half the sample rate (11025 Hz), where these
        // formulas break down. A requested cutoff of 10000 Hz, as in the level-up sparkle,
        // therefore becomes 9922.5 Hz.
        freq = std::clamp(freq, 10.0, kRate * 0.45);
        const double w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        switch (kind) {
            case Kind::LowPass: b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2; break;
            case Kind::HighPass: b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2; break;
            // This form has a gain of 1 at the centre frequency whatever q is, so a higher q
            // narrows the band without raising its peak.
            case Kind::BandPass: b0 = alpha, b1 = 0, b2 = -alpha; break;
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    }
    // Transposed direct form II. The order matters: z1 must take the old z2 before z2 is
    // overwritten for the next sample.
    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};
using FK = Biquad::Kind;

// Works in place and starts from a silent filter each time. The default q of 0.707 gives a flat
// pass band with no bump at the cutoff.
void Filter(Buf& b, FK kind, double freq, double q = 0.707) {
    Biquad f = Biquad::Make(kind, freq, q);
    for (float& s : b) s = static_cast<float>(f.Run(s));
}

// ---------------------------------------------------------------- building blocks

void Mix(Buf& dst, const Buf& src, double at, double gain = 1) {
    // Adds src onto dst starting at the given second, lengthening dst with silence when needed and
    // never shortening it. A 0.9 s bell mixed at 0.14 into a 0.5 s buffer leaves 1.04 s. Sums may
    // pass 1.0; the level is set later by Finish or Normalise.
    const std::size_t start = N(at);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

// Attack then exponential decay (tau seconds), cut at length.
double Env(double t, double attack, double tau) {
    // The level reaches 1 at the end of the attack and then drops to about 37% with every further
    // tau. With an attack of 0 the ramp is never entered, so nothing is divided by zero.
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// A decaying sine partial.
Buf Partial(double freq, double amp, double tau, double length, double attack = 0.002, double phase = 0) {
    // The frequency is constant, so the phase can be computed straight from the time; Tone, which
    // glides, has to accumulate it instead.
    Buf b = Silence(length);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(amp * Env(t, attack, tau) * std::sin(kTwoPi * freq * t + phase));
    }
    return b;
}

// A struck object: partials at ratios of f0, each with its own level and decay.
struct Mode {
    // The ratio multiplies the struck object's f0, amp is a linear level and tau is the decay time
    // in seconds.
    double ratio, amp, tau;
};
// Sums one decaying sine per mode, all beginning at time zero. The sum can exceed 1.0, because
// mode levels are only relative to each other.
Buf Strike(double f0, const std::vector<Mode>& modes, double length, double attack = 0.001) {
    Buf b = Silence(length);
    // Each partial starts at a different phase so that their peaks do not all line up at the
    // moment of the strike.
    double phase = 0.3;
    for (const auto& m : modes) {
        // Partials near or above half the sample rate would fold back as false lower tones, so
        // they are left out. A Clink at 3900 Hz keeps its partial at 9009 Hz and loses the one at
        // 12207 Hz.
        if (f0 * m.ratio >= kRate * 0.45) continue;
        Mix(b, Partial(f0 * m.ratio, m.amp, m.tau, length, attack, phase), 0);
        phase += 1.1;
    }
    return b;
}

// Small bells and metal: inharmonic, long-ringing.
Buf Bell(double f0, double length, double decay = 1.0) {
    // The decay argument stretches all five ring times together. Higher partials fade sooner, so
    // the sound is bright at the strike and mellows as it rings.
    return Strike(f0, {{1, 1, 0.9 * decay}, {2.0, 0.45, 0.6 * decay}, {2.76, 0.35, 0.45 * decay},
                       {4.07, 0.2, 0.3 * decay}, {5.4, 0.12, 0.2 * decay}},
                  length);
}
// Coins, buckles, hangers: high, thin, quick.
Buf Clink(double f0, double length, double decay = 0.12) {
    return Strike(f0, {{1, 1, decay}, {1.58, 0.7, decay * 0.8}, {2.31, 0.5, decay * 0.6}, {3.13, 0.3, decay * 0.4}},
                  length, 0.0005);
}
// Wood and cardboard: low and heavily damped.
Buf Knock(double f0, double length, double decay = 0.05) {
    return Strike(f0, {{1, 1, decay}, {2.3, 0.5, decay * 0.6}, {3.9, 0.25, decay * 0.4}}, length, 0.001);
}

// Band-limited noise shaped by attack and decay.
Buf NoiseBurst(Rng& rng, double length, double low, double high, double attack, double tau, double amp = 1) {
    // A low or high of 0 switches that filter off. The envelope is applied after filtering, so the
    // filters cannot smear a sharp attack.
    Buf b = Silence(length);
    for (float& s : b) s = static_cast<float>(rng.Signed());
    if (low > 0) Filter(b, FK::HighPass, low);
    if (high > 0) Filter(b, FK::LowPass, high);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] * amp * Env(static_cast<double>(i) / kRate, attack, tau));
    return b;
}

// Noise through a band-pass whose centre glides from f0 to f1, under a smooth hump.
Buf Swish(Rng& rng, double length, double f0, double f1, double q, double amp = 1) {
    // The length is divided into x from 0 up to but not including 1, which drives both the glide
    // and the hump. Both frequencies must be above zero because the glide uses their ratio.
    Buf b = Silence(length);
    Biquad bp;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = static_cast<double>(i) / b.size();
        // Retuning every 32 samples, about 1.5 ms, avoids the trigonometry on each one, and the
        // pass at i = 0 sets the filter before its first use. The glide is even in pitch: from 900
        // to 2600 Hz it is near 1530 Hz halfway.
        if (i % 32 == 0) bp.Set(FK::BandPass, f0 * std::pow(f1 / f0, x), q);
        const double hump = std::pow(std::sin(kPi * x), 1.5);
        b[i] = static_cast<float>(amp * hump * bp.Run(rng.Signed()));
    }
    return b;
}

// Crackle: sparse random clicks through a band, for paper and tape.
Buf Crackle(Rng& rng, double length, double density, double low, double high, double amp = 1) {
    // Density is the average number of clicks per second. At 900 a sample has about a 4% chance of
    // a click, so 0.28 s holds roughly 250 of them.
    Buf b = Silence(length);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double x = static_cast<double>(i) / b.size();
        // The hump peaks at about 42% of the length and reaches zero at five sixths, so the last
        // sixth of the buffer is practically silent.
        const double hump = std::sin(kPi * std::min(1.0, x * 1.2));
        if (rng.Uniform() < density / kRate) b[i] = static_cast<float>(rng.Signed() * hump);
        // A faint hiss under the clicks, at 8% of their full level, fills the gaps between them.
        b[i] += static_cast<float>(0.08 * rng.Signed() * hump);
    }
    Filter(b, FK::HighPass, low);
    Filter(b, FK::LowPass, high);
    for (float& s : b) s = static_cast<float>(s * amp);
    return b;
}

enum class Wave { Sine, Triangle, Square, Saw };
// Only the fraction of the phase counts, so callers may let it grow without wrapping it. The
// triangle starts at its top, +1, and reaches -1 at half a cycle, while the saw climbs from -1.
double Osc(Wave w, double phase) {  // phase in cycles
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
        case Wave::Square: return p < 0.5 ? 1 : -1;
        case Wave::Saw: return 2 * p - 1;
    }
    return 0;
}

// A tone gliding from f0 to f1 (exponentially), with attack and release at its ends.
Buf Tone(Wave w, double f0, double f1, double length, double amp, double attack = 0.005, double release = 0.02) {
    // The attack and release must both be above zero, since each is a divisor. Equal f0 and f1
    // give a steady pitch.
    Buf b = Silence(length);
    double phase = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, x = t / length;
        // Adding up the phase sample by sample keeps the wave continuous while the frequency
        // changes. The glide is even in pitch, so 900 to 1400 Hz passes about 1122 Hz at the
        // middle.
        phase += f0 * std::pow(f1 / f0, x) / kRate;
        // The lowest of the three ramps wins. With a length of 0.25 s and a release of 0.2 s the
        // fade already begins at 0.05 s.
        const double e = std::min({1.0, t / attack, (length - t) / release});
        b[i] = static_cast<float>(amp * std::max(0.0, e) * Osc(w, phase));
    }
    return b;
}

// An electric-piano voice: a sine carrier with a decaying frequency-modulation brightness.
Buf EPiano(double freq, double length, double amp, double brightness = 1.2) {
    // The modulator runs at the carrier's own frequency, so the added overtones fall on multiples
    // of the note and stay in tune. As the index decays, the bright start settles into a nearly
    // plain sine.
    Buf b = Silence(length);
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double index = brightness * std::exp(-t / 0.25);
        const double mod = std::sin(kTwoPi * freq * t);
        // Brings the note to zero over its last 80 ms, because the decay of 0.9 s is usually far
        // from finished when the buffer ends.
        const double release = std::min(1.0, (length - t) / 0.08);
        b[i] = static_cast<float>(amp * Env(t, 0.004, 0.9) * release * std::sin(kTwoPi * freq * t + index * mod));
    }
    return b;
}

// MIDI note 69 is the A at 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Scales up as well as down until the largest sample equals peak. A silent or empty buffer is
// returned untouched, which avoids dividing by zero.
void Normalise(Buf& b, double peak) {
    float top = 0;
    for (float s : b) top = std::max(top, std::abs(s));
    if (top <= 0) return;
    const double g = peak / top;
    for (float& s : b) s = static_cast<float>(s * g);
}

// Levels a clip (peak, and no louder on average than maxRms, so steady beeps do not stand out
// over clicks and knocks), trims the tail below -60 dB and fades both ends by a few milliseconds.
void Finish(Buf& b, double peak = 0.7, double maxRms = 0.18) {
    Filter(b, FK::HighPass, 30);  // no DC or sub-bass thump the speakers cannot play
    Normalise(b, peak);
    double sum = 0;
    for (float s : b) sum += static_cast<double>(s) * s;
    const double rms = b.empty() ? 0 : std::sqrt(sum / static_cast<double>(b.size()));
    // The peak is lowered in proportion to the excess. A steady sine with a peak of 0.7 has an
    // average of about 0.495, so it ends with a peak near 0.25.
    if (rms > maxRms) Normalise(b, peak * maxRms / rms);
    // From here peak means the level the clip really has, which the step above may have reduced,
    // so the tail is judged against the final loudness. For a silent clip it is 0 and nothing gets
    // trimmed.
    peak = 0;
    for (float s : b) peak = std::max(peak, static_cast<double>(std::abs(s)));
    const std::size_t in = std::min(b.size(), N(0.002));
    for (std::size_t i = 0; i < in; ++i) b[i] = static_cast<float>(b[i] * (static_cast<double>(i) / in));
    std::size_t end = b.size();
    while (end > 0 && std::abs(b[end - 1]) < peak * 0.001) --end;
    // Keeps up to 10 ms after the last audible sample. The 8 ms fade below then falls in that
    // quiet remainder when the clip has it, rather than on the sound itself.
    b.resize(std::min(b.size(), end + N(0.01)));
    const std::size_t fade = std::min(b.size(), N(0.008));
    // Counts backwards from the end, so the last sample is multiplied by zero and the clip stops
    // without a click.
    for (std::size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] = static_cast<float>(b[b.size() - 1 - i] * (static_cast<double>(i) / fade));
}

// ---------------------------------------------------------------- files

bool WriteWav(const fs::path& path, const Buf& b) {
    // Appends the lowest bytes of v in little-endian order, as WAV requires, whatever the byte
    // order of the machine.
    auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    std::string s = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    put(s, 36 + bytes, 4);
    s += "WAVEfmt ";
    // In order: format chunk length, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample. The order and widths are fixed by the format.
    put(s, 16, 4), put(s, 1, 2), put(s, 1, 2), put(s, kRate, 4), put(s, kRate * 2, 4), put(s, 2, 2), put(s, 16, 2);
    s += "data";
    put(s, bytes, 4);
    for (float x : b) {
        // Clamping comes first because a value beyond full scale would wrap to the opposite sign
        // in 16 bits and crackle loudly.
        const long v = std::lround(std::clamp(x, -1.f, 1.f) * 32767.0);
        put(s, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << s;
    return static_cast<bool>(out);
}

// Reads a 16-bit mono WAV at kRate (what espeak-ng writes).
bool ReadWav(const fs::path& path, Buf& out) {
    // A file that cannot be opened leaves the string empty and fails the length test below. The
    // out buffer is changed only once a matching data chunk has been found.
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return false;
    auto u32 = [&](std::size_t p) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(d[p])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(d[p + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(d[p + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(d[p + 3])) << 24;
    };
    std::size_t p = 12;
    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    // Walks the chunks by their length fields, so extra chunks before the samples are skipped.
    // Each has a 4-byte name and a 4-byte length ahead of its content.
    while (p + 8 <= d.size()) {
        const std::uint32_t len = u32(p + 4);
        if (d.compare(p, 4, "fmt ") == 0 && p + 24 <= d.size()) {
            channels = static_cast<unsigned char>(d[p + 10]);
            rate = u32(p + 12);
            bits = static_cast<unsigned char>(d[p + 22]);
        } else if (d.compare(p, 4, "data") == 0) {
            // The format chunk has to come before the data. If it has not been seen, channels is
            // still 0 and the file is refused.
            if (channels != 1 || bits != 16 || rate != kRate) return false;
            // The stated length is capped to the bytes really present, so a header that claims too
            // much does not cause reading past the end.
            const std::size_t n = std::min<std::size_t>(len, d.size() - p - 8) / 2;
            out.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                const auto lo = static_cast<unsigned char>(d[p + 8 + 2 * i]);
                const auto hi = static_cast<unsigned char>(d[p + 9 + 2 * i]);
                // The two bytes form a number from 0 to 65535, and the cast turns the upper half
                // negative: ff ff becomes -1. Dividing by 32768 gives the range from -1 up to just
                // below 1.
                out[i] = static_cast<std::int16_t>(lo | hi << 8) / 32768.f;
            }
            return true;
        }
        // Chunks are padded to an even length, and the padding byte is not counted in len: a chunk
        // of 5 bytes moves p on by 14.
        p += 8 + len + (len & 1u);
    }
    return false;
}

// ---------------------------------------------------------------- the effects

struct Recipe {
    // The path below the output directory, without the .wav ending that main adds.
    const char* clip;
    const char* what;
    // Returns the raw mix. Main passes the result through Finish, so only the balance between the
    // layers matters here, not the overall level.
    std::function<Buf(Rng&)> make;
};

// Each note but the last rings for three steps and so overlaps the ones after it. Four notes with
// a step of 0.09 start at 0, 0.09, 0.18 and 0.27 s; a last hold of 0.9 ends the phrase at 1.17 s.
Buf Arpeggio(const std::vector<int>& notes, double step, double lastHold, double amp) {
    Buf b;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double len = last ? lastHold : step * 3;
        Buf n = EPiano(Note(notes[i]), len, amp, 1.6);
        Mix(n, Strike(Note(notes[i]), {{1, 0.5, last ? 0.5 : 0.15}, {2, 0.25, 0.1}, {3, 0.12, 0.06}}, len), 0);
        Mix(b, n, step * static_cast<double>(i));
    }
    return b;
}

// The order of this table matters: main seeds each recipe by its position. An entry inserted in
// the middle changes the noise of all the ones after it, while one added at the end leaves the
// existing clips as they were.
std::vector<Recipe> Effects() {
    return {
        {"ui/button_tap", "a short soft click",
         [](Rng& r) {
             Buf b = Knock(1900, 0.05, 0.008);
             Mix(b, NoiseBurst(r, 0.02, 3000, 0, 0.0005, 0.002, 0.4), 0);
             return b;
         }},
        {"ui/price_slider", "a tiny detent tick",
         [](Rng& r) {
             Buf b = Knock(2600, 0.03, 0.005);
             Mix(b, NoiseBurst(r, 0.015, 4000, 0, 0.0003, 0.0015, 0.3), 0);
             return b;
         }},
        {"ui/price_plus_minus", "a short rising blip", [](Rng&) { return Tone(Wave::Triangle, 900, 1400, 0.06, 1, 0.003, 0.03); }},
        {"events/level_up", "a rising major arpeggio with a sparkle",
         [](Rng& r) {
             Buf b = Arpeggio({72, 76, 79, 84}, 0.09, 0.9, 0.6);
             // The same four notes an octave higher, quiet and faster, entering just after the
             // main phrase's last note at 0.27 s.
             Mix(b, Arpeggio({84, 88, 91, 96}, 0.05, 0.5, 0.12), 0.3);
             Mix(b, Crackle(r, 0.6, 40, 5000, 10000, 0.25), 0.3);
             return b;
         }},
        {"events/objective_done", "a two-note chime, up a fourth",
         [](Rng&) {
             Buf b = Bell(Note(79), 0.5, 0.5);
             Mix(b, Bell(Note(84), 0.9, 0.8), 0.14);
             return b;
         }},
        {"events/shop_open", "the shop door's little bell, jingling",
         [](Rng& r) {
             Buf b;
             const double at[] = {0, 0.07, 0.16, 0.23, 0.36};
             for (int i = 0; i < 5; ++i)
                 Mix(b, Bell(1750 + 120 * r.Signed(), 0.9, 0.35), at[i], 1.0 - 0.15 * i);
             return b;
         }},
        {"events/customer_enter", "a ding-dong door chime",
         [](Rng&) {
             Buf b = Bell(Note(76), 1.6, 1.2);
             Mix(b, Bell(Note(72), 1.6, 1.3), 0.45);
             return b;
         }},
        {"events/customer_at_checkout", "a counter service bell",
         [](Rng& r) {
             Buf b = Strike(2100, {{1, 1, 0.9}, {2.62, 0.4, 0.5}, {4.1, 0.25, 0.3}, {5.9, 0.1, 0.15}}, 1.2);
             Mix(b, NoiseBurst(r, 0.01, 3000, 0, 0.0003, 0.002, 0.5), 0);
             return b;
         }},
        {"boxes/pick", "a cardboard box lifted: scuff and light thump",
         [](Rng& r) {
             Buf b = NoiseBurst(r, 0.15, 400, 1800, 0.01, 0.04, 0.8);
             Mix(b, Knock(150, 0.15, 0.04), 0.01, 0.6);
             return b;
         }},
        {"boxes/open", "tape ripped and cardboard flaps folded open",
         [](Rng& r) {
             Buf b = Crackle(r, 0.28, 900, 1500, 7000, 1);
             Mix(b, NoiseBurst(r, 0.12, 300, 1500, 0.005, 0.03, 0.7), 0.3);
             Mix(b, Knock(180, 0.12, 0.03), 0.31, 0.5);
             Mix(b, NoiseBurst(r, 0.1, 300, 1500, 0.005, 0.025, 0.5), 0.4);
             return b;
         }},
        {"boxes/throw_ground", "a box thuds on the floor and settles",
         [](Rng& r) {
             Buf b = Tone(Wave::Sine, 110, 55, 0.25, 1, 0.002, 0.2);
             // Tone only fades in a straight line, so this extra decay turns the falling sine into
             // a thud that dies away quickly.
             for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] * std::exp(-static_cast<double>(i) / kRate / 0.06));
             Mix(b, NoiseBurst(r, 0.2, 80, 900, 0.002, 0.03, 0.9), 0);
             Mix(b, Knock(160, 0.12, 0.03), 0.13, 0.35);
             Mix(b, NoiseBurst(r, 0.1, 100, 800, 0.002, 0.02, 0.3), 0.13);
             return b;
         }},
        {"boxes/throw_dustbin", "a box lands in a metal bin with a clang",
         [](Rng& r) {
             Buf b = NoiseBurst(r, 0.2, 80, 900, 0.002, 0.03, 0.8);
             Mix(b, Tone(Wave::Sine, 100, 60, 0.15, 0.8, 0.002, 0.12), 0);
             Mix(b, Strike(310, {{1, 1, 0.35}, {1.47, 0.7, 0.3}, {2.09, 0.5, 0.25}, {2.89, 0.35, 0.2}, {3.7, 0.2, 0.15}}, 0.8),
                 0.005, 0.45);
             return b;
         }},
        {"boxes/delivered", "the delivery truck's horn: two honks",
         [](Rng&) {
             Buf honk = Tone(Wave::Saw, 350, 345, 0.22, 0.5, 0.01, 0.04);
             Mix(honk, Tone(Wave::Saw, 440, 436, 0.22, 0.5, 0.01, 0.04), 0);
             // Filtering comes before the honk is copied, so both honks get the same softened
             // tone.
             Filter(honk, FK::LowPass, 1800, 1.2);
             Buf b = honk;
             Mix(b, honk, 0.3);
             return b;
         }},
        {"boxes/empty", "two hollow knocks on an empty box",
         [](Rng& r) {
             Buf b;
             for (double at : {0.0, 0.13}) {
                 Mix(b, Knock(210, 0.15, 0.05), at);
                 Mix(b, NoiseBurst(r, 0.06, 200, 1200, 0.001, 0.015, 0.5), at);
             }
             return b;
         }},
        {"placement/furniture", "a wooden thunk of furniture set down",
         [](Rng& r) {
             Buf b = Knock(120, 0.3, 0.08);
             Mix(b, Knock(340, 0.2, 0.03), 0, 0.4);
             Mix(b, NoiseBurst(r, 0.08, 100, 2000, 0.001, 0.015, 0.5), 0);
             return b;
         }},
        {"placement/clothes_hanger", "a hanger clinks on the rail with a cloth swish",
         [](Rng& r) {
             Buf b = Swish(r, 0.22, 900, 2600, 1.5, 0.6);
             Mix(b, Clink(3100, 0.3, 0.08), 0.12, 0.5);
             Mix(b, Clink(3350, 0.2, 0.05), 0.17, 0.25);
             return b;
         }},
        {"placement/clothes_table", "a soft cloth swish of folded clothes",
         [](Rng& r) {
             Buf b = Swish(r, 0.3, 700, 2200, 1.2, 1);
             Mix(b, NoiseBurst(r, 0.06, 150, 700, 0.005, 0.02, 0.3), 0.24);
             return b;
         }},
        {"placement/glasses", "the small plastic click of glasses",
         [](Rng& r) {
             Buf b = Knock(3800, 0.04, 0.004);
             Mix(b, Knock(4200, 0.04, 0.003), 0.035, 0.7);
             Mix(b, NoiseBurst(r, 0.01, 5000, 0, 0.0002, 0.001, 0.3), 0);
             return b;
         }},
        {"placement/belt", "a belt buckle jingles as leather slides",
         [](Rng& r) {
             Buf b = Swish(r, 0.25, 500, 1400, 1.4, 0.5);
             Mix(b, Clink(2400, 0.3, 0.07), 0.1, 0.6);
             Mix(b, Clink(2750, 0.25, 0.05), 0.16, 0.35);
             return b;
         }},
        {"placement/soft_product", "a soft pat of a cap set down",
         [](Rng& r) {
             Buf b = NoiseBurst(r, 0.12, 120, 1200, 0.004, 0.025, 1);
             Mix(b, Knock(140, 0.1, 0.03), 0, 0.4);
             return b;
         }},
        {"placement/hard_product", "a firm tok on the shelf",
         [](Rng& r) {
             Buf b = Knock(520, 0.2, 0.04);
             Mix(b, NoiseBurst(r, 0.03, 800, 5000, 0.0005, 0.005, 0.4), 0);
             return b;
         }},
        {"checkout/product_spawn", "a light rising pop",
         [](Rng&) {
             Buf b = Tone(Wave::Sine, 320, 950, 0.08, 1, 0.002, 0.03);
             Mix(b, Tone(Wave::Sine, 640, 1900, 0.06, 0.2, 0.002, 0.03), 0);
             return b;
         }},
        {"checkout/add_to_bag", "a paper bag rustling", [](Rng& r) { return Crackle(r, 0.35, 600, 1800, 8000, 1); }},
        {"checkout/barcode_beep", "the scanner's beep",
         [](Rng&) {
             Buf b = Tone(Wave::Square, 2750, 2750, 0.11, 0.5, 0.002, 0.01);
             // The cutoff lies between the tone at 2750 Hz and its third harmonic at 8250 Hz,
             // which softens the square wave's edge. The sine mixed in afterwards strengthens the
             // base tone.
             Filter(b, FK::LowPass, 5000);
             Mix(b, Tone(Wave::Sine, 2750, 2750, 0.11, 0.5, 0.002, 0.01), 0);
             return b;
         }},
        {"checkout/coin_drop", "coins dropped and clinking",
         [](Rng& r) {
             Buf b;
             const double at[] = {0, 0.07, 0.11, 0.19, 0.26};
             for (int i = 0; i < 5; ++i) Mix(b, Clink(3300 + 900 * r.Uniform(), 0.3, 0.09), at[i], 1.0 - 0.14 * i);
             return b;
         }},
        {"checkout/cash_drop", "a banknote flicked down",
         [](Rng& r) {
             Buf b = NoiseBurst(r, 0.09, 1800, 8000, 0.003, 0.02, 1);
             Mix(b, Crackle(r, 0.1, 800, 2000, 7000, 0.5), 0.03);
             return b;
         }},
        {"checkout/cash_collect", "the cash register: clunk and ka-ching",
         [](Rng& r) {
             Buf b = NoiseBurst(r, 0.07, 150, 2500, 0.001, 0.015, 0.8);
             Mix(b, Knock(260, 0.1, 0.025), 0, 0.6);
             Mix(b, Strike(2350, {{1, 1, 0.5}, {2.4, 0.5, 0.3}, {3.6, 0.3, 0.2}}, 0.8), 0.09);
             Mix(b, Strike(2810, {{1, 0.8, 0.5}, {2.2, 0.4, 0.3}}, 0.7), 0.14);
             Mix(b, NoiseBurst(r, 0.25, 300, 3000, 0.01, 0.06, 0.35), 0.1);
             return b;
         }},
        {"checkout/card_insert", "a card slides into the reader and clicks",
         [](Rng& r) {
             Buf b = Swish(r, 0.16, 2500, 4500, 2, 0.6);
             Mix(b, Knock(1800, 0.06, 0.006), 0.16);
             Mix(b, NoiseBurst(r, 0.02, 3000, 0, 0.0003, 0.002, 0.4), 0.16);
             return b;
         }},
        {"checkout/drawer_open", "the till drawer rolls out and knocks open",
         [](Rng& r) {
             Buf b = Swish(r, 0.25, 250, 600, 0.8, 0.8);
             Mix(b, Knock(190, 0.2, 0.05), 0.24);
             Mix(b, Clink(1900, 0.4, 0.15), 0.245, 0.3);
             return b;
         }},
        {"checkout/card_keypad", "a card terminal key beep", [](Rng&) { return Tone(Wave::Sine, 1250, 1250, 0.07, 1, 0.002, 0.015); }},
        {"checkout/receipt", "the receipt printer whirring, then a tear",
         [](Rng& r) {
             Buf b = Silence(0.75);
             double phase = 0;
             for (std::size_t i = 0; i < b.size(); ++i) {
                 const double t = static_cast<double>(i) / kRate;
                 phase += 95.0 / kRate;
                 // Switches the noise fully on and off 24 times a second, which makes 18 steps in
                 // the 0.75 s of printing.
                 const double steps = 0.5 + 0.5 * Osc(Wave::Square, t * 24);  // the feed motor's steps
                 const double e = std::min({1.0, t / 0.02, (0.75 - t) / 0.03});
                 b[i] = static_cast<float>(e * (0.4 * Osc(Wave::Saw, phase) + 0.5 * r.Signed() * steps));
             }
             Filter(b, FK::BandPass, 1500, 0.7);
             // The tear is added after the band-pass so it keeps its own higher range, and it
             // starts 30 ms after the printing stops.
             Mix(b, Swish(r, 0.14, 3000, 6000, 1.5, 0.7), 0.78);
             return b;
         }},
        {"checkout/money_deducted", "a falling two-tone 'uh-oh'",
         [](Rng&) {
             Buf b = Tone(Wave::Triangle, Note(69), Note(67), 0.2, 0.8, 0.01, 0.05);
             Mix(b, Tone(Wave::Triangle, Note(64), Note(61), 0.35, 0.8, 0.01, 0.15), 0.2);
             Filter(b, FK::LowPass, 2500);
             return b;
         }},
        {"checkout/customer_takes_change", "change scooped up: coins and a note",
         [](Rng& r) {
             Buf b = NoiseBurst(r, 0.1, 1500, 7000, 0.005, 0.025, 0.7);
             Mix(b, Clink(3600, 0.25, 0.07), 0.08, 0.6);
             Mix(b, Clink(4100, 0.25, 0.06), 0.13, 0.45);
             return b;
         }},
        {"checkout/complete", "a bright two-note success chime",
         [](Rng& r) {
             Buf b = Bell(Note(84), 0.5, 0.45);
             Mix(b, Bell(Note(91), 0.8, 0.7), 0.11);
             Mix(b, Crackle(r, 0.4, 30, 6000, 10000, 0.15), 0.12);
             return b;
         }},
        {"checkout/tip_drop", "coins dropping into a glass jar: clinks over the jar's ring",
         [](Rng& r) {
             Buf b = Strike(1450, {{1, 0.5, 0.6}, {2.32, 0.3, 0.4}, {4.05, 0.15, 0.25}}, 0.9);
             const double at[] = {0, 0.06, 0.1, 0.17};
             for (int i = 0; i < 4; ++i) Mix(b, Clink(3900 + 700 * r.Uniform(), 0.25, 0.07), at[i], 1.0 - 0.2 * i);
             return b;
         }},
    };
}

// ---------------------------------------------------------------- music

// A calm store tune of 8 bars at 80 beats a minute (24 s) that loops without a seam: whatever
// rings past the end is folded back onto the beginning.
Buf CalmStoreMusic() {
    constexpr double beat = 0.75, bar = 4 * beat, loop = 8 * bar;
    // The 3 extra seconds hold what rings past the loop. The latest sound is the last piano note,
    // which starts at 23.625 s and lasts 1.2 s, ending at 24.825 s.
    Buf b = Silence(loop + 3);
    // A generator of its own keeps the music independent of the number and order of the effects.
    Rng rng(7);
    // Cmaj7, Am7, Fmaj7, G6 / Gsus - two bars each.
    const std::vector<std::vector<int>> chords = {{48, 55, 59, 64}, {45, 52, 55, 60}, {41, 48, 52, 57}, {43, 50, 55, 62}};
    // Indexes into the four notes of the current chord: up, down and up again.
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    // A sparse melody: (beat from the start, midi note, beats held); 0 = none.
    const std::vector<std::tuple<double, int, double>> melody = {
        {0, 76, 2},  {2, 79, 1},  {3, 76, 1},  {4, 74, 3},  {8, 72, 2},  {10, 76, 1}, {11, 72, 1},
        {12, 69, 3}, {16, 72, 2}, {18, 69, 1}, {19, 67, 1}, {20, 69, 3}, {24, 71, 2}, {26, 74, 1},
        {27, 71, 1}, {28, 67, 3},
    };
    for (int bi = 0; bi < 8; ++bi) {
        const auto& ch = chords[static_cast<std::size_t>(bi / 2)];
        const double t0 = bi * bar;
        // Pad: the chord held softly across the bar.
        for (int n : ch) {
            // Each pad lasts 0.6 s beyond its bar while the next one takes 0.6 s to swell, so the
            // chords blend instead of breaking off.
            Buf pad = Tone(Wave::Triangle, Note(n + 12), Note(n + 12), bar + 0.6, 0.05, 0.6, 0.8);
            Filter(pad, FK::LowPass, 1200);
            Mix(b, pad, t0);
        }
        // Bass on beats one and three.
        for (int k : {0, 2}) {
            Buf bass = Partial(Note(ch[0] - 12), 0.35, 0.5, 1.4, 0.01);
            Mix(bass, Partial(Note(ch[0]), 0.1, 0.3, 1.4, 0.01), 0);
            Mix(b, bass, t0 + k * beat);
        }
        // Electric piano arpeggio on eighth notes.
        for (int e = 0; e < 8; ++e) {
            const int n = ch[static_cast<std::size_t>(arp[e])] + 12;
            // Notes start every 0.375 s but ring for 1.2 s, so they overlap. The even ones are
            // slightly louder, which marks the beat.
            Mix(b, EPiano(Note(n), 1.2, e % 2 ? 0.07 : 0.1, 0.9), t0 + e * beat / 2);
        }
        // Brushed hi-hat on the off-beats, a soft kick on one.
        for (int k = 0; k < 4; ++k) Mix(b, NoiseBurst(rng, 0.08, 6000, 0, 0.002, 0.02, 0.05), t0 + k * beat + beat / 2);
        Buf kick = Tone(Wave::Sine, 90, 45, 0.2, 0.25, 0.002, 0.15);
        Mix(b, kick, t0);
    }
    for (const auto& [at, n, len] : melody) {
        Buf m = EPiano(Note(n), len * beat + 0.8, 0.16, 1.8);
        Mix(m, Partial(Note(n) * 2, 0.03, 0.3, len * beat + 0.8, 0.005), 0);
        Mix(b, m, at * beat);
    }
    // Fold the tail back so the loop point is seamless.
    const std::size_t n = N(loop);
    // A sample at 24.5 s is added to the one at 0.5 s, just where it would sound if the tune had
    // already been playing. It must run before the cut below, which discards the tail.
    for (std::size_t i = n; i < b.size(); ++i) b[i - n] += b[i];
    b.resize(n);
    Filter(b, FK::HighPass, 30);
    // Normalise is used rather than Finish, whose trimming and end fades would leave a gap at the
    // loop point.
    Normalise(b, 0.6);
    return b;
}

// ---------------------------------------------------------------- voices

struct Voice {
    const char* clip;
    const char* voice;  // espeak-ng voice and variant
    // Passed to espeak-ng as its -p and -s options; speed is in words per minute.
    int pitch, speed;
    const char* text;
};
const Voice kVoices[] = {
    {"voices/female_less_cash", "en-us+f3", 62, 150, "Hmm, that's not enough."},
    {"voices/female_correct_cash", "en-us+f3", 62, 155, "Perfect, thank you."},
    {"voices/female_extra_cash", "en-us+f3", 68, 160, "Oh! That's extra. Thanks!"},
    {"voices/female_thank_you", "en-us+f3", 64, 150, "Thank you, bye!"},
    {"voices/male_less_cash", "en-us+m3", 38, 145, "Hmm, that's not enough."},
    {"voices/male_correct_cash", "en-us+m3", 38, 150, "Perfect, thank you."},
    {"voices/male_extra_cash", "en-us+m3", 44, 155, "Oh! That's extra. Thanks!"},
    {"voices/male_thank_you", "en-us+m3", 40, 145, "Thank you, bye!"},
};

// Lets main report a missing program once instead of failing separately for each voice.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    // A missing colon makes end the length of the string, so the last directory is tried too and
    // start then passes the end and stops the loop.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs espeak-ng (an argument vector, no shell) into a temporary WAV and reads it back.
bool Speak(const Voice& v, const fs::path& tmp, Buf& out) {
    const std::string pitch = std::to_string(v.pitch), speed = std::to_string(v.speed), file = tmp.string();
    // Must stay alive and unchanged until the process has been started, because argv holds
    // pointers into these strings rather than copies.
    std::vector<std::string> args = {"espeak-ng", "-v", v.voice, "-p", pitch, "-s", speed, "-w", file, v.text};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting ensures the WAV is complete before it is read. A signal or a non-zero exit status
    // counts as failure.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const bool ok = ReadWav(tmp, out);
    fs::remove(tmp);
    return ok;
}

// Trims the silence around the speech, warms it a little and levels it.
void FinishVoice(Buf& b) {
    // The filters run before the silence is measured, so low rumble and high hiss are less likely
    // to be taken for speech.
    Filter(b, FK::HighPass, 90);
    Filter(b, FK::LowPass, 6500);
    float top = 0;
    for (float s : b) top = std::max(top, std::abs(s));
    // Samples below 2% of the loudest one count as silence. If the whole clip is silent, top is 0,
    // nothing falls below it and the length is kept.
    std::size_t first = 0, last = b.size();
    while (first < b.size() && std::abs(b[first]) < top * 0.02f) ++first;
    while (last > first && std::abs(b[last - 1]) < top * 0.02f) --last;
    // Leaves 10 ms before the speech and 50 ms after it so soft consonants are not clipped. The
    // comparison comes first because these are unsigned numbers and would wrap around below zero.
    first = first > N(0.01) ? first - N(0.01) : 0;
    last = std::min(b.size(), last + N(0.05));
    b = Buf(b.begin() + static_cast<std::ptrdiff_t>(first), b.begin() + static_cast<std::ptrdiff_t>(last));
    Finish(b, 0.8, 0.2);
}

}  // namespace

// Exits with 0 on success, 1 if any clip could not be made or written, and 2 for a wrong option.
int main(int argc, char** argv) {
    fs::path out = "assets/sounds";
    bool voices = true, list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An --out with no value after it fails this test and ends in the usage message.
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (a == "--no-voices") {
            voices = false;
        } else if (a == "--list") {
            list = true;
        } else {
            std::cerr << "usage: garmora_soundgen [--out DIR] [--no-voices] [--list]\n";
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    const auto effects = Effects();
    if (list) {
        for (const auto& r : effects) std::cout << r.clip << "\t" << r.what << "\n";
        // The music is not part of the Effects table, so its name here has to be kept in step with
        // the write call further down.
        std::cout << "music/calm_store\ta calm 24 s loop: electric piano, pad, bass and brushes\n";
        for (const auto& v : kVoices) std::cout << v.clip << "\t\"" << v.text << "\" (" << v.voice << ")\n";
        return 0;
    }

    // A clip that fails is counted and the rest are still made; the count only decides the exit
    // status.
    int failed = 0;
    auto write = [&](const std::string& clip, const Buf& b) {
        const fs::path file = out / (clip + ".wav");
        if (!WriteWav(file, b)) {
            std::cerr << "soundgen: cannot write " << file << "\n";
            ++failed;
            return;
        }
        std::printf("%-40s %6.2f s\n", file.string().c_str(), static_cast<double>(b.size()) / kRate);
    };

    std::uint32_t seed = 1;
    for (const auto& r : effects) {
        // A fresh generator per recipe means that changing the draws in one effect does not
        // disturb the others.
        Rng rng(seed++);
        Buf b = r.make(rng);
        Finish(b);
        write(r.clip, b);
    }
    write("music/calm_store", CalmStoreMusic());

    if (!voices) return failed ? 1 : 0;
    // Absence of the speech program is not counted as a failure, so the effects and music alone
    // can still give exit status 0.
    if (!OnPath("espeak-ng")) {
        std::cerr << "soundgen: espeak-ng is not installed (apt-get install espeak-ng); the voice clips are left as they are\n";
        return failed ? 1 : 0;
    }
    // The process id keeps two runs at the same time from overwriting each other's temporary file.
    // Within a run the same name is reused for each voice.
    const fs::path tmp = fs::temp_directory_path() / ("garmora-voice-" + std::to_string(getpid()) + ".wav");
    for (const auto& v : kVoices) {
        Buf b;
        if (!Speak(v, tmp, b)) {
            std::cerr << "soundgen: espeak-ng could not say \"" << v.text << "\" for " << v.clip << "\n";
            ++failed;
            // Skips the write, so a clip already in the output directory stays as it was.
            continue;
        }
        FinishVoice(b);
        write(v.clip, b);
    }
    return failed ? 1 : 0;
}
