// The first-person player: walking with the joystick axes, walls, the look drag and its
// sensitivity, locks, teleports, the carried-box state and the camera's cut-away moves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/state/PrefsManager.h"
#include "game/interaction_fixture.h"
#include "player_stock/interaction/Interactable.h"
#include "player_stock/interaction/InteractionManager.h"
#include "player_stock/player/MoveJoystick.h"
#include "player_stock/player/PlayerBuilder.h"
#include "player_stock/player/PlayerCamLerp.h"
#include "player_stock/player/PlayerController.h"

using namespace garmora;
using GL = GameLayers;

namespace {

// Plays the first-person player in a small world of blocks and, separately, moves a bare camera
// root with PlayerCamLerp. A player case calls Spawn first, since the player is null until then,
// feeds axes or pointer drags, steps the engine and reads back position, yaw and pitch. The camera
// cases need no player: their fixture makes the transforms and sets short timings. Some cases
// change state that outlasts them, such as the time scale or a subscription to a static event, and
// put it back before they end.
class PlayerWorld : public testsupport::SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        // A block one unit thick centred at -0.5 has its top at exactly zero, so feet on the floor
        // read as height 0.
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40}, GL::kGround);
    }
    // The preference is written before the player is built, so it is in place when the player
    // takes its sensitivity from it. The frame afterwards lets it start up before a case reads
    // anything.
    PlayerController* Spawn(float sensitivity = 9.f) {
        PrefsManager::setCameraLookSensitivity(sensitivity);
        player = BuildPlayer(engine(), refs());
        Frame();
        return player;
    }
    // The transform sits at the body's centre, so the height of that centre is taken off to get
    // the point on the floor. Needs Spawn to have run.
    eng::Vec3 Feet() const {
        return player->transform()->position() - eng::Vec3{0, PlayerController::kBodyCentreHeight, 0};
    }
    // Deflects the stick's axes directly, as the joystick writes them.
    void Stick(float h, float v) {
        // An axis keeps its value until it is set again, so a case has to write zeros to let go of
        // the stick.
        input().SetVirtualAxis("HorizontalJ", h);
        input().SetVirtualAxis("VerticalJ", v);
    }
    PlayerController* player = nullptr;
};

TEST_F(PlayerWorld, AnyDeflectionWalksAtTheFullSpeedAlongTheView) {
    Spawn();
    ASSERT_TRUE(input().IsVirtualAxisRegistered("VerticalJ")) << "the joystick canvas writes the axes";
    // A full and a slight push must cover the same distance in one second, ten times the speed
    // value: the deflection chooses the direction, not the pace.
    for (float deflection : {1.f, 0.2f}) {
        const eng::Vec3 start = Feet();
        Stick(0, deflection);
        engine().StepSeconds(1.f);
        Stick(0, 0);
        const eng::Vec3 moved = Feet() - start;
        EXPECT_NEAR(moved.z, player->speed * 10.f, 0.15f) << "deflection " << deflection;
        EXPECT_NEAR(moved.x, 0.f, 0.01f);
        EXPECT_NEAR(moved.y, 0.f, 0.02f) << "stays on the floor";
        // A short rest, so the second round does not begin with movement left over from the first.
        engine().StepSeconds(0.1f);
    }
    const eng::Vec3 rest = Feet();
    engine().StepSeconds(0.5f);
    EXPECT_NEAR(glm::length(Feet() - rest), 0.f, 0.01f) << "stops when the stick is let go";
}

TEST_F(PlayerWorld, WalkingSidewaysFollowsTheYaw) {
    Spawn();
    player->yrot = 90.f;  // facing +X
    engine().StepSeconds(0.5f);  // the view eases round
    const eng::Vec3 start = Feet();
    // The stick still points forward; with a yaw of 90 degrees forward is +X, so the distance must
    // appear in x and leave z alone.
    Stick(0, 1);
    engine().StepSeconds(1.f);
    const eng::Vec3 moved = Feet() - start;
    EXPECT_NEAR(moved.x, player->speed * 10.f, 0.2f);
    EXPECT_NEAR(moved.z, 0.f, 0.1f);
}

TEST_F(PlayerWorld, AWallStopsThePlayer) {
    Block("Wall", {0, 1.5f, 3.f}, {10, 3, 0.2f}, GL::kFurniture);
    Spawn();
    Stick(0, 1);
    engine().StepSeconds(3.f);
    // The wall is 0.2 thick and centred at 3, so its near face is at 2.9. The body's centre must
    // therefore stop between 2.4 and 2.6, which leaves room for the capsule's radius.
    const float wallFace = 3.f - 0.1f;
    EXPECT_LT(player->transform()->position().z, wallFace - 0.3f) << "the capsule stays in front of the wall";
    EXPECT_GT(player->transform()->position().z, wallFace - 0.5f) << "it walked up to it";
}

TEST_F(PlayerWorld, OffTheGroundItSinksWithItsOwnGravity) {
    Spawn();
    // Lifts the body's centre well clear of the floor, so half a second later it is still in the
    // air and falling.
    player->transform()->setPosition({0, 3.f, 0});
    engine().StepSeconds(0.5f);
    EXPECT_FALSE(player->grounded);
    EXPECT_LT(player->downvelocity, 0.f);
    EXPECT_LT(player->transform()->position().y, 3.f);
}

// One row of the sensitivity table: the value in the preferences and the value the player must end
// up using.
struct SensitivityCase {
    float stored, used;
};
class SensitivityTable : public PlayerWorld, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(SensitivityTable, TheStoredSensitivityIsKeptWithinItsBounds) {
    Spawn(GetParam().stored);
    EXPECT_FLOAT_EQ(player->sensx, GetParam().used);
    EXPECT_FLOAT_EQ(player->sensy, GetParam().used);
}

// The limits are 6 and 12. Values on a limit pass unchanged and values beyond it are pulled in, so
// 1 gives 6 and 40 gives 12. NaN fails every ordered comparison, so it has a row of its own and
// must end at the lower limit.
INSTANTIATE_TEST_SUITE_P(Bounds, SensitivityTable,
                         ::testing::Values(SensitivityCase{9.f, 9.f}, SensitivityCase{6.f, 6.f},
                                           SensitivityCase{12.f, 12.f}, SensitivityCase{1.f, 6.f},
                                           SensitivityCase{40.f, 12.f}, SensitivityCase{NAN, 6.f}));

TEST_F(PlayerWorld, AHalfScreenDragTurnsByTheSensitivity) {
    Spawn(8.f);
    const float halfWidth = static_cast<float>(input().screenWidth()) / 2.f;
    // A drag over half the screen's width turns by the full sensitivity, so half of that distance
    // at 8 gives 8 * 0.5 = 4 degrees. The same drag backwards must bring the yaw to zero again.
    play().Look({halfWidth / 2.f, 0});
    EXPECT_NEAR(player->yrot, 4.f, 1e-3f) << "a quarter-screen drag turns by half the sensitivity";
    play().Look({-halfWidth / 2.f, 0});
    EXPECT_NEAR(player->yrot, 0.f, 1e-3f);
}

TEST_F(PlayerWorld, ThePitchStaysWithinItsClamps) {
    Spawn(12.f);
    const float h = static_cast<float>(input().screenHeight());
    // Looking up makes the pitch smaller. Four drags are enough to reach the upper limit, and
    // twice as many follow downwards because they start from there and have to cross the whole
    // range.
    for (int i = 0; i < 4; ++i) play().Look({0, h / 2.f});
    EXPECT_FLOAT_EQ(player->xrot, player->lookClampUp) << "dragging up looks up, to -47 at most";
    for (int i = 0; i < 8; ++i) play().Look({0, -h / 2.f});
    EXPECT_FLOAT_EQ(player->xrot, player->lookClampDown);
}

TEST_F(PlayerWorld, ADragThatBeginsOnTheLeftHalfNeverTurnsTheView) {
    Spawn();
    // The side is decided where the finger goes down: crossing over to x = 900 does not turn this
    // drag into a look.
    play().Press(2, {200, 300});
    play().Move(2, {900, 300});
    play().Release(2, {900, 300});
    EXPECT_FLOAT_EQ(player->yrot, 0.f);
}

TEST_F(PlayerWorld, LockingTheLookDropsTheDragInProgress) {
    Spawn();
    play().Press(2, {900, 300});
    play().Move(2, {1000, 300});
    const float turned = player->yrot;
    EXPECT_GT(turned, 0.f);
    player->LockCamRotation();
    // Movement under the lock must not be stored up, and after unlocking the same finger still
    // does nothing; only a new press would start a look.
    play().Move(2, {1200, 300});
    player->UnlockCamRotation();
    play().Move(2, {1250, 300});
    play().Release(2, {1250, 300});
    EXPECT_FLOAT_EQ(player->yrot, turned) << "the finger is forgotten; unlocking does not replay it";
}

TEST_F(PlayerWorld, ATeleportTakesTheTargetsPositionAndSignedPitch) {
    Spawn();
    auto* target = engine().CreateObject("CounterSpot")->transform();
    target->setPosition({4, PlayerController::kBodyCentreHeight, -2});
    // A rotation can read back as 350 instead of -10. The pitch must be taken over as -10, because
    // the look limits work on signed angles.
    target->setEulerAngles({-10.f, 30.f, 0.f});  // looking 10 degrees up
    player->TakePlayerTo(target);
    EXPECT_NEAR(player->xrot, -10.f, 1e-3f);
    EXPECT_NEAR(player->yrot, 30.f, 1e-3f);
    // The angles are set during the call itself, while the body's place and the camera's direction
    // are checked once a frame has applied them.
    Frame();
    EXPECT_NEAR(glm::length(player->transform()->position() - target->position()), 0.f, 0.05f);
    const eng::Vec3 view = player->playerCamRoot->forward();
    EXPECT_GT(view.y, 0.f) << "looking up";
}

TEST_F(PlayerWorld, ATeleportKeepsAViewSteeperThanTheLookClampsWhileTheLookIsLocked) {
    Spawn();
    auto* target = engine().CreateObject("CounterView")->transform();
    target->setPosition({0, PlayerController::kBodyCentreHeight, 1});
    target->setEulerAngles({60.f, 0.f, 0.f});  // looking steeply down at a counter
    // Locked before the teleport, so the look limits do not pull the 60 degrees back.
    player->LockCamRotation();
    player->TakePlayerTo(target);
    EXPECT_NEAR(player->xrot, 60.f, 1e-3f);
    Frame();
    // Read from the camera root after a frame as well, since a limit applied during the update
    // would only show up then.
    EXPECT_NEAR(eng::EulerAngles(player->playerCamRoot->rotation()).x, 60.f, 1e-2f);
}

TEST_F(PlayerWorld, ComingBackFromAPauseForgetsTheLookFingerAndDropsTheStick) {
    Spawn();
    play().Press(2, {900, 300});
    play().Move(2, {1000, 300});
    const float turned = player->yrot;
    ASSERT_GT(turned, 0.f);
    // The stick is left pushed through the pause, and no zeros are written afterwards, so the zero
    // read below comes from the pause and resume.
    Stick(0, 1);
    play().Pause();
    play().Resume();
    EXPECT_FLOAT_EQ(input().GetAxis("VerticalJ"), 0.f) << "the stick is dropped";
    play().Move(2, {1200, 300});
    play().Release(2, {1200, 300});
    EXPECT_FLOAT_EQ(player->yrot, turned) << "the finger is forgotten";
}

TEST_F(PlayerWorld, TurningTheViewToATransformLeavesTheBodyWhereItIs) {
    Spawn();
    const eng::Vec3 body = player->transform()->position();
    auto* view = engine().CreateObject("TutorialView")->transform();
    view->setPosition({6, 2, 6});
    // Angles above 180 come back as signed ones: 350 - 360 = -10 for the pitch and 200 - 360 =
    // -160 for the yaw.
    view->setEulerAngles({350.f, 200.f, 0.f});
    player->ResetCamRotation(view);
    EXPECT_NEAR(player->xrot, -10.f, 1e-3f);
    EXPECT_NEAR(player->yrot, -160.f, 1e-3f);
    Frame();
    EXPECT_NEAR(glm::length(player->transform()->position() - body), 0.f, 0.02f);
    // Both directions have length one, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(player->playerCamRoot->forward(), view->forward()), 1.f, 1e-4f);
}

TEST_F(PlayerWorld, ACarriedBoxStateSetToFalseKeepsTheOldBox) {
    Spawn();
    int raised = 0;
    PlayerController::onPlayerBoxUpdated.Subscribe(this, [&] { ++raised; });
    auto* box = reinterpret_cast<BoxInteractable*>(player);  // any non-null reference will do
    player->PlayerBoxState(true, box);
    // The null passed along with false does not clear the reference, so carriedBox says nothing by
    // itself: isCarryingBox has to be read first. The event is raised for both calls.
    player->PlayerBoxState(false, nullptr);
    // The event is static and the handler refers to a local of this case, so it must be removed
    // before that local goes away.
    PlayerController::onPlayerBoxUpdated.Unsubscribe(this);
    EXPECT_FALSE(player->isCarryingBox);
    EXPECT_EQ(player->carriedBox, box);
    EXPECT_EQ(raised, 2);
}

// ---- cut-away moves

class CamLerp : public testsupport::SmallWorld {
protected:
    // The root starts at (0, 1.6, 0) and the return pose at the origin, so a later return to
    // height 1.6 proves that the move stored the starting view there.
    void SetUp() override {
        SmallWorld::SetUp();
        root = engine().CreateObject("CamRoot")->transform();
        root->setPosition({0, 1.6f, 0});
        returnPose = engine().CreateObject("ReturnPose")->transform();
        a = engine().CreateObject("ViewA")->transform();
        a->setPosition({5, 3, 5});
        a->setEulerAngles({30, 0, 0});
        b = engine().CreateObject("ViewB")->transform();
        b->setPosition({-4, 2, 8});
        lerp = engine().CreateObject("PlayerCamLerp")->AddComponent<PlayerCamLerp>();
        lerp->playerCamRoot = root;
        lerp->playerCamRootDefaultPos = returnPose;
        // Wait and move together take 0.6 seconds, which the one second of Settle covers with room
        // to spare.
        lerp->initialWait = 0.1f;
        lerp->timeToLerp = 0.5f;
        Frame();
    }
    void Settle() { engine().StepSeconds(1.f); }
    eng::Transform *root, *returnPose, *a, *b;
    PlayerCamLerp* lerp;
};

TEST_F(CamLerp, ASecondCutAwayStillReturnsToThePlayersView) {
    lerp->LerpToPos(a, true, false);
    Settle();
    EXPECT_NEAR(glm::length(root->position() - a->position()), 0.f, 1e-4f);
    // The second cut-away starts from view A. If it overwrote the stored pose, the final move
    // would end at A instead of at (0, 1.6, 0).
    lerp->LerpToPos(b, false, false);  // from one cut-away straight to another
    Settle();
    EXPECT_NEAR(glm::length(root->position() - b->position()), 0.f, 1e-4f);
    lerp->LerpToPos(lerp->playerCamRootDefaultPos, true, true);
    Settle();
    EXPECT_NEAR(glm::length(root->position() - eng::Vec3{0, 1.6f, 0}), 0.f, 1e-4f);
    EXPECT_FALSE(lerp->isAway());
}

TEST_F(CamLerp, ALerpTimeOfZeroLandsAtOnce) {
    lerp->timeToLerp = 0.f;
    lerp->LerpToPos(a, true, false);
    engine().StepSeconds(0.1f);
    // With no time passed and a duration of zero, a plain elapsed / duration would be 0 / 0 and
    // put NaN into the position, which the finiteness check looks for.
    engine().Step(0.f);  // a frame of no time at all must land it too
    const eng::Vec3 p = root->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(glm::length(p - a->position()), 0.f, 1e-4f);
    EXPECT_FALSE(lerp->allowLerp);
}

TEST_F(CamLerp, TheMoveRunsOnRealTimeOnceStarted) {
    lerp->LerpToPos(a, false, false);
    // Just past the wait of 0.1 seconds, so the move has begun before game time is stopped.
    engine().StepSeconds(0.12f);  // the wait is game time
    eng::Time::setTimeScale(0.f);
    engine().StepSeconds(0.6f);
    // The time scale is global, so it goes back to 1 before the case ends, or later cases would
    // stand still.
    eng::Time::setTimeScale(1.f);
    EXPECT_NEAR(glm::length(root->position() - a->position()), 0.f, 1e-4f);
}

TEST_F(CamLerp, TheStartWaitsOnGameTimeAndTheMoveTakesItsTimeInRealTime) {
    // A move of one second can be caught half way; the fixture's half second would already be over
    // at the point of measurement.
    lerp->timeToLerp = 1.f;
    const eng::Vec3 start = root->position();
    eng::Time::setTimeScale(0.f);
    lerp->LerpToPos(a, false, false);
    engine().StepSeconds(0.5f);
    EXPECT_NEAR(glm::length(root->position() - start), 0.f, 1e-5f) << "the wait does not pass while time stands";
    eng::Time::setTimeScale(1.f);
    engine().StepSeconds(0.12f);  // the wait ends
    eng::Time::setTimeScale(0.f);
    engine().StepSeconds(0.5f);
    // The share of the straight distance covered so far. About 0.02 seconds of the move ran before
    // time was stopped, so roughly 0.52 is expected, within the tolerance of 0.06.
    const float half = glm::length(root->position() - start) / glm::length(a->position() - start);
    EXPECT_NEAR(half, 0.5f, 0.06f) << "half way after half the time";
    engine().StepSeconds(0.6f);
    eng::Time::setTimeScale(1.f);
    EXPECT_NEAR(glm::length(root->position() - a->position()), 0.f, 1e-4f);
    EXPECT_FALSE(lerp->allowLerp);
    // The progress is back at zero, so the next move starts from the beginning.
    EXPECT_FLOAT_EQ(lerp->t, 0.f);
}

TEST_F(CamLerp, ResetInstantlyPutsTheRootBackAtTheReturnPose) {
    lerp->LerpToPos(a, true, false);
    Settle();
    lerp->ResetCamInstantly();
    EXPECT_NEAR(glm::length(root->position() - eng::Vec3{0, 1.6f, 0}), 0.f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1; the first component of the identity is w. No frame is stepped
    // after the reset, because it must work at once.
    EXPECT_NEAR(std::abs(glm::dot(root->rotation(), eng::Quat{1, 0, 0, 0})), 1.f, 1e-5f);
    EXPECT_FALSE(lerp->isAway());
}

}  // namespace

namespace {

// Records touches without changing them: both overrides call the base first, and the base's
// verdict on each release is kept and passed on.
class TapProbe : public garmora::Interactable {
public:
    int downs = 0;
    std::vector<bool> taps;
    void OnTouchDown() override {
        Interactable::OnTouchDown();
        ++downs;
    }
    bool OnTouchUp() override {
        taps.push_back(Interactable::OnTouchUp());
        return taps.back();
    }
};

TEST_F(PlayerWorld, TheScreenCentreAndWorldTapsSeeThroughThePlayersOwnBody) {
    Spawn();
    refs().InteractionManager = engine().CreateObject("InteractionManager")->AddComponent<InteractionManager>();
    refs().InteractionManager->mainCamera = player->playerCam;
    // Everything except the player's own layer, so the ray from the camera cannot stop at the body
    // the camera belongs to.
    refs().InteractionManager->allInteractable = ~eng::LayerMask::Of(GL::kPlayer).value;
    // Stands three units ahead at a height of 1.6, in the middle of a level view, so both the
    // screen-centre ray and a tap at the centre should meet it.
    auto* probe = Block("Sign", {0, 1.6f, 3}, {1, 1, 0.2f}, GL::kInteractable)->AddComponent<TapProbe>();
    engine().StepSeconds(0.2f);
    // Asserted before the tap, so a failure here points to the search at the screen centre and a
    // later one to the tap itself.
    ASSERT_EQ(refs().InteractionManager->currentHitObject, probe);
    const eng::Vec2 centre{input().screenWidth() / 2.f, input().screenHeight() / 2.f};
    play().Tap(centre);
    EXPECT_EQ(probe->downs, 1);
    ASSERT_EQ(probe->taps.size(), 1u);
    EXPECT_TRUE(probe->taps[0]);
}

}  // namespace

namespace {

// Reads the log of the silent audio output and counts one-shot plays of the footstep clip. The log
// keeps growing, so the number is a running total and silence shows as a count that does not
// change.
int Footsteps(eng::Engine& e) {
    int n = 0;
    for (const auto& p : e.GetModule<eng::audio::AudioModule>()->silent()->log())
        n += p.kind == eng::audio::PlayedSound::Kind::OneShot && p.clip == "player/footstep";
    return n;
}

TEST_F(PlayerWorld, FootstepsFollowWalkingAndTheEffectsSetting) {
    Spawn();
    // The clip must exist, or the counts of zero would prove nothing.
    ASSERT_NE(engine().GetModule<eng::audio::AudioModule>()->FindClip("player/footstep"), nullptr);
    PrefsManager::setIsSfxOn(1);
    Stick(0, 1);
    engine().StepSeconds(player->stepSoundDelay * 0.5f);
    EXPECT_EQ(Footsteps(engine()), 0) << "the first step is heard one delay after walking starts";
    // Half a delay and two more make 2.5 delays of walking, which is two steps. Ending between
    // steps keeps the count away from the moment a sound is due.
    engine().StepSeconds(player->stepSoundDelay * 2.f);
    EXPECT_EQ(Footsteps(engine()), 2);
    Stick(0, 0);
    engine().StepSeconds(1.f);
    EXPECT_EQ(Footsteps(engine()), 2) << "standing still is silent";
    // The setting is changed while the player already exists, so it has to be heeded during play
    // and not only at the start.
    PrefsManager::setIsSfxOn(0);
    Stick(0, 1);
    engine().StepSeconds(1.f);
    EXPECT_EQ(Footsteps(engine()), 2) << "effects off: no footsteps";
}

}  // namespace

namespace {

TEST_F(PlayerWorld, TheKeyboardAxesWalkTooWhileTheStickIsAtRest) {
    Spawn();
    const eng::Vec3 start = Feet();
    // Writes the same axis name through the keyboard's side, while the stick's own value has not
    // been touched. Minus one walks backwards, so z must fall by the distance that a full push
    // forward would gain.
    input().SetInputAxis("VerticalJ", -1.f);  // as the window writes the arrow keys
    engine().StepSeconds(1.f);
    input().SetInputAxis("VerticalJ", 0.f);
    EXPECT_NEAR((Feet() - start).z, -player->speed * 10.f, 0.15f);
}

}  // namespace
