#include "core/score_manager.h"
#include "engine/graphics/line_renderer.h"
#include "engine/host/headless_host.h"
#include "engine/physics/collider2d.h"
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
std::string SnakeScene(const std::string& extraObjects = "") {
    return R"({"objects": [
        {"name": "Ledger", "components": [{"type": "ScoreManager", "allowBotIfOnlyOnePlayer": false}]},
        {"name": "Snake", "tag": "Player", "components": [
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
        EXPECT_EQ(edge->points.size(), step.edgePoints) << step.head.x;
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
    wall.AddComponent<engine::BoxCollider2D>()->size = {6, 0.5f};
    movement->myDirection = SnakeCurves_SnakeMovement::SnakeDirection::Right;
    EXPECT_LT(bot->GetSavePointsRightSide(), bot->GetSavePointsLeftSide());
    host.StepSeconds(0.6);
    EXPECT_EQ(movement->myDirection, SnakeCurves_SnakeMovement::SnakeDirection::Left);
    bot->whiskersPerSide = 0;
    EXPECT_EQ(bot->GetSavePointsLeftSide(), 0.0f);
    EXPECT_EQ(bot->GetSavePointsRightSide(), 0.0f);
}

} // namespace
