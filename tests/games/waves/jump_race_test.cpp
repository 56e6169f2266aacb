/*
 * Checks the vertical lane race by building small scenes as JSON text, letting the host step them,
 * and reading back positions, parents, health and log lines. The builder functions give platforms
 * and climbers a lane through the PlayerID component, and a climber counts as riding a platform
 * when his transform has become its child. Scenes that depend on contact are stepped first, since
 * a jump from a platform needs the climber to have landed on it. The lane framing check at the end
 * needs no scene and calls its span function directly.
 */
#include "core/player_health.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/transform.h"
#include "games/waves/jump_race_lane_framing.h"
#include "games/waves/jump_race_platform_row.h"
#include "games/waves/player_jump.h"
#include "games/waves/sticky_platform.h"
#include "waves_fixture.h"

#include <string>
#include <vector>

namespace {

using wavestest::WavesFixture;

std::string Num(float value) {
    return std::to_string(value);
}

// A kinematic lane platform 2 wide and 0.5 high of a player's lane.
std::string LanePlatform(const std::string& name, int lane, float x, float y) {
    // With a height of 0.5 the top lies 0.25 above y, the offset that the expected heights in the
    // tests build on.
    return R"({"name": ")" + name + R"(", "tag": "Platform", "transform": {"position": [)" + Num(x) + "," + Num(y) +
           R"(, 0]}, "components": [{"type": "PlayerID", "myID": )" + std::to_string(lane) +
           R"(}, {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider2D", "size": [2, 0.5]},
              {"type": "StickyPlatform"}]})";
}

// A 0.8 x 1 climber of a lane with hearts; gravity only where asked for.
std::string Climber(int lane, float x, float y, int hearts, float gravityScale, const std::string& extra = "",
                    float jumpForce = 8) {
    // The extra text goes after the closed PlayerJump object, so it must be empty or start with a
    // comma and hold whole components. Ground mask 256 is bit 8, while the lane platforms name no
    // layer, so jumping from them rests on canJumpOnPlatform.
    return R"({"name": "Climber", "tag": "Player", "transform": {"position": [)" + Num(x) + "," + Num(y) +
           R"(, 0]}, "components": [{"type": "PlayerID", "myID": )" + std::to_string(lane) +
           R"(}, {"type": "Rigidbody2D", "mass": 1, "freezeRotation": true, "gravityScale": )" + Num(gravityScale) +
           R"(}, {"type": "BoxCollider2D", "size": [0.8, 1]},
              {"type": "PlayerHealth", "maxHealth": 3, "health": )" +
           std::to_string(hearts) + R"(}, {"type": "PlayerJump", "canJumpOnPlatform": true, "jumpForce": )" +
           Num(jumpForce) + R"(, "maxJumpVelocity": 20, "groundLayer": 256})" + extra + "]}";
}

class JumpRaceTest : public WavesFixture {
protected:
    engine::Transform& At(const std::string& name) { return Find(name).GetTransform(); }
};

TEST_F(JumpRaceTest, ARowHandsItsNarrowingToItsLanePlatformsAndSwingsAboutTheLaneMiddles) {
    // A row narrowed to half, as the spawner leaves a clone, with a still travel of 4.
    Load(R"({"name": "Row", "transform": {"scale": [0.5, 1, 1]}, "components": [{"type": "JumpRace_PlatformRow"},
              {"type": "MovingPlatform", "movingVertically": false, "speed": 0, "distance": 4,
               "randomizeStartOffset": false}],
             "children": [)" +
         LanePlatform("Lane0", 0, -4, 0) + "," + LanePlatform("Lane1", 1, 4, 0) +
         R"(, {"name": "Decoration", "transform": {"position": [0, 1, 0]}}]})");
    host->Step(3);
    EXPECT_FLOAT_EQ(At("Row").LocalScale().x, 1) << "the lanes keep their spacing";
    EXPECT_FLOAT_EQ(At("Lane0").LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(At("Lane1").LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(At("Decoration").LocalScale().x, 1) << "only platforms narrow";
    // The travel runs from the start point rightwards, so the row starts half of it further left, and the platform
    // keeps that start point.
    EXPECT_NEAR(At("Lane0").Position().x, -6, 1e-4);
    // Half the travel of 4 is 2, so the lanes go from -4 to -6 and from 4 to 2. These values also
    // need the row's own scale back at 1, because a row still at 0.5 would halve the lane offsets.
    EXPECT_NEAR(At("Lane1").Position().x, 2, 1e-4);
    // The collider is 2 wide, so its half width of 1 times the handed down scale of 0.5 gives 0.5.
    EXPECT_NEAR(game::JumpRace_PlatformRow::HalfWidthOf(Get<game::StickyPlatform>("Lane0")), 0.5f, 1e-3);
}

// Each decoy platform breaks one condition: TooLow at -8 lies under the floor of -10 + 3 = -7,
// TooHigh at 6 lies over the ceiling of 4, and OtherLane is higher than Catching but belongs to
// lane 1.
TEST_F(JumpRaceTest, AFallCostsAHeartAndPutsTheClimberOnTheHighestCatchingPlatformOfHisLane) {
    struct Case {
        int hearts;
        bool comesBack;
    };
    for (const Case& c : {Case{3, true}, Case{1, false}}) {
        // The zone's height at y = -10; catching platforms lie from y = -7 up to below y = 4.
        Load(R"({"name": "Zone", "transform": {"position": [0, -10, 0]}, "components": [
                   {"type": "JumpRace_FallZone", "respawnCeiling": 4, "respawnMargin": 3}]},)" +
                 LanePlatform("TooLow", 0, 5, -8) + "," + LanePlatform("Catching", 0, 3, 2) + "," +
                 LanePlatform("TooHigh", 0, -3, 6) + "," + LanePlatform("OtherLane", 1, 8, 3) + "," +
                 Climber(0, 0, -6, c.hearts, 0),
             1);
        engine::Object& climber = Find("Climber");
        // Gravity is off for this climber, so the fall has to be given as a speed. From -6 he
        // needs 0.4 seconds to reach the zone's height.
        climber.GetComponent<engine::Rigidbody2D>()->SetVelocity({0, -10});
        host->Step(30);
        // The heart is taken in both cases. After the last one the climber is switched off rather
        // than destroyed, which is why his health can still be read here.
        EXPECT_EQ(climber.GetComponent<game::PlayerHealth>()->health, c.hearts - 1);
        EXPECT_EQ(climber.ActiveSelf(), c.comesBack) << c.hearts;
        if (c.comesBack) {
            EXPECT_NEAR(climber.GetTransform().Position().x, 3, 1e-3);
            // Platform top 2.25, plus half the climber's height, plus a small gap of 0.05 that
            // keeps him from starting inside the platform: 2.8.
            EXPECT_NEAR(climber.GetTransform().Position().y, 2.25f + 0.5f + 0.05f, 1e-3);
            // With no gravity or drag in play the fall speed of -10 would carry on after the move
            // unless the respawn cleared it.
            EXPECT_FLOAT_EQ(climber.GetComponent<engine::Rigidbody2D>()->Velocity().y, 0);
        }
    }
}

TEST_F(JumpRaceTest, AClimberJumpsUpThroughALedgeAndLandsOnItOnlyWhenHeClearsIt) {
    struct Case {
        const char* what;
        float jumpForce;
        const char* landsOn;
    };
    // Standing on the lower ledge (top at y = -0.5), the upper ledge spans y = 1.75 to 2.25 right above.
    for (const Case& c : {Case{"clears it", 8, "Upper"}, Case{"falls short inside it", 6.5f, "Lower"}}) {
        Load(LanePlatform("Lower", 0, 0, -0.75f) + "," + LanePlatform("Upper", 0, 0, 2) + "," +
             Climber(0, 0, 0, 3, 1, R"(, {"type": "JumpRace_JumpThrough", "passLayer": 13, "platformLayer": 0})",
                     c.jumpForce));
        // Time to settle: the jump below is only allowed once the climber touches the platform,
        // and the parent check proves that he does.
        host->StepSeconds(0.3);
        ASSERT_EQ(At("Climber").Parent(), &At("Lower")) << c.what;
        Get<game::PlayerJump>("Climber").Jump();
        host->StepSeconds(2.0);
        EXPECT_EQ(At("Climber").Parent(), &At(c.landsOn)) << c.what;
        // He was loaded on layer 0, so the pass layer 13 must not outlast the jump, whether he
        // went through or fell back.
        EXPECT_EQ(Find("Climber").layer, 0) << c.what << ": solid again";
    }
}

// Equal minimum and maximum reaction times and an aim error of 0 take the chance out of the
// computer's timing. The next platform is 2.5 up, within the reach of 3.2 in both cases, so only
// its x position decides.
TEST_F(JumpRaceTest, TheComputerJumpsOnlyOnceTheNextPlatformIsOverItForItsReactionTime) {
    struct Case {
        const char* what;
        float nextX;
        bool jumps;
    };
    for (const Case& c : {Case{"over it", 0, true}, Case{"beside it", 5, false}}) {
        Load(LanePlatform("Standing", 1, 0, 0) + "," + LanePlatform("Next", 1, c.nextX, 2.5f) + "," +
                 Climber(1, 0, 1, 3, 1,
                         R"(, {"type": "JumpRace_Bot", "myID": 1, "minReactionSeconds": 0.3,
                               "maxReactionSeconds": 0.3, "maxAimError": 0, "reach": 3.2})"),
             1);
        // Jump attempts are found by searching the log, so lines from before this point must not
        // count.
        log.Clear();
        host->StepSeconds(0.25);
        ASSERT_EQ(At("Climber").Parent(), &At("Standing")) << c.what << ": it rides";
        EXPECT_FALSE(log.Contains("JumpAttempt")) << c.what << ": not before its reaction time";
        // Together with the first wait this makes 0.75 seconds, well past the reaction time of
        // 0.3.
        host->StepSeconds(0.5);
        EXPECT_EQ(log.Contains("JumpAttempt"), c.jumps) << c.what;
    }
}

TEST(JumpRaceLaneFramingTest, TheFramedSpanCoversTheLanesInUse) {
    const std::vector<float> centres = {-4, 4, -12, 12, -20, 20};
    struct Case {
        int lanes;
        float left, right;
    };
    // The centres run outwards from the middle, and the first ones up to the lane count are used.
    // Three lanes take -4, 4 and -12, and half a lane width of 4 on each side gives -16 to 8. Nine
    // lanes are held to the six centres there are, and none gives an empty span at 0.
    for (const Case& c : {Case{2, -8, 8}, Case{3, -16, 8}, Case{6, -24, 24}, Case{9, -24, 24}, Case{0, 0, 0}}) {
        const auto [left, right] = game::JumpRace_LaneFraming::SpanOf(centres, 8, c.lanes);
        EXPECT_FLOAT_EQ(left, c.left) << c.lanes;
        EXPECT_FLOAT_EQ(right, c.right) << c.lanes;
    }
}

} // namespace
