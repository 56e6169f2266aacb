#include "core/score_manager.h"
#include "engine/graphics/line_renderer.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d_system.h"
#include "games/snake_curves/snake_curves_bot.h"
#include "games/snake_curves/snake_curves_collider_creation.h"
#include "games/snake_curves/snake_curves_snake_movement.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

namespace {

using game::SnakeCurves_Bot;
using game::SnakeCurves_ColliderCreation;
using game::SnakeCurves_SnakeMovement;

// A ledger and snake heads whose trigger sits ahead of the head's centre, as in the game scene: the trail always ends
// at the centre, so a trigger placed in front never touches the newest segment of its own trail.
std::string SnakeScene(const std::string& extraObjects = "", const std::string& snakePosition = "[0, 0, 0]") {
    return R"({"objects": [
        {"name": "Ledger", "components": [{"type": "ScoreManager", "allowBotIfOnlyOnePlayer": false}]},
        {"name": "Snake", "tag": "Player", "transform": {"position": )" +
           snakePosition + R"(}, "components": [
            {"type": "PlayerID", "myID": 0},
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3, "offset": [0.55, 0]},
            {"type": "SnakeCurves_SnakeMovement"},
            {"type": "SnakeCurves_ColliderCreation", "curveTemplate": "prefabs/snake_curves/trail.json"}]})" +
           extraObjects + "]}";
}

class SnakeCurvesTest : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterAllComponents(registry); }

    void Load(const std::string& scene) {
        ASSERT_TRUE(host.LoadSceneJson(scene)) << log.Errors();
        host.Step(1);
        game::ScoreManager::Instance->SetAllPlayerLivesToValue(1);
    }
    engine::Object& Find(const std::string& name) { return *host.GetWorld().FindByName(name); }
    size_t TrailPieces() { return host.GetWorld().FindAll<engine::EdgeCollider2D>().size(); }
    int Lives(int id) { return game::ScoreManager::Instance->GetPlayerLives(id); }

    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    engine::LogCapture log;
    engine::HeadlessHost host{registry};
};

TEST_F(SnakeCurvesTest, HeadNeverDiesOnItsOwnNewestTrailSegment) {
    Load(SnakeScene());
    host.StepSeconds(8); // more than one full piece and a gap
    EXPECT_EQ(Lives(0), 1);
    EXPECT_TRUE(Find("Snake").GetComponent<SnakeCurves_SnakeMovement>()->Enabled());
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(SnakeCurvesTest, HeadMovesForwardAndTurnsTheChosenWayForOneSecond) {
    struct Case {
        SnakeCurves_SnakeMovement::SnakeDirection direction;
        float sign; // counter-clockwise is positive
    };
    const Case cases[] = {{SnakeCurves_SnakeMovement::SnakeDirection::Left, 1.0f},
                          {SnakeCurves_SnakeMovement::SnakeDirection::Right, -1.0f}};
    for (const Case& c : cases) {
        Load(SnakeScene());
        auto& snake = Find("Snake");
        snake.GetComponent<SnakeCurves_ColliderCreation>()->SetEnabled(false);
        snake.GetTransform().SetPosition({0, 0, 0});
        snake.GetTransform().SetEulerAngles({0, 0, 0});
        snake.GetComponent<SnakeCurves_SnakeMovement>()->myDirection = c.direction;
        host.StepSeconds(1.0);
        // Five units along an arc that turns 20 degrees: radius 5 / (20 degrees in radians).
        const float radius = 5.0f / glm::radians(20.0f);
        const engine::Vec3 p = snake.GetTransform().Position();
        EXPECT_NEAR(p.x, radius * std::sin(glm::radians(20.0f)), 0.05f) << c.sign;
        EXPECT_NEAR(p.y, c.sign * radius * (1 - std::cos(glm::radians(20.0f))), 0.05f) << c.sign;
        const engine::Vec3 heading = snake.GetTransform().Right();
        EXPECT_NEAR(std::atan2(heading.y, heading.x), c.sign * glm::radians(20.0f), 1e-3f) << c.sign;
    }
}

// One piece is drawn for 4 to 6 s, a gap of 1.5 s follows, then a new piece starts at the head. A piece has no
// collider until its second point: the template's own edge at the origin must never exist in the arena.
TEST_F(SnakeCurvesTest, TrailPiecesAlternateWithGapsAndCollideFromTheirSecondPoint) {
    Load(SnakeScene("", "[5, 5, 0]"));
    auto& snake = Find("Snake");
    snake.GetComponent<SnakeCurves_SnakeMovement>()->rotationPerSecond = 0; // straight on, clear of its own trail
    auto* trail = snake.GetComponent<SnakeCurves_ColliderCreation>();
    auto& physics = host.GetWorld().GetSystem<engine::Physics2DSystem>();
    const double frame = host.FrameSeconds();
    ASSERT_TRUE(host.StepUntil([&] { return trail->CurrentCurve() != nullptr; }, 60));
    for (int piece = 0; piece < 3; ++piece) {
        engine::Object* curve = trail->CurrentCurve();
        const auto* edge = curve->GetComponent<engine::EdgeCollider2D>();
        EXPECT_EQ(edge->Points().size(), 1u) << "piece " << piece;
        EXPECT_EQ(physics.Raycast({0, -2}, {0, 1}, 4).collider, nullptr) << "piece " << piece << " at the origin";
        EXPECT_EQ(edge->Points()[0], engine::Vec2(snake.GetTransform().Position())) << "piece " << piece;
        const float duration = trail->CurrentDuration();
        EXPECT_GE(duration, 4.0f);
        EXPECT_LE(duration, 6.0f);
        int drawnFrames = 0;
        ASSERT_TRUE(host.StepUntil([&] { return ++drawnFrames, trail->IsPaused(); }, 400)) << "piece " << piece;
        EXPECT_NEAR(drawnFrames * frame, duration, 2 * frame) << "piece " << piece;
        EXPECT_GE(edge->Points().size(), 2u);
        const size_t pointsAtGap = edge->Points().size();
        int gapFrames = 0;
        ASSERT_TRUE(host.StepUntil([&] { return ++gapFrames, !trail->IsPaused(); }, 200));
        EXPECT_NEAR(gapFrames * frame, 1.5, 2 * frame) << "piece " << piece;
        EXPECT_EQ(edge->Points().size(), pointsAtGap) << "a gap adds no points";
        EXPECT_NE(trail->CurrentCurve(), curve);
    }
    EXPECT_EQ(Lives(0), 1);
}

// A snake that dies during a gap, or whose object is switched off, never starts another piece.
TEST_F(SnakeCurvesTest, NoNewPieceWhileTheBuilderIsOffOrItsObjectInactive) {
    Load(SnakeScene());
    auto& snake = Find("Snake");
    auto* trail = snake.GetComponent<SnakeCurves_ColliderCreation>();
    ASSERT_TRUE(host.StepUntil([&] { return trail->IsPaused(); }, 60 * 7));
    trail->SetEnabled(false); // as the head does when it dies
    snake.GetComponent<SnakeCurves_SnakeMovement>()->SetEnabled(false);
    const size_t pieces = TrailPieces();
    host.StepSeconds(3);
    EXPECT_EQ(TrailPieces(), pieces) << "the gap's end must not start a piece for a dead snake";

    trail->SetEnabled(true);
    snake.SetActive(false);
    engine::Object* before = trail->CurrentCurve();
    trail->CreateNewCurve();
    EXPECT_EQ(trail->CurrentCurve(), before);
    host.StepSeconds(3);
    EXPECT_EQ(TrailPieces(), pieces);
    snake.SetActive(true);
    host.StepSeconds(1.6); // the interrupted gap runs again and ends
    EXPECT_EQ(TrailPieces(), pieces + 1);
}

TEST_F(SnakeCurvesTest, TrailPointsFollowMinDistExactlyAndOnlyTheNewestCarriesDepth) {
    Load(SnakeScene());
    auto& snake = Find("Snake");
    auto* movement = snake.GetComponent<SnakeCurves_SnakeMovement>();
    auto* trail = snake.GetComponent<SnakeCurves_ColliderCreation>();
    movement->SetEnabled(false); // the test moves the head by hand
    snake.GetTransform().SetPosition({0, 0, 0});
    host.StepSeconds(0.6);
    ASSERT_NE(trail->CurrentCurve(), nullptr);
    auto* edge = trail->CurrentCurve()->GetComponent<engine::EdgeCollider2D>();
    auto* line = trail->CurrentCurve()->GetComponent<engine::LineRenderer>();
    struct Step {
        engine::Vec3 head;
        size_t edgePoints;
    };
    const Step steps[] = {
        {{0.3f, 0, 0}, 2},    // exactly minDist from the first point adds one
        {{0.59f, 0, 0}, 2},   // 0.29 further adds nothing
        {{0.6f, 0, 0}, 3},    // 0.3 from the last point adds one
        {{0.9f, 0, 0.5f}, 4}, // the newest point keeps the head's depth
    };
    for (const Step& step : steps) {
        snake.GetTransform().SetPosition(step.head);
        host.Step(1);
        EXPECT_EQ(edge->Points().size(), step.edgePoints) << step.head.x;
    }
    ASSERT_EQ(line->PositionCount(), 4);
    EXPECT_FLOAT_EQ(line->positions[2].z, 0.0f);
    EXPECT_FLOAT_EQ(line->positions[3].z, 0.5f);
}

TEST_F(SnakeCurvesTest, OnlyHeadsTrailsAndTheBorderKill) {
    struct Case {
        const char* tag;
        bool dies;
    };
    const Case cases[] = {{"Player", true}, {"DeathTrigger", true}, {"Untagged", false}, {"Goal", false}};
    for (const Case& c : cases) {
        Load(SnakeScene(std::string(R"(, {"name": "Wall", "tag": ")") + c.tag +
                        R"(", "transform": {"position": [3, 0, 0]}, "components": [{"type": "BoxCollider2D",
                        "size": [0.5, 6]}]})"));
        host.StepSeconds(1.2);
        EXPECT_EQ(Lives(0), c.dies ? 0 : 1) << c.tag;
        EXPECT_EQ(Find("Snake").GetComponent<SnakeCurves_SnakeMovement>()->Enabled(), !c.dies) << c.tag;
        EXPECT_EQ(Find("Snake").GetComponent<SnakeCurves_ColliderCreation>()->Enabled(), !c.dies) << c.tag;
    }
}

TEST_F(SnakeCurvesTest, DeadSnakesTrailStaysDeadlyForOthers) {
    // The second snake starts below the first and steers up across the first one's trail.
    Load(SnakeScene(R"(, {"name": "Other", "tag": "Player", "transform": {"position": [3, -3, 0], "rotation": 90},
        "components": [{"type": "PlayerID", "myID": 1}, {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3, "offset": [0.55, 0]},
            {"type": "SnakeCurves_SnakeMovement", "rotationPerSecond": 0, "speed": 2}]})"));
    auto& first = Find("Snake");
    first.GetComponent<SnakeCurves_SnakeMovement>()->rotationPerSecond = 0;
    Find("Other").GetComponent<SnakeCurves_SnakeMovement>()->SetEnabled(false);
    host.StepSeconds(1.6); // the first snake draws a straight trail along +x, past x = 3
    game::ScoreManager::Instance->DecreasePlayerLives(0, 0);
    first.GetComponent<SnakeCurves_SnakeMovement>()->SetEnabled(false); // as if it had died
    first.GetComponent<SnakeCurves_ColliderCreation>()->SetEnabled(false);
    Find("Other").GetComponent<SnakeCurves_SnakeMovement>()->SetEnabled(true);
    host.StepSeconds(2);
    EXPECT_EQ(Lives(1), 0);
}

TEST_F(SnakeCurvesTest, WhiskerSums) {
    Load(SnakeScene());
    auto& snake = Find("Snake");
    snake.GetComponent<SnakeCurves_SnakeMovement>()->SetEnabled(false);
    snake.GetComponent<SnakeCurves_ColliderCreation>()->SetEnabled(false);
    auto* bot = snake.AddComponent<SnakeCurves_Bot>();
    // Nothing in reach: both sides sum whiskersPerSide * (whiskersDistance + 1) and the direction stays.
    EXPECT_FLOAT_EQ(bot->GetSavePointsLeftSide(), 15.0f);
    EXPECT_FLOAT_EQ(bot->GetSavePointsRightSide(), 15.0f);
    auto* movement = snake.GetComponent<SnakeCurves_SnakeMovement>();
    movement->myDirection = SnakeCurves_SnakeMovement::SnakeDirection::Left;
    host.StepSeconds(1.1);
    EXPECT_EQ(movement->myDirection, SnakeCurves_SnakeMovement::SnakeDirection::Left);
    EXPECT_TRUE(log.Contains("leftSide: 15, right side: 15"));
    // A wall on the right: the right whiskers meet it, so the bot turns left.
    engine::Object& wall = host.GetWorld().CreateObject("Wall");
    wall.GetTransform().SetPosition({3, -2, 0});
    wall.AddComponent<engine::BoxCollider2D>()->SetSize({6, 0.5f});
    movement->myDirection = SnakeCurves_SnakeMovement::SnakeDirection::Right;
    EXPECT_LT(bot->GetSavePointsRightSide(), bot->GetSavePointsLeftSide());
    host.StepSeconds(0.6);
    EXPECT_EQ(movement->myDirection, SnakeCurves_SnakeMovement::SnakeDirection::Left);
    bot->whiskersPerSide = 0;
    EXPECT_EQ(bot->GetSavePointsLeftSide(), 0.0f);
    EXPECT_EQ(bot->GetSavePointsRightSide(), 0.0f);
}

} // namespace
