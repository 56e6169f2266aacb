/*
 * Plays one golf ball on a tiny course and checks the speed limit at the hole, the wait before the
 * next shot, and the shot itself. A test loads the course, shoots to put the ball in play, and
 * often overwrites its velocity to get an exact speed. It then steps the host and reads back
 * score, log, marker and position.
 */
#include "core/score_manager.h"
#include "games/minigolf/minigolf_ball.h"

#include "../free_throws/aiming_fixture.h"

namespace {

using aimingtest::AimingFixture;

class MinigolfTest : public AimingFixture {
protected:
    // Needs a ball in the scene: once it has dropped into the hole, Find returns null and this
    // must not be called.
    game::Minigolf_Ball& TheBall() { return *Find("Ball")->GetComponent<game::Minigolf_Ball>(); }
    // Player 1's ball on a spot at the origin, and the hole 3 units to the right.
    void LoadCourse() {
        Load(Ball("Minigolf_Ball", 0, 0, 1, 0, 1) + "," + Spot("Spot", 0, 0) +
             R"(, {"name": "Hole", "tag": "Goal", "transform": {"position": [3, 0, 0]},
                  "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}]})");
    }
    // Puts the ball in play with a velocity straight to the right.
    void Roll(float speed) {
        // Shoot first, because the shot sets a velocity of its own that the next line replaces.
        TheBall().ShootBallInAimDirection();
        Body().SetVelocity(engine::Vec2(speed, 0));
    }
};

TEST_F(MinigolfTest, BallEnteringTheHoleBelowTwelveScoresAndLeavesAtTwelveRollsOver) {
    struct Case {
        float speed;
        bool scores;
    };
    for (const Case c : {Case{12.0f, false}, Case{11.9f, true}, Case{3.0f, true}}) {
        LoadCourse();
        Roll(c.speed);
        // At speed 3 the hole is about one second away, so 1.2 s lets even the slowest case
        // arrive.
        host->StepSeconds(1.2);
        EXPECT_EQ(game::ScoreManager::Instance->GetPlayerScore(1), c.scores ? 1 : 0) << c.speed;
        EXPECT_EQ(Find("Ball") == nullptr, c.scores) << c.speed;
        EXPECT_EQ(log.Contains("Goal"), c.scores) << c.speed;
        if (c.scores) {
            EXPECT_FALSE(Aim().ActiveSelf()) << "the marker leaves with its ball";
        } else {
            EXPECT_GT(Position("Ball").x, 3.5f) << "rolled over the hole";
        }
    }
}

TEST_F(MinigolfTest, MarkerComesBackOnlyAfterAFreshFullSecondAtRest) {
    LoadCourse();
    Find("Hole")->SetActive(false);
    Roll(1.5f);
    host->StepSeconds(0.6);
    EXPECT_FALSE(TheBall().canBeThrown) << "0.6 s slow is not enough";
    // A burst at 2.5 must reset the timer. Otherwise 0.6 s and the next 0.9 s would add up to 1.5
    // s and already free the ball.
    Body().SetVelocity(engine::Vec2(0, 2.5f));
    host->StepSeconds(0.1);
    Body().SetVelocity(engine::Vec2(0, 1.0f));
    host->StepSeconds(0.9);
    EXPECT_FALSE(TheBall().canBeThrown) << "speeding up started the second over";
    host->StepSeconds(0.2);
    ASSERT_TRUE(TheBall().canBeThrown);
    EXPECT_TRUE(Aim().ActiveSelf());
    // The marker returns where the ball lies; the ball keeps its physics and may still roll.
    EXPECT_TRUE(Body().Simulated());
    EXPECT_NEAR(Position("Aim").x, Position("Ball").x, 0.25f);
    EXPECT_NEAR(Position("Aim").y, Position("Ball").y, 0.25f);
}

TEST_F(MinigolfTest, BallAtRestCanBePuttedAgainFromWhereItLies) {
    LoadCourse();
    Find("Hole")->SetActive(false);
    Aim().GetTransform().SetPosition(engine::Vec3(0, 1, 0));
    TheBall().ShootBallInAimDirection();
    host->Step(1);
    EXPECT_NEAR(Body().Velocity().y, 10.0f, 1e-3f);
    Body().SetVelocity(engine::Vec2(0, 0));
    host->StepSeconds(1.1);
    ASSERT_TRUE(TheBall().canBeThrown);
    const engine::Vec3 lies = Position("Ball");
    // Shot speed grows with the marker's distance: 1 unit gave 10 above, so half a unit to the
    // left gives -5.
    Aim().GetTransform().SetPosition(lies + engine::Vec3(-0.5f, 0, 0));
    TheBall().ShootBallInAimDirection();
    host->Step(1);
    EXPECT_NEAR(Body().Velocity().x, -5.0f, 1e-3f);
    EXPECT_GT(lies.y, 0.05f) << "not put back on the spot";
}

} // namespace
