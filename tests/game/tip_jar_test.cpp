// The tip jar in the gameplay scene: the tip rule with fixed draws, the claim cycle on a fixed
// local clock (free, through an ad, locked, free again), the stored end time's readings, and the
// table's check.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/script/Snapshot.h"
#include "engine/persist/Preferences.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "foundation/startup/ReferenceManager.h"
#include "foundation/state/GameConstants.h"
#include "foundation/state/PrefsManager.h"
#include "progression/level/ShopLevelController.h"
#include "scene/GameScenes.h"
#include "store_operation/tipjar/TipController.h"
#include "store_operation/tipjar/TipJarEndTime.h"
#include "store_operation/tipjar/TipJarScene.h"
#include "store_operation/tipjar/TipJarSettings.h"
#include "support/GameplayGame.h"

using namespace garmora;
using Claim = TipController::ClaimState;

namespace {

// 2026-12-26 09:30:00 at UTC+1.
eng::LocalTime Morning() {
    eng::LocalTime t;
    // The instant itself is 08:30 UTC; the offset of 3600 s below turns it into 09:30 on the local
    // clock.
    t.utc = eng::WallClock::time_point{} + std::chrono::seconds(1798273800);
    t.utcOffsetSeconds = 3600;
    return t;
}
// Moves the instant and leaves the offset alone. Seconds may be negative or fractional, as in
// Plus(end, -0.3) for a moment just before the end.
eng::LocalTime Plus(eng::LocalTime t, double seconds) {
    t.utc += std::chrono::duration_cast<eng::WallClock::duration>(std::chrono::duration<double>(seconds));
    return t;
}

class TipJar : public ::testing::Test {
protected:
    // The defaults describe a jar that can take tips: its switch on and level 2, since level 1
    // gives none. A test names just the fields it changes.
    struct Start {
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, std::string>> texts;
        eng::LocalTime clock = Morning();
        bool tipBox = true;
        int level = 2;
    };
    // Clock and preferences are written before the scene loads, because the jar settles its claim
    // state from them as it starts. Set afterwards, a stored end time would be judged against the
    // wrong moment or not be seen at all.
    eng::Engine& Boot(const Start& s) {
        eng::Engine& engine = game.Open();
        engine.GetModule<eng::Device>()->systemMemoryMB = 8192;
        engine.localClock().Set(s.clock);
        eng::Prefs().SetInt("TutorialCompleted", 1);
        eng::Prefs().SetInt("isTipBox", s.tipBox ? 1 : 0);
        eng::Prefs().SetInt("shopLevel", s.level);
        // Written after the fixed values above, so a test's own entry for the same key replaces
        // them.
        for (const auto& [k, v] : s.ints) eng::Prefs().SetInt(k, v);
        eng::Prefs().DeleteKey(TipController::kEndTimeKey);  // the cases share one folder
        // Has to follow the deletion, or an end time given by the test would be removed with the
        // old one.
        for (const auto& [k, v] : s.texts) eng::Prefs().SetString(k, v);
        eng::Prefs().Save();
        engine.LoadScene(kGameplayScene);
        engine.Step(1.f / 60.f);
        engine.Step(1.f / 60.f);  // the jar's object is switched on in the first frame, and starts in the next
        return engine;
    }
    eng::Engine& Boot() { return Boot(Start{}); }
    eng::Engine& e() { return game.engine(); }
    TipController* jar() { return ReferenceManager::Instance()->tipController; }
    void Game(float seconds) { e().StepSeconds(seconds, 0.05f); }
    // Replaces the jar's random draw with a fixed one. It must be called after Boot, since a new
    // scene brings a new controller. The value is captured by copy because the function outlives
    // this call.
    void Draw(float v) {
        jar()->draw = [v] { return v; };
    }
    std::string Label() { return jar()->tipAmountJarTexts.at(0)->text; }
    // The fallback text tells a missing key apart from one that holds an empty string.
    std::string EndTime() { return eng::Prefs().GetString(TipController::kEndTimeKey, "(none)"); }
    nlohmann::json Snapshot() { return TipJarSnapshot(e()); }

    testsupport::GameplayGame game;
};

// 4 tees: 2.20 or nothing; the limit tops up; whole cents. The jar's clip plays when a tip drops
// in, unless sound effects are off.
TEST_F(TipJar, TheTipRule) {
    struct Case {
        const char* name;
        int level;
        float before, draw;
        int items;
        float after;
        const char* label;
        std::size_t drops;
        int sfx = 1;
    };
    // An item is worth 0.55, so four give 2.20. From 69.00 that would make 71.20; the jar stops at
    // 70.00 and the label shows the 1.00 that went in. From 69.85 one item would make 70.40, so
    // 0.15 is taken. A draw of 0.3 gives nothing and 0.7 gives a tip.
    const Case cases[] = {
        {"level 1 never tips", 1, 0.f, 0.9f, 4, 0.f, "", 0},
        {"a low draw is no tip", 2, 0.f, 0.3f, 4, 0.f, "", 0},
        {"0.55 an item", 2, 0.f, 0.7f, 4, 2.2f, "+ $2.20", 1},
        {"an overflow tops up", 2, 69.f, 0.7f, 4, 70.f, "+ $1.00", 1},
        {"a full jar takes nothing", 2, 70.f, 0.7f, 4, 70.f, "", 0},
        {"to the cent", 2, 69.85f, 0.7f, 1, 70.f, "+ $0.15", 1},
        {"sound effects off: a silent tip", 2, 0.f, 0.7f, 4, 2.2f, "+ $2.20", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Booting for each case starts with a blank label, so the cases without a tip can expect
        // empty text.
        Boot(Start{.ints = {{"sfx", c.sfx}}, .level = c.level});
        PrefsManager::setTipAmount(c.before);
        Draw(c.draw);
        // A static count that survives a reboot, so it is set in every case and not left from the
        // one before.
        TipController::productsBought = c.items;
        eng::audio::SilentOutput* sound = e().GetModule<eng::audio::AudioModule>()->silent();
        // Drops whatever sounded during the boot, so the count below covers AddTip alone.
        sound->Clear();
        jar()->AddTip();
        EXPECT_FLOAT_EQ(PrefsManager::tipAmount(), c.after);
        EXPECT_EQ(Label(), c.label);
        EXPECT_EQ(sound->CountOf("checkout/tip_drop"), c.drops);
    }
}

TEST_F(TipJar, AServedCustomerTips1point5SecondsLater) {
    Boot();
    Draw(0.9f);
    TipController::productsBought = 2;
    // Goes through the level controller instead of calling AddTip, so the link from a served
    // customer to the jar is tested too.
    ReferenceManager::Instance()->shopLevelController->ServeCustomer();
    // The checks at 1.4 s and 1.6 s stand on either side of the 1.5 s delay. Two items then give 2
    // x 0.55 = 1.10.
    Game(1.4f);
    EXPECT_FLOAT_EQ(PrefsManager::tipAmount(), 0.f);
    Game(0.2f);
    EXPECT_FLOAT_EQ(PrefsManager::tipAmount(), 1.1f);
    EXPECT_TRUE(Snapshot()["shown"].get<bool>());
    // The label reads the right way round from where the camera stands (it looks along its +Z).
    eng::Transform* label = jar()->tipAmountJarTexts.at(0)->transform();
    // From the camera to the label, flattened so that the camera's height does not count. A dot
    // product above 0.999 allows the label's forward axis to be about 2.5 degrees off that
    // direction.
    eng::Vec3 away = label->position() - eng::Camera::Main()->transform()->position();
    away.y = 0.f;
    EXPECT_GT(glm::dot(label->forward(), glm::normalize(away)), 0.999f);
}

TEST_F(TipJar, WithTheSwitchOffNothingHappens) {
    Boot(Start{.tipBox = false});
    TipController::productsBought = 4;
    // The event is raised directly, and the 2 s that follow outlast the 1.5 s tip delay, so a tip
    // that was merely late would still be seen.
    ShopLevelController::OnCustomerServed.Invoke();
    Game(2.f);
    EXPECT_FLOAT_EQ(PrefsManager::tipAmount(), 0.f);
    EXPECT_FALSE(Snapshot()["shown"].get<bool>());
}

TEST_F(TipJar, TheFullJarPanelOpensTwoSecondsLaterOnceUntilTheNextClaim) {
    Boot();
    // Four items add 2.20 to 69.00, which reaches the limit of 70.00 and starts the 2 s wait for
    // the panel. The checks fall at 1.9 s and 2.1 s.
    PrefsManager::setTipAmount(69.f);
    Draw(0.9f);
    TipController::productsBought = 4;
    jar()->AddTip();
    Game(1.9f);
    EXPECT_FALSE(jar()->claimPanelOpen());
    Game(0.2f);
    ASSERT_TRUE(jar()->claimPanelOpen());
    EXPECT_EQ(Snapshot()["panel"], (nlohmann::json{{"kind", "claim"}, {"title", "TIP JAR IS FULL"}}));
    jar()->CloseTipClaimPanel();
    Game(1.f);
    // Taking money out by hand is not a claim, so filling the jar again must not bring the panel
    // back, even 3 s later.
    PrefsManager::setTipAmount(69.f);
    jar()->AddTip();
    Game(3.f);
    EXPECT_FALSE(jar()->claimPanelOpen()) << "once until the next claim";
    jar()->OnTipClaimClicked();  // a free claim clears the once
    // 69.45 and one item of 0.55 make 70.00 with nothing cut off, which shows that reaching the
    // limit counts as full and passing it is not needed.
    PrefsManager::setTipAmount(69.45f);
    TipController::productsBought = 1;
    jar()->AddTip();  // exactly the limit
    Game(2.1f);
    EXPECT_TRUE(jar()->claimPanelOpen());
}

TEST_F(TipJar, TheClaimCycleOnTheLocalClock) {
    Boot();
    // The starting cash is read and not assumed; later checks compare against it plus the claimed
    // sums.
    const float cash = PrefsManager::playerCash();
    // Nothing is in the jar yet. The refusal leaves the state at Free, so the free claim is not
    // used up.
    jar()->OnTipClaimClicked();
    EXPECT_EQ(e().GetModule<eng::StateSnapshot>()->Take()["hint"],
              (nlohmann::json{{"red", true}, {"text", "Tip jar is empty!"}}));
    EXPECT_EQ(Snapshot()["state"], "Free") << "an empty jar is refused";

    PrefsManager::setTipAmount(12.1f);
    jar()->ShowTipClaimPanel();
    Game(0.5f);
    EXPECT_EQ(Snapshot()["panel"]["title"], "COLLECTED TIP!");
    // The free claim pays out 12.10, empties the jar and moves the state from Free to Ad. It also
    // stores the end of the period, 12 hours after 09:30, with the local offset in the text.
    jar()->OnTipClaimClicked();
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), cash + 12.1f);
    EXPECT_FLOAT_EQ(PrefsManager::tipAmount(), 0.f);
    EXPECT_EQ(Snapshot()["state"], "Ad");
    EXPECT_EQ(EndTime(), "2026-12-26T21:30:00+01:00");
    EXPECT_EQ(Snapshot()["countdown"], nullptr) << "hidden in Ad";

    // The ad claim: a rewarded ad of kind tipClaim, watched.
    auto* net = e().GetModule<eng::ads::LocalAdNetwork>();
    // A rewarded ad takes game time to become ready. The test stops here if none does, since the
    // claim below could not be paid without it.
    ASSERT_TRUE(e().StepUntil([&] { return net->IsReady(eng::ads::Format::Rewarded); }, 400, 0.05f));
    PrefsManager::setTipAmount(3.3f);
    // The outcome is fixed before the click that shows the ad; the steps after the click then
    // carry it through to the reward.
    net->SetNext(eng::ads::LocalAdNetwork::Next::Watch);
    jar()->OnTipClaimClicked();
    e().StepSeconds(5.4f, 0.05f);
    // Both claims together: 12.10 and 3.30 make 15.40. The state is now Timer, so the next free
    // claim has to wait for the stored end.
    EXPECT_FLOAT_EQ(PrefsManager::playerCash(), cash + 15.4f);
    EXPECT_EQ(Snapshot()["state"], "Timer");
    // The end is read back from the preference, so the clock positions below are relative to what
    // the jar really waits for.
    const eng::LocalTime end = *ReadTipJarEndTime(EndTime(), 3600);

    // The clock is set close to the end instead of stepping through hours; the short step
    // afterwards lets the jar notice the new time.
    e().localClock().Set(Plus(end, -1.5));
    Game(0.05f);
    jar()->ShowTipClaimPanel();
    Game(0.05f);
    EXPECT_EQ(Snapshot()["countdown"], "00:00:01");
    // The countdown drops fractions, so the last 0.3 s already reads 00:00:00 while the state is
    // still Timer. The reading of zero alone does not free the jar; passing the end does.
    e().localClock().Set(Plus(end, -0.3));
    Game(0.05f);
    EXPECT_EQ(Snapshot()["countdown"], "00:00:00");
    EXPECT_EQ(Snapshot()["state"], "Timer");
    e().localClock().Set(Plus(end, 0.1));
    Game(0.05f);
    EXPECT_EQ(Snapshot()["state"], "Free");
    EXPECT_EQ(Snapshot()["endTime"], nullptr);
}

TEST_F(TipJar, ARestartAfterThePeriodFindsTheJarFree) {
    // State 2 is Timer. Thirteen hours after 09:30 is 22:30, an hour past the stored end, so the
    // jar must free itself on start and remove the key.
    Boot(Start{.ints = {{"TipClaimState", 2}}, .texts = {{"TipJarEndTime", "2026-12-26T21:30:00+01:00"}},
               .clock = Plus(Morning(), 13 * 3600.0)});
    EXPECT_EQ(Snapshot()["state"], "Free");
    EXPECT_FALSE(eng::Prefs().HasKey("TipJarEndTime"));
}

// What the stored end time may hold, read at 09:30 with the period running (Ad).
TEST_F(TipJar, StoredEndTimes) {
    struct Case {
        const char* name;
        int state;
        const char* text;  // null: no key
        const char* stateAfter;
        const char* endAfter;  // null: removed
    };
    // A readable time is kept as it was written, even in a culture's own format. An unreadable or
    // missing one frees the jar in either state. An end too far ahead is cut to one full period
    // from now: 09:30 plus 12 hours gives 21:30.
    const Case cases[] = {
        {"ISO with the offset", 1, "2026-12-26T15:00:00+01:00", "Ad", "2026-12-26T15:00:00+01:00"},
        {"garbage ends the period", 1, "garbage", "Free", nullptr},
        {"the culture's text", 1, "12/26/2026 3:00:00 PM", "Ad", "12/26/2026 3:00:00 PM"},
        {"a day-first culture", 2, "26.12.2026 15:00:00", "Timer", "26.12.2026 15:00:00"},
        {"Timer without an end", 2, nullptr, "Free", nullptr},
        {"Ad without an end", 1, nullptr, "Free", nullptr},
        {"three days ahead is capped", 1, "2026-12-29T09:30:00+01:00", "Ad", "2026-12-26T21:30:00+01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start s{.ints = {{"TipClaimState", c.state}}};
        // With no text the key stays away, because Boot has deleted it; that makes the two cases
        // without an end.
        if (c.text) s.texts = {{"TipJarEndTime", c.text}};
        Boot(s);
        EXPECT_EQ(Snapshot()["state"], c.stateAfter);
        if (c.endAfter)
            EXPECT_EQ(EndTime(), c.endAfter);
        else
            EXPECT_FALSE(eng::Prefs().HasKey("TipJarEndTime"));
    }
    // The countdown of the day-first text: 15:00 is 5 h 30 min away.
    Boot(Start{.ints = {{"TipClaimState", 2}}, .texts = {{"TipJarEndTime", "26.12.2026 15:00:00"}}});
    jar()->ShowTipClaimPanel();
    Game(0.05f);
    // The boot and this step use up a fraction of the 5 h 30 min, and the countdown drops the rest
    // of the broken second, so it reads one second less.
    EXPECT_EQ(Snapshot()["countdown"], "05:29:59");
}

TEST(TipJarFile, TheShippedTableReadsAndABadValueIsNamed) {
    EXPECT_EQ(LoadTipJarSettings(eng::AssetsDir()).errors, std::vector<std::string>{});
    EXPECT_EQ(TipJarContentErrors(eng::AssetsDir()), std::vector<std::string>{});
    // The negative perItem is the one bad value. Comparing the whole error list shows that the
    // message gives file, place, value and bound, and that the other fields raise no error of
    // their own.
    const std::string doc = R"({"maxTipAmount": 70, "perItem": -0.55, "tipChance": 0.5, "periodHours": 12,
        "tipDelay": 1.5, "fullPanelDelay": 2, "model": {"diameter": 0.16, "height": 0.2, "labelSize": 0.035},
        "sound": {"clip": "checkout/tip_drop", "volume": 0.8}})";
    EXPECT_EQ(ParseTipJarSettings(doc, "checkout/tip_jar.json").errors,
              std::vector<std::string>{"checkout/tip_jar.json: /perItem: -0.55 is below 0"});
    // The other settings keep their defaults. A clip name can be well formed and still name
    // nothing, so this check needs the assets folder, which the parser is not given.
    TipJarSettings unknownClip;
    unknownClip.dropClip = "checkout/tip_dorp";
    EXPECT_EQ(TipJarSoundErrors(unknownClip, eng::AssetsDir()),
              std::vector<std::string>{
                  "checkout/tip_jar.json: /sound/clip: no clip named \"checkout/tip_dorp\" in the sounds folder"});
}

}  // namespace
