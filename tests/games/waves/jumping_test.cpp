/*
 * Checks jumping and being carried by platforms on one figure in a tiny scene. The jump tests
 * switch gravity off and call Jump directly without stepping, so the body's velocity right
 * afterwards shows whether the attempt was granted and how strong it was. The sticky platform
 * tests do step the physics, because carrying starts and ends with contacts, and they read the
 * figure's parent to see what it rides.
 */
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/transform.h"
#include "games/waves/player_jump.h"
#include "waves_fixture.h"

#include <string>

namespace {

using wavestest::WavesFixture;

// A 1 x 1 figure on layer 0 whose ground is layer 8; the ground's top lies at y = 0.5.
std::string Figure(const std::string& jumpFields, float y, float gravityScale) {
    // The jump fields are pasted inside the PlayerJump object, so they must be empty or start with
    // a comma and hold fields, not whole components. The mask 256 is 1 shifted left by 8, which
    // picks layer 8.
    return R"({"name": "Figure", "tag": "Player", "transform": {"position": [0, )" + std::to_string(y) +
           R"(, 0]}, "components": [{"type": "Rigidbody2D", "mass": 1, "freezeRotation": true, "gravityScale": )" +
           std::to_string(gravityScale) + R"(}, {"type": "BoxCollider2D", "size": [1, 1]},
             {"type": "PlayerJump", "groundLayer": 256)" +
           jumpFields + "}]}";
}

// A figure 1 high therefore stands on it with its centre at y = 1, while y = 5 is well clear in
// the air.
const std::string kGround =
    R"({"name": "Ground", "layer": 8, "components": [{"type": "BoxCollider2D", "size": [20, 1]}]})";

class PlayerJumpTest : public WavesFixture {
protected:
    game::PlayerJump& Jumper() { return Get<game::PlayerJump>("Figure"); }
    engine::Rigidbody2D& Body() { return Get<engine::Rigidbody2D>("Figure"); }
    // Moves the body itself, and no step follows before the next attempt. The ground check in Jump
    // must therefore see the new position at once.
    void PlaceAt(float y) {
        Body().SetPosition({0, y});
        Body().SetVelocity({0, 0});
    }
    // One attempt from rest; true when it pushed the figure up.
    bool Attempt() {
        // Without this reset the speed of an earlier granted jump would still be there, as no step
        // or gravity takes it away, and a refused attempt would look like a success.
        Body().SetVelocity({0, 0});
        Jumper().Jump();
        return Body().Velocity().y > 0;
    }
};

// The figure starts in the air, so its first jump already uses up the air allowance. The later
// jump from the ground restores it, which the second round at y = 5 proves by granting one jump
// and refusing the next.
TEST_F(PlayerJumpTest, DoubleJumpGivesOneJumpInTheAirUntilTheGroundIsHitAgain) {
    Load(kGround + "," + Figure(R"(, "canDoubleJump": true)", 5, 0));
    EXPECT_TRUE(Attempt()) << "the one air jump";
    EXPECT_TRUE(Jumper().HasDoubleJumped());
    EXPECT_FALSE(Attempt());
    EXPECT_FALSE(Attempt());

    PlaceAt(1);
    EXPECT_TRUE(Attempt()) << "on the ground";
    EXPECT_FALSE(Jumper().HasDoubleJumped()) << "a ground jump keeps the air jump";
    PlaceAt(5);
    EXPECT_TRUE(Attempt());
    EXPECT_FALSE(Attempt());
    EXPECT_TRUE(log.Contains("JumpAttempt"));
    EXPECT_TRUE(log.Contains("isGrounded: True"));
    EXPECT_TRUE(log.Contains("isGrounded: False"));
}

// Neither canDoubleJump nor canAlwaysJump is set, so this also pins down that both are off by
// default.
TEST_F(PlayerJumpTest, WithoutAnyAllowanceOnlyTheGroundLetsTheFigureJump) {
    Load(kGround + "," + Figure("", 5, 0));
    EXPECT_FALSE(Attempt());
    PlaceAt(1);
    EXPECT_TRUE(Attempt());
}

TEST_F(PlayerJumpTest, AlwaysJumpNeverStopsInTheAirAndEachJumpMarksTheDoubleJump) {
    Load(kGround + "," + Figure(R"(, "canAlwaysJump": true)", 5, 0));
    for (int jump = 0; jump < 5; ++jump) {
        EXPECT_TRUE(Attempt()) << jump;
        // The mark is set by each air jump, yet it does not block the next one while canAlwaysJump
        // is on.
        EXPECT_TRUE(Jumper().HasDoubleJumped()) << jump;
    }
}

TEST_F(PlayerJumpTest, TheUpwardSpeedAfterAJumpIsCappedAndAWeakOneIsLeftAlone) {
    struct Case {
        float jumpForce;
        float maxJumpVelocity;
        float expected;
    };
    // From rest and with mass 1 the force becomes the upward speed: 50 is cut to 30, 5 stays 5,
    // and 12 sits exactly on its limit and is kept.
    for (const Case& c : {Case{50, 30, 30}, Case{5, 30, 5}, Case{12, 12, 12}}) {
        Load(kGround + "," +
             Figure(R"(, "canAlwaysJump": true, "jumpForce": )" + std::to_string(c.jumpForce) +
                        R"(, "maxJumpVelocity": )" + std::to_string(c.maxJumpVelocity),
                    5, 0));
        Body().SetVelocity({2, 0});
        Jumper().Jump();
        EXPECT_FLOAT_EQ(Body().Velocity().y, c.expected) << c.jumpForce;
        EXPECT_FLOAT_EQ(Body().Velocity().x, 2) << "the horizontal speed stays";
    }
}

TEST_F(PlayerJumpTest, ClearingTheVerticalSpeedFirstMakesEveryJumpAsHigh) {
    Load(kGround + "," + Figure(R"(, "canAlwaysJump": true, "setVelocityTo0BeforeJump": true, "jumpForce": 8)", 5, 0));
    // Added to this fall, a force of 8 would leave the figure at -12, still sinking. Only clearing
    // the speed first gives the full 8.
    Body().SetVelocity({0, -20});
    Jumper().Jump();
    EXPECT_FLOAT_EQ(Body().Velocity().y, 8);
}

// A kinematic sticky platform 4 wide at the origin, its top at y = 0.25.
std::string Platform(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "tag": "Platform", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 0]}, "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
             {"type": "BoxCollider2D", "size": [4, 0.5]}, {"type": "StickyPlatform"}]})";
}

class StickyPlatformTest : public WavesFixture {
protected:
    // A carried figure is a child of its platform, and null means that nothing carries it.
    engine::Transform* RiderParent() { return Find("Figure").GetTransform().Parent(); }
};

TEST_F(StickyPlatformTest, OnlyAPlayerLandingOnTopIsCarried) {
    struct Case {
        const char* what;
        float x, y;
        float vx, vy;
        bool carried;
    };
    // Gravity is off, so each figure keeps its speed of 6 until it hits. The gaps are 1.25 from
    // above and below and 1.5 from the side, so contact comes within about a quarter second and
    // one second is ample.
    for (const Case& c : {Case{"from above", 0, 2, 0, -6, true}, Case{"from below", 0, -2, 0, 6, false},
                          Case{"from the side", -4, 0, 6, 0, false}}) {
        Load(Platform("PlatformA", 0) + "," + Figure("", 0, 0));
        auto& body = Get<engine::Rigidbody2D>("Figure");
        // The figure was loaded at the origin, inside the platform, so it has to be moved before
        // the steps below run.
        body.SetPosition({c.x, c.y});
        body.SetVelocity({c.vx, c.vy});
        host->StepSeconds(1.0);
        engine::Transform* parent = RiderParent();
        EXPECT_EQ(parent == &Find("PlatformA").GetTransform(), c.carried) << c.what;
        if (!c.carried) {
            EXPECT_EQ(parent, nullptr) << c.what;
        }
    }
}

TEST_F(StickyPlatformTest, ARiderCarriedAlongFollowsThePlatform) {
    Load(Platform("PlatformA", 0) + "," + Figure("", 1.5f, 1));
    host->StepSeconds(1.0);
    ASSERT_EQ(RiderParent(), &Find("PlatformA").GetTransform());
    // Measured after the landing, so that only the ride counts. The platform then moves 1 unit in
    // one second, and the tolerance leaves room for slip and step timing.
    const float before = Find("Figure").GetTransform().Position().x;
    Get<engine::Rigidbody2D>("PlatformA").SetVelocity({1, 0});
    host->StepSeconds(1.0);
    EXPECT_NEAR(Find("Figure").GetTransform().Position().x - before, 1.0f, 0.2f);
}

TEST_F(StickyPlatformTest, LeavingOnePlatformWhileOnAnotherRidesNothing) {
    // The figure lands across the gap of two platforms and touches both.
    Load(Platform("PlatformA", -2.1f) + "," + Platform("PlatformB", 2.1f) + "," +
         Figure(R"(, "canJumpOnPlatform": true)", 1.5f, 1));
    host->StepSeconds(1.0);
    ASSERT_NE(RiderParent(), nullptr);
    ASSERT_TRUE(Get<game::PlayerJump>("Figure").TouchingPlatform());

    // The platform that does not carry the figure sinks away; the figure still stands on its carrier.
    const bool carriedByA = RiderParent() == &Find("PlatformA").GetTransform();
    const std::string other = carriedByA ? "PlatformB" : "PlatformA";
    Get<engine::Rigidbody2D>(other).SetVelocity({0, -5});
    host->StepSeconds(1.0);
    // Leaving a platform frees the rider without asking whether that platform was the carrier, so
    // contact with the remaining one does not keep the ride.
    EXPECT_EQ(RiderParent(), nullptr);
    EXPECT_FALSE(Get<game::PlayerJump>("Figure").TouchingPlatform()) << "leaving any platform clears the flag";
    // Platform top 0.25 plus half the figure's height gives 0.75.
    EXPECT_NEAR(Find("Figure").GetTransform().Position().y, 0.75f, 0.05f) << "still on the other platform";
}

} // namespace
