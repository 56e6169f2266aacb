/*
 * Checks the aiming and shooting that two ball components have in common. The marker arithmetic is
 * tested first as a plain function, with no world. The typed tests then load a ball, a marker and
 * free spots through the fixture, move the marker by hand and call the ball's methods directly.
 * Shots are judged by the body's velocity after a step, resets by the ball's position.
 */
#include "games/free_throws/ball_aiming.h"
#include "games/free_throws/free_throws_ball.h"
#include "games/minigolf/minigolf_ball.h"
#include "games/waves/spawn_position.h"

#include "aiming_fixture.h"

#include <string>

namespace {

using aimingtest::AimingFixture;

// The marker moves first and is then pulled straight towards the ball if it lies outside the
// circle. In the last case it goes from (1, 3) to (3, 3), an offset of (2, 2) with length 2.83.
// Scaled to length 2 that is (1.414, 1.414), which added to the ball at (1, 1) gives 2.414 on both
// axes.
TEST(BallAimingTest, MarkerMovesWithTheStickAndNeverLeavesTheCircleOfTwo) {
    struct Case {
        engine::Vec3 marker, direction;
        float deltaTime;
        engine::Vec3 expected;
    };
    const engine::Vec3 ball(1, 1, 0);
    const Case cases[] = {
        {{1, 1, 0}, {1, 0, 0}, 0.25f, {2, 1, 0}},          // full deflection: 4 units a second
        {{1, 1, 0}, {0, -0.5f, 0}, 0.5f, {1, 0, 0}},       // half deflection
        {{6, 1, 0}, {0, 0, 0}, 0.0f, {3, 1, 0}},           // dragged 5 units away: back on the circle
        {{2.5f, 1, 0}, {1, 0, 0}, 1.0f, {3, 1, 0}},        // pushed past the edge: held on it
        {{1, 3, 0}, {1, 0, 0}, 0.5f, {2.414f, 2.414f, 0}}, // along the circle, pulled back the same way
    };
    for (const Case& c : cases) {
        const engine::Vec3 moved = game::ball_aiming::MovedMarker(c.marker, ball, c.direction, c.deltaTime);
        EXPECT_NEAR(moved.x, c.expected.x, 1e-3f) << c.marker.x << "," << c.marker.y;
        EXPECT_NEAR(moved.y, c.expected.y, 1e-3f) << c.marker.x << "," << c.marker.y;
        // The small allowance covers rounding when an offset is scaled back to the edge.
        EXPECT_LE(glm::distance(moved, ball), game::ball_aiming::kMaxMarkerDistance + 1e-4f);
    }
}

// Both balls share the shooting scheme; every case runs on each of them.
template <typename BallT> struct Kind;
// The general template has no body, so a ball type added to the list without its own name here
// fails to compile.
template <> struct Kind<game::FreeThrows_Ball> { static constexpr const char* kName = "FreeThrows_Ball"; };
template <> struct Kind<game::Minigolf_Ball> { static constexpr const char* kName = "Minigolf_Ball"; };

template <typename BallT> class AimedBallTest : public AimingFixture {
protected:
    // A ball of mass 10 on a free spot at (0, 0), hanging still with its marker on it.
    void LoadBall() { Load(Ball(Kind<BallT>::kName, 3, 3, 10) + "," + Spot("Spot", 0, 0)); }
    BallT& TheBall() { return *Find("Ball")->template GetComponent<BallT>(); }
};

using BallKinds = ::testing::Types<game::FreeThrows_Ball, game::Minigolf_Ball>;
// Inside the typed tests the fixture is a dependent base class, which is why its members are
// reached through this.
TYPED_TEST_SUITE(AimedBallTest, BallKinds);

TYPED_TEST(AimedBallTest, ReadyBallHangsStillOnItsSpotWithTheMarkerOnIt) {
    this->LoadBall();
    // The ball is described at (3, 3), so standing at the origin shows that it moved to the spot.
    EXPECT_EQ(this->Position("Ball"), engine::Vec3(0, 0, 0));
    EXPECT_FALSE(this->Body().Simulated());
    EXPECT_TRUE(this->TheBall().canBeThrown);
    EXPECT_TRUE(this->Aim().ActiveSelf());
    EXPECT_EQ(this->Position("Aim"), engine::Vec3(0, 0, 0));
}

TYPED_TEST(AimedBallTest, MarkerDraggedFiveUnitsAwayStaysAtTwo) {
    this->LoadBall();
    this->Aim().GetTransform().SetPosition(engine::Vec3(0, 5, 0));
    // No touch is injected, so the stick adds nothing and only the pull back to the circle acts.
    this->TheBall().MoveAimObjectWithJoystick();
    EXPECT_NEAR(this->Position("Aim").y, 2.0f, 1e-4f);
    EXPECT_NEAR(this->Position("Aim").x, 0.0f, 1e-4f);
}

TYPED_TEST(AimedBallTest, ShotGivesOffsetTimesPowerOnceAndHidesTheMarker) {
    this->LoadBall();
    this->Aim().GetTransform().SetPosition(engine::Vec3(1, 0.5f, 0));
    this->TheBall().shootPower = 100;
    this->TheBall().ShootBallInAimDirection();
    EXPECT_TRUE(this->Body().Simulated());
    EXPECT_FALSE(this->TheBall().canBeThrown);
    EXPECT_FALSE(this->Aim().ActiveSelf());
    this->host->Step(1);
    // Impulse (100, 50) on 10 kg.
    EXPECT_NEAR(this->Body().Velocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(this->Body().Velocity().y, 5.0f, 1e-3f);

    // A second release in flight, whatever the marker says, does nothing.
    this->Aim().GetTransform().SetPosition(this->Position("Ball") + engine::Vec3(-2, 0, 0));
    // Had this release counted, the offset of -2 times 100 on 10 kg would take 20 off the x
    // velocity and leave -10.
    this->TheBall().ShootBallInAimDirection();
    this->host->Step(1);
    EXPECT_NEAR(this->Body().Velocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(this->Body().Velocity().y, 5.0f, 1e-3f);
}

TYPED_TEST(AimedBallTest, ShotWithTheMarkerOnTheBallGivesNoImpulse) {
    this->LoadBall();
    // Loading leaves the marker on the ball, so the offset is zero. The throw is still used up and
    // the body released; with no gravity on it, the ball stays put.
    this->TheBall().ShootBallInAimDirection();
    this->host->Step(3);
    EXPECT_TRUE(this->Body().Simulated());
    EXPECT_FALSE(this->TheBall().canBeThrown);
    EXPECT_NEAR(glm::length(this->Body().Velocity()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(this->Position("Ball")), 0.0f, 1e-5f);
}

TYPED_TEST(AimedBallTest, ResetFreesItsOwnSpotAndTakesAFreeOne) {
    this->Load(this->Ball(Kind<TypeParam>::kName, 3, 3, 10) + "," + this->Spot("Spot", 0, 0) + "," +
               this->Spot("Taken", 8, 8) + R"(, {"name": "Other", "id": "other"})");
    auto* taken = this->Find("Taken")->template GetComponent<game::SpawnPosition>();
    // The scene text gives neither spot an occupant, so one is written in after loading. From here
    // Spot is the only place a reset can choose, wherever the ball began.
    taken->mySpawnedObject = this->Find("Other")->GetRef();
    // Repeating the reset shows that the ball gives up its spot each time, not just once.
    for (int i = 0; i < 5; ++i) {
        this->TheBall().ResetPosition();
        EXPECT_EQ(this->Position("Ball"), engine::Vec3(0, 0, 0)) << "its own spot is free again, the other is taken";
    }
    // Once the occupant is gone its spot counts as free.
    this->World().Destroy(*this->Find("Other"));
    this->host->Step(1);
    EXPECT_FALSE(taken->HasSpawnedObject());
}

} // namespace
