// The game's extra script command walk-to: checked with the script before anything plays, it
// walks the player until the crosshair is on the object, and fails when it cannot.
#include <gtest/gtest.h>

#include "engine/script/Script.h"
#include "support/StockPlay.h"

namespace garmora {
namespace {

// Plays short scripts against a stocked store with the player turned away from the starter rail,
// so that reaching it takes both looking and walking.
class WalkTo : public testsupport::StockPlay {
protected:
    void SetUp() override {
        StockPlay::SetUp();
        // Back to the starter rail, which the player start faces.
        const eng::Vec3 feet = player()->transform()->position() - eng::Vec3{0.f, garmora::PlayerController::kBodyCentreHeight, 0.f};
        const eng::Vec3 rail = StarterRack()->furniture->transform()->position();
        // The target is the rail mirrored through the player's feet, raised by 1.5. With the feet
        // at x = 0 and the rail at x = 2, the player aims at x = -2, straight away from it.
        AimFrom(feet, feet + (feet - rail) + eng::Vec3{0.f, 1.5f, 0.f});
        // If the crosshair were already on the rack, walk-to could succeed without doing anything.
        ASSERT_NE(refs->InteractionManager->currentHitObject, StarterRack()->rackInteractableComponent);
    }
};

TEST_F(WalkTo, ReachesTheStarterRailByLookingAndWalkingOnly) {
    const eng::Vec3 start = player()->transform()->position();
    eng::ScriptPlayer script(e());
    const eng::ScriptOutcome out = script.PlaySource("walk-to ClothesRack_0\n");
    ASSERT_EQ(out.exitCode, eng::kScriptOk) << out.message;
    ASSERT_NE(refs->InteractionManager->currentHitObject, nullptr);
    EXPECT_EQ(refs->InteractionManager->currentHitObject, StarterRack()->rackInteractableComponent);
    // Tells walking apart from merely turning on the spot.
    EXPECT_GT(glm::length(player()->transform()->position() - start), 0.1f) << "it walked";
}

TEST_F(WalkTo, RefusesBadArgumentsBeforePlayingAndFailsWhatItCannotReach) {
    struct Case {
        const char* script;
        int exit;
        const char* message;
    };
    // kScriptBad cases are caught when the script is checked, kScriptFailed ones while it plays.
    // The first puts a valid frames line before the bad one, so an unchanged frame count shows
    // that even the valid line was not played.
    const Case cases[] = {
        {"frames 5\nwalk-to ClothesRack_0 -1\n", eng::kScriptBad, "line 2: SECONDS must be"},
        {"walk-to\n", eng::kScriptBad, "line 1: missing argument; usage: walk-to NAME [SECONDS]"},
        {"walk-to A 1 2\n", eng::kScriptBad, "too many arguments"},
        {"walk-to NoSuchThing\n", eng::kScriptFailed, "line 1: walk-to: no active object named \"NoSuchThing\""},
        {"walk-to CustomerSpawn1 0.5\n", eng::kScriptFailed, "did not reach \"CustomerSpawn1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::int64_t frame = e().time().frameCount;
        eng::ScriptPlayer script(e());
        const eng::ScriptOutcome out = script.PlaySource(c.script);
        EXPECT_EQ(out.exitCode, c.exit);
        // Looks for a part of the message, so each case lists only the words that matter.
        EXPECT_NE(out.message.find(c.message), std::string::npos) << out.message;
        if (c.exit == eng::kScriptBad) EXPECT_EQ(e().time().frameCount, frame) << "nothing played";
    }
}

}  // namespace
}  // namespace garmora
