#include "games/free_throws/free_throws_ball.h"
#include "games/free_throws/free_throws_bot.h"
#include "games/waves/spawn_position.h"

#include "aiming_fixture.h"

namespace {

using aimingtest::AimingFixture;

class FreeThrowsTest : public AimingFixture {
protected:
    game::FreeThrows_Ball& TheBall() { return *Find("Ball")->GetComponent<game::FreeThrows_Ball>(); }
    static std::string Ground() {
        return R"({"name": "Ground", "tag": "Ground", "transform": {"position": [0, -5, 0]},
                   "components": [{"type": "BoxCollider2D", "size": [40, 1]}]})";
    }
};

// With every spot taken by other balls, a ball that lands hangs still where it touched the ground, ready again.
TEST_F(FreeThrowsTest, EverySpotTakenLeavesTheLandedBallHangingWhereItTouched) {
    Load(Ball("FreeThrows_Ball", 0, 0, 10, 1) + "," + Spot("Spot", 0, 0) + "," + Ground() +
         R"(, {"name": "Other", "id": "other"})");
    ASSERT_EQ(Position("Ball"), engine::Vec3(0, 0, 0));
    // Someone else's ball takes the spot while ours is in the air.
    Find("Spot")->GetComponent<game::SpawnPosition>()->mySpawnedObject = Find("Other")->GetRef();
    Aim().GetTransform().SetPosition(engine::Vec3(0.3f, 0.2f, 0));
    TheBall().ShootBallInAimDirection();
    ASSERT_TRUE(host->StepUntil([&] { return TheBall().canBeThrown; }, 600)) << "the ball never landed";
    const engine::Vec3 landed = Position("Ball");
    EXPECT_GT(landed.x, 0.5f) << "thrown to the right";
    EXPECT_NEAR(landed.y, -4.2f, 0.1f) << "on the ground";
    EXPECT_FALSE(Body().Simulated());
    EXPECT_EQ(Find("Ball")->GetTransform().Rotation(), engine::Quat(1, 0, 0, 0));
    EXPECT_TRUE(Aim().ActiveSelf());
    EXPECT_EQ(Position("Aim"), landed);
    host->Step(30);
    EXPECT_EQ(Position("Ball"), landed) << "hanging still";
}

TEST_F(FreeThrowsTest, LandedBallGoesBackOnAFreeSpot) {
    Load(Ball("FreeThrows_Ball", 0, 0, 10, 1) + "," + Spot("Spot", -2, 0) + "," + Ground());
    TheBall().ShootBallInAimDirection();
    host->Step(2);
    EXPECT_FALSE(TheBall().canBeThrown);
    ASSERT_TRUE(host->StepUntil([&] { return TheBall().canBeThrown; }, 600));
    EXPECT_EQ(Position("Ball"), engine::Vec3(-2, 0, 0));
    EXPECT_FALSE(Body().Simulated());
}

// The bot aims for about distance / 3.5 seconds, drifting its marker up and to the right, then throws; after
// the ball lands it starts over.
TEST_F(FreeThrowsTest, BotDriftsItsMarkerUpRightForLongerTheFurtherTheBasketThenThrows) {
    Load(Ball("FreeThrows_Ball", 0, 0, 10, 1, 0, R"(, "shootPower": 10)") + "," + Spot("Spot", 0, 0) + "," + Ground() +
         R"(, {"name": "Basket", "id": "basket", "transform": {"position": [6, 8, 0]}})");
    auto* bot = Find("Ball")->AddComponent<game::FreeThrows_Bot>();
    bot->basketObject = Find("Basket")->GetRef();
    bot->aimObject = Aim().GetRef();
    host->Step(1);
    // Distance 10: between 10 / 4 and 10 / 3 seconds of aiming after a 0.3 to 0.6 s pause.
    host->StepSeconds(0.3 + 2.5 - 0.1);
    EXPECT_TRUE(TheBall().canBeThrown) << "still aiming";
    const engine::Vec3 drift = Position("Aim") - Position("Ball");
    EXPECT_GT(drift.x, 0.3f * 2.4f);
    EXPECT_GT(drift.y, 0.3f * 2.4f);
    ASSERT_TRUE(host->StepUntil([&] { return !TheBall().canBeThrown; }, 120)) << "no throw after 4.3 s";
    EXPECT_TRUE(log.Contains("10"));
    EXPECT_GT(Body().Velocity().x, 0.0f);
    EXPECT_GT(Body().Velocity().y, 0.0f);
    // Landing starts the next throw.
    ASSERT_TRUE(host->StepUntil([&] { return TheBall().canBeThrown; }, 600));
    ASSERT_TRUE(host->StepUntil([&] { return !TheBall().canBeThrown; }, 60 * 4));
}

} // namespace
