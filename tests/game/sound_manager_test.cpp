/*
 * Checks that sound requests reach the right clip, source and volume, that the saved music and
 * effects settings are obeyed, and that a faulty sound table is refused. Most tests write silent
 * WAV files to a temporary folder, build a SoundManager from a table made in code, and read what
 * was played from the log of a silent output. Settings and table changes come before the manager
 * is created and stepped once, because its start applies the volumes and decides whether the music
 * plays. The last two tests use the shipped sounds and the whole gameplay scene instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/persist/Preferences.h"
#include "foundation/audio/SoundManager.h"
#include "foundation/audio/SoundTable.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/PrefsManager.h"
#include "game/support/GameplayGame.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using garmora::SoundManager;
using garmora::SoundTable;
using eng::audio::PlayedSound;
using Kind = PlayedSound::Kind;

// A silent 16-bit mono WAV of a tenth of a second.
void WriteWav(const fs::path& p) {
    // Appends the lowest bytes of v, least significant first, as WAV headers require: 8000 is
    // 0x1F40, so four bytes come out as 40 1F 00 00.
    auto put = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // A tenth of a second at 8000 samples per second is 800 samples, and at two bytes each that
    // makes 1600 bytes.
    const std::uint32_t rate = 8000, bytes = rate / 10 * 2;
    std::string s = "RIFF";
    // The RIFF size counts what follows the field itself: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's header make 36, plus the samples, so 1636 here.
    put(s, 36 + bytes, 4);
    s += "WAVEfmt ";
    // The fmt chunk in its fixed order: chunk size 16, format 1 for PCM, one channel, the sample
    // rate, bytes per second, bytes per sample frame and bits per sample. The byte rate and frame
    // size follow from 16-bit mono, so they must change together with the channel count or the
    // sample width.
    put(s, 16, 4), put(s, 1, 2), put(s, 1, 2), put(s, rate, 4), put(s, rate * 2, 4), put(s, 2, 2), put(s, 16, 2);
    s += "data";
    put(s, bytes, 4);
    // Zero is the rest level of signed 16-bit samples, so zero bytes make silence.
    s.append(bytes, '\0');
    // The folders must exist first, because opening an ofstream does not create them.
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is written out and closed by the end of this
    // statement, before anything can read it.
    std::ofstream(p, std::ios::binary) << s;
}

// Pairs a SoundManager method with the effect it should play, so one loop can call every row
// through the member pointer. The name serves only to label a failure.
struct Operation {
    const char* name;
    void (SoundManager::*play)();
    const char* effect;
};
// The effect text is looked up in the table by exact match, and Record() throws on a miss.
// Spelling and case therefore matter, as in extraMoneyDeductionSFx with its small x. A new
// operation needs a row here to be covered by the loops below.
const Operation kOperations[] = {
    {"PlayBttnTapSound", &SoundManager::PlayBttnTapSound, "btnTapSFX"},
    {"PlayPriceSlider", &SoundManager::PlayPriceSlider, "priceSliderSFX"},
    {"PlayLvlUpSound", &SoundManager::PlayLvlUpSound, "lvlUpSFX"},
    {"PlayBoxPick", &SoundManager::PlayBoxPick, "boxPickSFX"},
    {"PlayBoxOpen", &SoundManager::PlayBoxOpen, "boxOpenSFX"},
    {"PlayBoxThrowOnGround", &SoundManager::PlayBoxThrowOnGround, "boxThrowOnGroundSFX"},
    {"PlayBoxThrowInDustbin", &SoundManager::PlayBoxThrowInDustbin, "boxThrowInDustbinSFX"},
    {"PlayBoxDelivered", &SoundManager::PlayBoxDelivered, "boxDeliveredSFX"},
    {"PlayEmptyBox", &SoundManager::PlayEmptyBox, "emptyBoxSFX"},
    {"PlayFurniturePlace", &SoundManager::PlayFurniturePlace, "furniturePlaceSFX"},
    {"PlayClothPlaceHanger", &SoundManager::PlayClothPlaceHanger, "clothesPlaceOnHangerSFX"},
    {"PlayClothPlaceTable", &SoundManager::PlayClothPlaceTable, "clothesPlaceOnTableSFX"},
    {"PlayGlassesPlace", &SoundManager::PlayGlassesPlace, "glassesPlaceSFX"},
    {"PlaySoftProductPlaceOnRack", &SoundManager::PlaySoftProductPlaceOnRack, "softProductPlaceSFX"},
    {"PlayBeltPlace", &SoundManager::PlayBeltPlace, "beltPlaceSFX"},
    {"PlayHardProductPlaceOnRack", &SoundManager::PlayHardProductPlaceOnRack, "hardProductPlaceSFX"},
    {"PlayShopOpen", &SoundManager::PlayShopOpen, "shopOpenSFX"},
    {"PlayCustomerEnteringShop", &SoundManager::PlayCustomerEnteringShop, "customerEnteringInShopSFX"},
    {"PlayCustomerEnteringCheckout", &SoundManager::PlayCustomerEnteringCheckout, "customerEnteringCheckoutSFX"},
    {"PlayTutorialStepComplete", &SoundManager::PlayTutorialStepComplete, "tutorialStepSFX"},
    {"PlayProductSpawn", &SoundManager::PlayProductSpawn, "productSpawnSFX"},
    {"PlayAddProdInBag", &SoundManager::PlayAddProdInBag, "addProdInBagSFX"},
    {"PlayBarcodeBeep", &SoundManager::PlayBarcodeBeep, "barCodeScanBeepSFX"},
    {"PlayCoinDrop", &SoundManager::PlayCoinDrop, "coinDropSFX"},
    {"PlayCashDrop", &SoundManager::PlayCashDrop, "cashDropSFX"},
    {"PlayCashCollect", &SoundManager::PlayCashCollect, "cashCollectSFX"},
    {"PlayCardInsertion", &SoundManager::PlayCardInsertion, "cardInsertionSFX"},
    {"PlayDrawerOpen", &SoundManager::PlayDrawerOpen, "drawerOpenSFX"},
    {"PlayCardMachineBtnTap", &SoundManager::PlayCardMachineBtnTap, "cardMachineBtnTapSFX"},
    {"PlayReceipt", &SoundManager::PlayReceipt, "receiptSFX"},
    {"PlayExtraMoneyDeduction", &SoundManager::PlayExtraMoneyDeduction, "extraMoneyDeductionSFx"},
    {"PlayCustomerCashCollect", &SoundManager::PlayCustomerCashCollect, "customerCashCollectSFX"},
    {"PlayCheckoutComplete", &SoundManager::PlayCheckoutComplete, "checkoutCompleteSFX"},
    {"PlayFemaleLessCash", &SoundManager::PlayFemaleLessCash, "femaleLessCashSFX"},
    {"PlayFemaleCorrectCash", &SoundManager::PlayFemaleCorrectCash, "femaleCorrectCashSFX"},
    {"PlayFemaleExtraCash", &SoundManager::PlayFemaleExtraCash, "femaleExtraCashSFX"},
    {"PlayFemaleThankYou", &SoundManager::PlayFemaleThankYou, "femaleThankYouSFX"},
    {"PlayMaleLessCash", &SoundManager::PlayMaleLessCash, "maleLessCashSFX"},
    {"PlayMaleCorrectCash", &SoundManager::PlayMaleCorrectCash, "maleCorrectCashSFX"},
    {"PlayMaleExtraCash", &SoundManager::PlayMaleExtraCash, "maleExtraCashSFX"},
    {"PlayMaleThankYou", &SoundManager::PlayMaleThankYou, "maleThankYouSFX"},
};

// A scene where every effect has its own clip "fx/<effect>" and its own source, whose volume
// tells the sources apart.
class SoundManagerTest : public ::testing::Test {
protected:
    // Writes the sound files before the AudioModule is given their folder. A clip's name is its
    // path below that folder without the extension, so sounds/fx/coinDropSFX.wav is
    // "fx/coinDropSFX". No SoundManager is built yet, which leaves each test free to set
    // preferences and change table_ first.
    void SetUp() override {
        for (const auto& f : SoundManager::Effects()) WriteWav(dir_.path() / "sounds/fx" / (std::string(f.name) + ".wav"));
        WriteWav(dir_.path() / "sounds/music/tune.wav");
        eng::EngineOptions o;
        o.dataDir = dir_.path() / "data";
        engine_ = std::make_unique<eng::Engine>(o);
        audio_ = engine_->AddModule<eng::audio::AudioModule>(*engine_, dir_.path() / "sounds");
        rec_ = audio_->silent();
        table_ = OwnSources();
    }
    // Gives each effect a clip, a source and a volume that no other effect in the table has. The
    // log records a volume but the tests read no source name from it, so the volume is what shows
    // which source was used.
    static SoundTable OwnSources() {
        SoundTable t;
        t.sources.push_back({"Music", eng::audio::AudioGroup::Music, true});
        t.musicSource = "Music";
        t.musicClip = "music/tune";
        float v = 0.2f;
        for (const auto& f : SoundManager::Effects()) {
            const std::string name(f.name);
            t.sources.push_back({"src/" + name});
            t.effects.push_back({name, "fx/" + name, "src/" + name, v});
            // Volumes run 0.2, 0.215, 0.23 and so on. The step is far above what EXPECT_FLOAT_EQ
            // tolerates, and it leaves room for 54 effects before passing 1, the highest volume
            // the table parser accepts.
            v += 0.015f;
        }
        return t;
    }
    // Call it before Start() when a test is about the music, since that setting is acted on as the
    // manager starts; the effects setting is looked up at each request.
    void SetPrefs(int music, int sfx) {
        engine_->prefs().SetInt("music", music);
        engine_->prefs().SetInt("sfx", sfx);
    }
    // Builds the sound object and runs its start.
    SoundManager* Start() {
        SoundManager* sm = garmora::CreateSoundManager(*engine_, table_);
        // The manager's start runs in this frame. Without it the sources would not yet have their
        // volumes and the music would not have begun.
        engine_->Step(1.f / 60);
        return sm;
    }
    // The reference points into table_, so it is good only until table_ is replaced or its effects
    // are resized. An unknown name throws, which fails the test at once instead of comparing
    // against a wrong record.
    const garmora::SoundEffectRecord& Record(const std::string& effect) {
        for (const auto& e : table_.effects)
            if (e.effect == effect) return e;
        throw std::logic_error("no effect " + effect);
    }
    // Picks the starts of the tune out of the full log, which also holds stops and one-shot
    // effects. The result is a copy, so a list taken earlier does not grow with later plays.
    std::vector<PlayedSound> MusicPlays() {
        std::vector<PlayedSound> out;
        for (const auto& p : rec_->log())
            if (p.kind == Kind::Play && p.clip == "music/tune") out.push_back(p);
        return out;
    }

    // Declared first and so destroyed last: the folder outlives the engine, whose data and sounds
    // both lie inside it.
    testsupport::TempDir dir_;
    std::unique_ptr<eng::Engine> engine_;
    eng::audio::AudioModule* audio_ = nullptr;
    eng::audio::SilentOutput* rec_ = nullptr;
    SoundTable table_;
};

TEST_F(SoundManagerTest, EachOperationPlaysItsClipOnceOnItsSourceAtTheSourceVolume) {
    SetPrefs(0, 1);
    SoundManager* sm = Start();
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        const auto& rec = Record(op.effect);
        // Empties the log for each operation, so that the count of one below covers this call
        // alone.
        rec_->Clear();
        (sm->*op.play)();
        const auto played = rec_->Played();
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].kind, Kind::OneShot);
        EXPECT_EQ(played[0].clip, rec.clip);
        EXPECT_FLOAT_EQ(played[0].volume, rec.volume);  // only its own source has this volume
    }
}

TEST_F(SoundManagerTest, OneShotsSoundAtTheSourceVolumeAndOverlap) {
    SetPrefs(0, 1);
    SoundManager* sm = Start();
    rec_->Clear();
    sm->PlayBarcodeBeep();
    sm->PlayBarcodeBeep();  // twice in one frame: two sounds, the second does not cut the first
    auto* source = sm->barCodeScanBeepSFX.audioSource.Get();
    ASSERT_NE(source, nullptr);
    // Asks for 0.01, yet the third entry must show the volume of the source, here that of the
    // barcode beep, even though the clip is the coin drop.
    sm->PlaySound(source, "fx/coinDropSFX", 0.01f);  // the volume argument is not applied
    const auto played = rec_->Played();
    // Three entries prove that the repeated beep is neither dropped nor merged with the first.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(rec_->CountOf("fx/barCodeScanBeepSFX"), 2u);
    EXPECT_FLOAT_EQ(played[2].volume, source->volume());
    for (const auto& p : played) EXPECT_EQ(p.kind, Kind::OneShot);
}

TEST_F(SoundManagerTest, SfxOffSilencesEveryEffectAndKeepsNothingForLater) {
    SetPrefs(0, 0);
    SoundManager* sm = Start();
    // With the setting at 0 each request is made once and must leave no trace in the log.
    for (const auto& op : kOperations) (sm->*op.play)();
    EXPECT_TRUE(rec_->Played().empty());

    engine_->prefs().SetInt("sfx", 1);  // takes effect with the next request
    // A frame passes with effects switched on, which would bring out any request that had been
    // kept back.
    engine_->Step(1.f / 60);
    EXPECT_TRUE(rec_->Played().empty());
    sm->PlayBttnTapSound();
    EXPECT_EQ(rec_->Played().size(), 1u);

    engine_->prefs().DeleteKey("sfx");  // absent reads as off
    sm->PlayBttnTapSound();
    // The log is not cleared in between, so a count still at 1 means the request made without the
    // key added nothing.
    EXPECT_EQ(rec_->Played().size(), 1u);
}

TEST_F(SoundManagerTest, MusicFollowsTheMusicSettingAndRestartsFromTheBeginning) {
    SetPrefs(0, 1);
    SoundManager* sm = Start();
    // The manager has started with music off, so the tune must not have been played at all, not
    // merely played and stopped.
    EXPECT_TRUE(MusicPlays().empty());
    auto* music = sm->musicSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->isPlaying());

    engine_->prefs().SetInt("music", 1);
    // Changing the preference alone is not the signal: the test saves the setting first and then
    // tells the manager, in the same order for on and off.
    sm->OnMusicTurnedOn();
    ASSERT_EQ(MusicPlays().size(), 1u);
    EXPECT_TRUE(MusicPlays()[0].loop);  // the music source loops
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, "music/tune");

    // Lets a second go by so that the second start gets a later time in the log than the first;
    // otherwise the comparison at the end could not tell them apart.
    engine_->StepSeconds(1.f);
    engine_->prefs().SetInt("music", 0);
    sm->OnMusicTurnedOff();
    EXPECT_FALSE(music->isPlaying());
    // The stop must be the newest entry in the log, so nothing was played after it.
    EXPECT_EQ(rec_->log().back().kind, Kind::Stop);

    engine_->prefs().SetInt("music", 1);
    sm->OnMusicTurnedOn();  // a fresh play: from the clip's beginning, not where it stopped
    // Counts Play entries: a second one shows that the tune was started again.
    ASSERT_EQ(MusicPlays().size(), 2u);
    EXPECT_GT(MusicPlays()[1].time, MusicPlays()[0].time);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SoundManagerTest, MusicOnAtStartPlaysAtOnce) {
    SetPrefs(1, 0);  // the effects setting does not touch the music
    SoundManager* sm = Start();
    ASSERT_EQ(MusicPlays().size(), 1u);
    EXPECT_TRUE(sm->musicSource->isPlaying());
}

// Effects sharing a source: the last in the volume order decides. tutorialStepSFX is declared
// before shopOpenSFX and customerEnteringInShopSFX but comes after them in that order.
TEST_F(SoundManagerTest, TheLastEffectInTheVolumeOrderSetsASharedSource) {
    // One case: the effects moved onto a common source, the volume each asks for, and the one the
    // source should end up with.
    struct Shared {
        std::string source;
        std::vector<std::pair<std::string, float>> effects;
        float expected;
    };
    // The order inside a row is not the volume order, and the expected value is not simply the
    // loudest or the last listed. In Taps 0.45 wins over 0.6; in Store the first entry,
    // tutorialStepSFX, decides with 0.9, but in Till the same effect loses to
    // customerEnteringCheckoutSFX at 0.5.
    const std::vector<Shared> cases = {
        {"Taps", {{"btnTapSFX", 0.3f}, {"priceSliderSFX", 0.6f}, {"pricePlusMinusSFX", 0.45f}}, 0.45f},
        {"Store", {{"tutorialStepSFX", 0.9f}, {"shopOpenSFX", 0.2f}, {"customerEnteringInShopSFX", 0.4f}}, 0.9f},
        {"Till", {{"tutorialStepSFX", 0.9f}, {"customerEnteringCheckoutSFX", 0.5f}}, 0.5f},
        {"Voices", {{"maleThankYouSFX", 0.7f}, {"femaleLessCashSFX", 0.1f}}, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The shared source is added and the records are redirected before Start(), since the
        // volumes are settled there.
        table_.sources.push_back({c.source});
        for (const auto& [effect, volume] : c.effects)
            for (auto& e : table_.effects)
                if (e.effect == effect) {
                    e.source = c.source;
                    e.volume = volume;
                }
        SetPrefs(0, 1);
        SoundManager* sm = Start();
        // Every effect of the row is checked, which also proves that each was bound to the shared
        // source and not left on its own.
        for (const auto& [effect, volume] : c.effects) {
            auto* src = sm->Effect(effect)->audioSource.Get();
            ASSERT_NE(src, nullptr);
            EXPECT_FLOAT_EQ(src->volume(), c.expected);
        }
        // The old sound object goes and a frame runs before the next row builds its own, so two
        // managers do not live side by side.
        engine_->Destroy(sm->gameObject());
        engine_->Step(1.f / 60);
        // Undoes the redirected sources and volumes; otherwise tutorialStepSFX, for one, would
        // carry its source from one row into the next.
        table_ = OwnSources();
    }
}

TEST_F(SoundManagerTest, AVolumeChangedAfterStartWaitsForTheNextStart) {
    SetPrefs(0, 1);
    SoundManager* sm = Start();
    // Copied as a plain number before the change, so it stays the volume the source was given at
    // the start.
    const float atStart = Record("shopOpenSFX").volume;
    // Changes the effect's own field only. The sound is played at the source's volume, which was
    // set from that field at start and is not refreshed here.
    sm->shopOpenSFX.volume = 0.05f;
    rec_->Clear();
    sm->PlayShopOpen();
    ASSERT_EQ(rec_->Played().size(), 1u);
    EXPECT_FLOAT_EQ(rec_->Played()[0].volume, atStart);
}

// ---- the sound table

// A valid table: two sources, every effect on "S" with clip "fx/<effect>".
nlohmann::json ValidTable() {
    // All effects share one source and one volume, which is enough for the parser. The source "S"
    // gives neither group nor loop, so both fields may be left out.
    nlohmann::json j;
    j["sources"] = {{{"name", "M"}, {"group", "music"}, {"loop", true}}, {{"name", "S"}}};
    j["music"] = {{"source", "M"}, {"clip", "music/tune"}};
    for (const auto& f : SoundManager::Effects())
        j["effects"][std::string(f.name)] = {{"clip", "fx/" + std::string(f.name)}, {"source", "S"}, {"volume", 0.5}};
    return j;
}

TEST_F(SoundManagerTest, ABrokenTableIsRefusedWithTheFieldNamed) {
    // A case damages a valid table in one place and names the text that some error must contain,
    // usually with the path of the field.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> breakIt;
        std::string expected;
    };
    // Paths count from 0: the valid table has sources 0 and 1, so the duplicate pushed onto the
    // list is reported as sources[2]. A misspelt field, as in the typo row, is an error even
    // though the effect still has all its required fields.
    const std::vector<Case> cases = {
        {"no sources", [](auto& j) { j.erase("sources"); }, "t.json: sources: must be a non-empty list"},
        {"twice", [](auto& j) { j["sources"].push_back({{"name", "S"}}); }, "sources[2].name: source \"S\" is listed twice"},
        {"group", [](auto& j) { j["sources"][1]["group"] = "voices"; }, "sources[1].group: must be \"effects\" or \"music\""},
        {"music source", [](auto& j) { j["music"]["source"] = "Radio"; }, "music.source: no source named \"Radio\""},
        {"missing", [](auto& j) { j["effects"].erase("btnTapSFX"); }, "effects: missing effect \"btnTapSFX\""},
        {"unknown", [](auto& j) { j["effects"]["btnTapSfx"] = j["effects"]["lvlUpSFX"]; }, "unknown effect \"btnTapSfx\""},
        {"source", [](auto& j) { j["effects"]["boxOpenSFX"]["source"] = "Nowhere"; },
         "effects.boxOpenSFX.source: no source named \"Nowhere\""},
        {"volume", [](auto& j) { j["effects"]["boxOpenSFX"]["volume"] = 1.5; },
         "effects.boxOpenSFX.volume: must be a number from 0 to 1, not 1.5"},
        {"typo", [](auto& j) { j["effects"]["receiptSFX"]["volum"] = 1; }, "effects.receiptSFX: unknown field \"volum\""},
        {"clip", [](auto& j) { j["effects"]["receiptSFX"]["clip"] = ""; }, "effects.receiptSFX.clip: must be a non-empty text"},
        {"not a clip", [](auto& j) { j["effects"]["boxPickSFX"]["clip"] = "boxes/nope"; },
         "effects.boxPickSFX.clip: no clip named \"boxes/nope\" in the sounds folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json j = ValidTable();
        c.breakIt(j);
        auto load = garmora::ParseSoundTable(j.dump(), "t.json");
        // Parsing sees only the text, so clips that do not exist are found by this second pass,
        // which adds to the same error list. It runs even when parsing has already failed.
        garmora::CheckSoundClips(load.table, *audio_, "t.json", load.errors);
        ASSERT_FALSE(load.ok());
        bool found = false;
        // One fault may raise further errors, so the expected text may stand in any of them.
        for (const auto& e : load.errors) found = found || e.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << "errors: " << nlohmann::json(load.errors).dump();
    }
    // Text that is not JSON must come back as a failed load too, not as an exception that ends the
    // test.
    EXPECT_FALSE(garmora::ParseSoundTable("{ effects", "t.json").ok());

    // The counterpart to the cases: the untouched table gives no errors against the clips written
    // in SetUp, so each failure above is due to its one change.
    auto valid = garmora::ParseSoundTable(ValidTable().dump(), "t.json");
    garmora::CheckSoundClips(valid.table, *audio_, "t.json", valid.errors);
    EXPECT_TRUE(valid.ok()) << nlohmann::json(valid.errors).dump();
}

// The shipped table and clips: every clip exists in the project's format, and the gameplay scene's
// sound object plays them.
TEST(SoundAssets, TheShippedTableAndClipsLoadAndPlay) {
    testsupport::TempDir dir;
    const fs::path assets = eng::AssetsDir();
    eng::EngineOptions o;
    o.dataDir = dir.path();
    eng::Engine engine(o);
    auto* audio = engine.AddModule<eng::audio::AudioModule>(engine, assets / "sounds");

    auto load = garmora::LoadSoundTable(assets);
    garmora::CheckSoundClips(load.table, *audio, "effects.json", load.errors);
    ASSERT_TRUE(load.ok()) << nlohmann::json(load.errors).dump(1);
    // Goes through every clip in the folder, including ones the table does not use.
    for (const auto& name : audio->ClipNames()) {
        SCOPED_TRACE(name);
        const auto* clip = audio->FindClip(name);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_EQ(clip->channels, 1);
    }
    const auto* music = audio->FindClip(load.table.musicClip);
    ASSERT_NE(music, nullptr);
    // The music must last at least 20 seconds, which keeps a short effect from standing in for the
    // tune.
    EXPECT_GE(music->length, 20.0);

    engine.prefs().SetInt("music", 1);
    engine.prefs().SetInt("sfx", 1);
    // Drops earlier messages so that the check below covers only the creation and the first frame
    // of the manager.
    eng::Log::ClearCaptured();
    SoundManager* sm = garmora::CreateSoundManagerFromAssets(engine, assets);
    engine.Step(1.f / 60);
    // Even a warning fails here, so the shipped table and clips have to load without any
    // complaint.
    for (const auto& l : eng::Log::Captured()) EXPECT_LT(l.level, eng::LogLevel::Warning) << l.text;
    ASSERT_TRUE(sm->musicSource->isPlaying());
    EXPECT_EQ(sm->musicSource->clip, load.table.musicClip);
    sm->PlayBttnTapSound();
    // The clip name comes from the manager's own effect, so the test holds when the table assigns
    // another clip to the button tap.
    EXPECT_EQ(audio->silent()->CountOf(sm->btnTapSFX.audioClip), 1u);
}

// The gameplay scene: on a first run the first-run settings are written before the sound manager
// starts, so the music plays; with music turned off it stays silent after a restart.
TEST(SoundInGameplay, TheMusicFollowsTheSavedSettingAcrossRestarts) {
    // Nothing is set before Boot(), so the music heard on this first run rests on the settings the
    // game itself writes.
    testsupport::GameplayGame game;
    game.Boot();
    SoundManager* sm = garmora::ReferenceManager::Instance() ? garmora::ReferenceManager::Instance()->SoundManager : nullptr;
    ASSERT_NE(sm, nullptr);
    EXPECT_TRUE(sm->musicSource->isPlaying());

    // Saving the setting and stopping the sound are two steps: the saved value is what the
    // restarted game reads, while the call only silences the manager that is running now.
    garmora::PrefsManager::setIsMusicOn(0);
    sm->OnMusicTurnedOff();
    game.Restart();
    ASSERT_NE(garmora::ReferenceManager::Instance(), nullptr);
    // Fetched again because the restart builds a new scene; the earlier pointer belongs to the old
    // one and must not be used any more.
    sm = garmora::ReferenceManager::Instance()->SoundManager;
    ASSERT_NE(sm, nullptr);
    EXPECT_FALSE(sm->musicSource->isPlaying());
    // Looser than the check on the shipped clips: in the whole scene warnings may occur, but
    // errors may not.
    for (const auto& l : eng::Log::Captured()) EXPECT_LT(l.level, eng::LogLevel::Error) << l.text;
}

}  // namespace
