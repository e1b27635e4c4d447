/*
 * Runs the audio module inside a real engine whose output is a silent recorder, so each test reads
 * what would have been heard from a log instead of a device. The fixture writes tiny sound files,
 * starts the engine on them and steps it once. Tests then act through a source or the module, move
 * time forward with the engine's steps, and compare the recorded entries. Captured log lines stand
 * in for the reports about bad files and unknown clips.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace eng::audio;
using Kind = PlayedSound::Kind;

// Low byte first, as RIFF and Ogg headers want it: 8000 (0x1F40) becomes 40 1F 00 00.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A silent 16-bit mono WAV of the given length.
void WriteWav(const fs::path& p, double seconds, std::uint32_t rate = 8000) {
    // The sample count is truncated before it is doubled, so the size stays a whole number of
    // 16-bit samples: 0.25 s at 8000 Hz gives 2000 samples, 4000 bytes.
    const auto bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::string s = "RIFF";
    // The RIFF size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    Put32(s, 36 + bytes);
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, 1);
    Put32(s, rate);
    Put32(s, rate * 2);
    Put16(s, 2);
    Put16(s, 16);
    s += "data";
    Put32(s, bytes);
    s.append(bytes, '\0');
    // A file stream does not create folders. The temporary stream closes at the end of its
    // statement, so the file is complete before a test loads it.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << s;
}

// An Ogg Vorbis stream reduced to what gives its length: the identification page and a last page.
void WriteOgg(const fs::path& p, std::int64_t samples, std::uint32_t rate) {
    // The packet must stay under 255 bytes: it gets a single length byte, and 255 there would mean
    // that it continues.
    auto page = [](std::int64_t granule, const std::string& packet) {
        std::string s = "OggS";
        s.push_back(0);
        s.push_back(0);
        for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((granule >> (8 * i)) & 0xff));
        s.append(12, '\0');  // serial, sequence, checksum
        s.push_back(1);
        s.push_back(static_cast<char>(packet.size()));
        return s + packet;
    };
    // The hex escape ends at the "v" because that is no hex digit; a letter from a to f there
    // would be swallowed by it.
    std::string id = "\x01vorbis";
    Put32(id, 0);
    id.push_back(2);
    Put32(id, rate);
    id.append(13, '\0');
    fs::create_directories(p.parent_path());
    // The length comes from the last page's sample position over the rate: 132300 / 44100 is 3 s.
    // The filler keeps the two pages apart.
    std::ofstream(p, std::ios::binary) << page(0, id) << std::string(200, 'x') << page(samples, "end");
}

// Matches a part of any line captured since the fixture cleared the log, so it tells that
// something was said, not when.
bool Logged(const std::string& part) {
    for (const auto& l : eng::Log::Captured())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

// Each test gets a folder named after itself, so tests do not share files. The sounds are written
// before the module is added, because the tests expect them to be loaded by then.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        dir_ = fs::temp_directory_path() /
               ("garmora_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, which would otherwise add clips.
        fs::remove_all(dir_);
        WriteWav(dir_ / "sounds/tap.wav", 0.25);
        WriteWav(dir_ / "sounds/ui/box_open.WAV", 0.5);
        WriteOgg(dir_ / "sounds/music/store.ogg", 44100 * 3, 44100);
        eng::Log::ClearCaptured();
        eng::EngineOptions o;
        o.dataDir = dir_ / "data";
        engine_ = std::make_unique<eng::Engine>(o);
        audio_ = engine_->AddModule<AudioModule>(*engine_, dir_ / "sounds");
        rec_ = audio_->silent();
        source_ = engine_->CreateObject("Effects")->AddComponent<AudioSource>();
        engine_->Step(1.f / 60);  // wakes the source
    }
    ~AudioTest() override {
        // The engine goes first, while the folder it was started on still exists.
        engine_.reset();
        fs::remove_all(dir_);
    }

    fs::path dir_;
    std::unique_ptr<eng::Engine> engine_;
    // These three are borrowed pointers, of no use once the engine is reset.
    AudioModule* audio_ = nullptr;
    SilentOutput* rec_ = nullptr;
    AudioSource* source_ = nullptr;
};

// The expected names are sorted, use forward slashes and drop the extension, upper-case ".WAV"
// included.
TEST_F(AudioTest, ClipsAreNamedByTheirPathUnderTheSoundsFolder) {
    EXPECT_EQ(audio_->ClipNames(), (std::vector<std::string>{"music/store", "tap", "ui/box_open"}));
    ASSERT_NE(audio_->FindClip("ui/box_open"), nullptr);
    EXPECT_NEAR(audio_->FindClip("ui/box_open")->length, 0.5, 1e-9);
    EXPECT_NEAR(audio_->FindClip("music/store")->length, 3.0, 1e-9);
    EXPECT_EQ(audio_->FindClip("music/store")->channels, 2);
    ASSERT_NE(rec_, nullptr);
    EXPECT_EQ(rec_->loaded().size(), 3u);
}

TEST_F(AudioTest, BadFilesAreRefusedWithTheirNameAndTheRestLoads) {
    fs::create_directories(dir_ / "more");
    std::ofstream(dir_ / "more/broken.wav") << "not a sound";
    std::ofstream(dir_ / "more/cut.ogg") << "OggS";
    WriteWav(dir_ / "more/ok.wav", 0.1);
    WriteOgg(dir_ / "more/ok.ogg", 4410, 44100);  // same name as ok.wav: one of them is kept
    // Four files give one clip: two cannot be read and two compete for the name "ok". Which of
    // those wins is left open.
    EXPECT_EQ(audio_->LoadFolder(dir_ / "more"), 1);
    EXPECT_TRUE(Logged("broken.wav"));
    EXPECT_TRUE(Logged("cut.ogg"));
    EXPECT_TRUE(Logged("same clip name"));
    EXPECT_NE(audio_->FindClip("ok"), nullptr);
    EXPECT_EQ(audio_->LoadFolder(dir_ / "nowhere"), 0);
    EXPECT_TRUE(Logged("no sounds folder"));
}

TEST_F(AudioTest, OneShotsOnOneSourceMixAtTheSourceVolume) {
    source_->setVolume(0.5f);
    // Moves the clock past the fixture's first frame; with no step after it, all three sounds must
    // carry exactly this time.
    engine_->Step(0.1f);
    const double now = engine_->time().unscaledTimeAsDouble;
    source_->PlayOneShot("tap");
    source_->PlayOneShot("tap");  // twice in one frame: two overlapping sounds
    source_->PlayOneShot("ui/box_open", 0.5f);
    const auto played = rec_->Played();
    ASSERT_EQ(played.size(), 3u);
    for (const auto& p : played) {
        EXPECT_EQ(p.kind, Kind::OneShot);
        EXPECT_EQ(p.time, now);
    }
    EXPECT_EQ(played[0].clip, "tap");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    // Source volume times the shot's own: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(played[2].volume, 0.25f);
    EXPECT_EQ(rec_->CountOf("tap"), 2u);
}

TEST_F(AudioTest, SourcePlaysItsClipOnceOrLoopingAndStops) {
    source_->clip = "ui/box_open";
    source_->Play();
    EXPECT_TRUE(source_->isPlaying());
    engine_->StepSeconds(0.6f);  // longer than the clip
    EXPECT_FALSE(source_->isPlaying());

    source_->loop = true;
    source_->Play();
    engine_->StepSeconds(2.f);
    EXPECT_TRUE(source_->isPlaying());
    source_->gameObject()->SetActive(false);  // a disabled source goes quiet
    EXPECT_FALSE(source_->isPlaying());
    const auto& log = rec_->log();
    // Guards the index from the end below: two plays and a stop are the least there can be.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 2].kind, Kind::Play);
    EXPECT_TRUE(log[log.size() - 2].loop);
    EXPECT_EQ(log.back().kind, Kind::Stop);
    source_->Play();  // refused while inactive
    EXPECT_EQ(rec_->log().back().kind, Kind::Stop);
}

TEST_F(AudioTest, MusicRestartsFromTheBeginningAfterAStop) {
    audio_->PlayMusic("music/store");
    EXPECT_TRUE(audio_->musicPlaying());
    EXPECT_EQ(audio_->musicClip(), "music/store");
    engine_->StepSeconds(5.f);
    EXPECT_TRUE(audio_->musicPlaying());  // it loops
    audio_->StopMusic();
    EXPECT_FALSE(audio_->musicPlaying());
    audio_->PlayMusic("music/store");
    const auto played = rec_->Played();
    // Five seconds run past the end of the 3 s clip, yet the loop's wrap adds no entry; only the
    // two calls do.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].kind, Kind::Play);
    EXPECT_EQ(played[1].channel, AudioModule::kMusicChannel);
    EXPECT_GT(played[1].time, played[0].time);
}

TEST_F(AudioTest, MuteAndVolumesScaleWhatIsHeard) {
    audio_->PlayMusic("music/store", true, 0.8f);
    audio_->SetMuted(true);
    EXPECT_EQ(rec_->log().back().kind, Kind::Volume);
    EXPECT_EQ(rec_->log().back().volume, 0.f);
    source_->PlayOneShot("tap");  // dropped, not kept for later
    EXPECT_EQ(rec_->CountOf("tap"), 0u);
    EXPECT_TRUE(audio_->musicPlaying());  // still running, silently
    audio_->SetMuted(false);
    EXPECT_FLOAT_EQ(rec_->log().back().volume, 0.8f);

    audio_->SetMasterVolume(0.5f);
    audio_->SetGroupVolume(AudioGroup::Music, 0.5f);
    // Clip, master and group multiply: 0.8 * 0.5 * 0.5. The shot below has only the master's 0.5,
    // as the music group does not touch it.
    EXPECT_FLOAT_EQ(rec_->log().back().volume, 0.2f);
    source_->PlayOneShot("tap");
    EXPECT_FLOAT_EQ(rec_->Played().back().volume, 0.5f);
    audio_->SetMasterVolume(7.f);  // clamped
    EXPECT_EQ(audio_->masterVolume(), 1.f);
}

TEST_F(AudioTest, UnknownClipIsReportedOnceAndPlaysNothing) {
    source_->PlayOneShot("nope");
    source_->PlayOneShot("nope");
    audio_->PlayMusic("nope");
    EXPECT_TRUE(rec_->Played().empty());
    int lines = 0;
    for (const auto& l : eng::Log::Captured()) lines += l.text.find("'nope'") != std::string::npos;
    // One line for three requests, although they came through both the source and the module.
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(audio_->musicPlaying());
}

TEST_F(AudioTest, ANewOutputGetsTheClipsAndTheLoopsThatRun) {
    audio_->PlayMusic("music/store");
    audio_->SetOutput(std::make_unique<SilentOutput>());
    // The module now owns the new output, so the test asks for it afresh and leaves rec_ alone.
    SilentOutput* fresh = audio_->silent();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->loaded().size(), 3u);
    // The running music is started again on the new output without another PlayMusic call.
    ASSERT_EQ(fresh->Played().size(), 1u);
    EXPECT_EQ(fresh->Played()[0].clip, "music/store");
}

}  // namespace
