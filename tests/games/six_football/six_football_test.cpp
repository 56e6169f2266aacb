/*
 * Checks the computer footballer's choice of direction and the course of a goal from the net to
 * the announced winners. The bot tests call ChooseVelocity directly with made-up positions, many
 * times over because its answer is partly random. The goal tests load a small pitch in which a
 * goal raises the score of every player on one side, the win condition compares scores with the
 * target, and a kick-off object holds play for a pause before it resets the positions.
 */
#include "core/score_manager.h"
#include "core/win_condition_manager.h"
#include "core/win_text.h"
#include "engine/host/headless_host.h"
#include "engine/physics/rigidbody2d.h"
#include "games/six_football/six_football_bot.h"
#include "games/six_football/six_football_goal.h"
#include "games/six_football/six_football_kick_off.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using game::SixFootball_Bot;

class SixFootballTest : public ::testing::Test {
protected:
    // The component types must be registered before a scene is loaded, since the JSON refers to
    // them by name.
    void SetUp() override { game::RegisterAllComponents(registry); }
    void Load(const std::string& scene, int players) {
        // The player count is stored before the scene loads, so that components find it when they
        // start; it decides which ids share a goal.
        fakes.settings.SetInt("PlayerCount", players);
        ASSERT_TRUE(host.LoadSceneJson(scene)) << log.Errors();
        host.Step(1);
    }
    engine::Object& Find(const std::string& name) { return *host.GetWorld().FindByName(name); }
    int Score(int id) { return game::ScoreManager::Instance->GetPlayerScore(id); }

    // The order of these members matters: the host is built last, from the registry, and destroyed
    // first, while the registry, log and fake services still exist.
    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    engine::LogCapture log;
    engine::HeadlessHost host{registry};
};

// The bot starts at (0, 5); the ball object is only needed by the frame update, the tests call ChooseVelocity.
constexpr const char* kBotScene = R"({"objects": [
    {"name": "Ball", "transform": {"position": [0, -3, 0]}},
    {"name": "Bot", "transform": {"position": [0, 5, 0]}, "components": [
      {"type": "Rigidbody2D", "gravityScale": 0},
      {"type": "SixFootball_Bot", "ballTransform": "Ball", "speed": 5}]}
]})";

TEST_F(SixFootballTest, BotAttacksTheBallInItsHalfFromAboveAndWalksHomeOtherwise) {
    Load(kBotScene, 1);
    const SixFootball_Bot& bot = *Find("Bot").GetComponent<SixFootball_Bot>();
    struct Case {
        const char* what;
        Vec2 bot;
        Vec2 ball;
        Vec2 roughly; // the way it must run (unit vector), or zero for standing
    };
    const Case cases[] = {
        {"ball exactly on the halfway line is attacked", {0, 5}, {0, 0}, {0, -1}},
        {"ball to the side in the upper half", {0, 5}, {6, 5}, {1, 0}},
        {"bot below the ball runs up to get above it", {0, 2}, {0, 2}, {0, 1}},
        {"ball just below the line: the bot far from home walks back", {0, -2}, {0, -0.01f}, {0, 1}},
        {"ball in the lower half, bot on its start: it waits", {0, 5}, {3, -4}, {0, 0}},
    };
    for (const Case& c : cases) {
        // One draw could pass by luck, so each case must hold for 50 random draws.
        for (int draw = 0; draw < 50; ++draw) {
            const Vec2 v = bot.ChooseVelocity(c.bot, c.ball);
            if (c.roughly == Vec2(0, 0)) {
                EXPECT_EQ(v, Vec2(0, 0)) << c.what;
                continue;
            }
            EXPECT_NEAR(glm::length(v), 5.0f, 1e-4f) << c.what;
            // Dividing by the speed of 5 gives a unit vector, so a dot product above 0.8 means
            // within about 37 degrees of the expected way. That leaves room for the random
            // offsets.
            EXPECT_GT(glm::dot(v / 5.0f, c.roughly), 0.8f) << c.what << ": " << v.x << ", " << v.y;
        }
    }
}

TEST_F(SixFootballTest, BotNearItsStartMostlyStandsWithAnOccasionalStepHome) {
    Load(kBotScene, 1);
    const SixFootball_Bot& bot = *Find("Bot").GetComponent<SixFootball_Bot>();
    int standing = 0;
    int stepping = 0;
    constexpr int kDraws = 2000;
    for (int draw = 0; draw < kDraws; ++draw) {
        // 0.3 from the start, ball in the lower half.
        const Vec2 v = bot.ChooseVelocity({0.3f, 5.0f}, {0, -1});
        if (v == Vec2(0, 0)) {
            ++standing;
            continue;
        }
        ++stepping;
        EXPECT_NEAR(glm::length(v), 5.0f, 1e-4f);
        // The bot stands at x 0.3 and its start is at x 0, so a step home has a negative x.
        EXPECT_LT(v.x, 0.0f) << "a step goes back towards the start";
    }
    // Of 2000 draws more than 1800 must stand still, yet at least one must step.
    EXPECT_GT(standing, kDraws * 9 / 10);
    EXPECT_GT(stepping, 0) << "the random offsets now and then push it beyond the wait radius";
}

// Four players: a ball that rolls into the lower goal scores for the upper side (players 2 and 4) only, once; after
// the pause the ball is back on its spot at rest and the footballers on theirs.
std::string GoalScene(int target) {
    // The ball has no transform, so its kick-off spot is the origin. The goal's box is 1 high
    // around y -11, which puts its upper edge at -10.5. A target above 1 lets play go on after the
    // first goal.
    return R"({"objects": [
    {"name": "Ledger", "components": [{"type": "ScoreManager"}]},
    {"name": "Judge", "components": [{"type": "WinConditionManager", "myWinCondition": "ScoreReached",
                                      "scoreToReach": )" +
           std::to_string(target) + R"(}]},
    {"name": "Announcement", "components": [{"type": "Text"}, {"type": "WinText"}]},
    {"name": "LowerGoal", "transform": {"position": [0, -11, 0]}, "components": [
      {"type": "BoxCollider2D", "isTrigger": true, "size": [4, 1]},
      {"type": "SixFootball_Goal", "scoringSide": 1, "kickOff": "KickOff"}]},
    {"name": "Ball", "tag": "Ball", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.4}]},
    {"name": "Runner", "transform": {"position": [2, 3, 0]}, "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.5}]},
    {"name": "KickOff", "components": [{"type": "SixFootball_KickOff", "ball": "Ball", "players": ["Runner"],
                                        "goalPause": 1.0}]}
]})";
}

TEST_F(SixFootballTest, GoalScoresForTheAttackingSideOnceAndKicksOffAgain) {
    Load(GoalScene(10), 4);
    auto* ball = Find("Ball").GetComponent<engine::Rigidbody2D>();
    auto* runner = Find("Runner").GetComponent<engine::Rigidbody2D>();
    // Moved well away from its start at (2, 3) and out of the ball's path, so that the return
    // after the pause can be seen.
    runner->SetPosition({-4, -6});
    // The ball's lower edge is at -9.6, 0.9 units above the goal. At speed 4 it touches after
    // about 0.23 s, well within the half second stepped below.
    ball->SetPosition({0, -9.2f});
    ball->SetVelocity({0, -4});
    host.StepSeconds(0.5);
    EXPECT_EQ(Score(1), 1);
    // Ids count from 0, so side 1 holds ids 1 and 3, which are players 2 and 4.
    EXPECT_EQ(Score(3), 1);
    EXPECT_EQ(Score(0), 0);
    EXPECT_EQ(Score(2), 0);
    EXPECT_TRUE(Find("KickOff").GetComponent<game::SixFootball_KickOff>()->Waiting());

    // In the net the ball leaves and enters the goal again: no second goal while play waits.
    ball->SetPosition({0, -9.0f});
    // From -9.0 the ball is clear of the goal and needs 1.1 units to touch it again, about 0.28 s
    // at speed 4, so the second entry falls inside this step.
    host.StepSeconds(0.3);
    EXPECT_EQ(Score(1), 1);

    // This brings the total to 1.3 s. The goal fell at about 0.23 s and the pause lasts 1 s, so
    // play resumes at about 1.23 s, shortly before the checks.
    host.StepSeconds(0.5);
    EXPECT_FALSE(Find("KickOff").GetComponent<game::SixFootball_KickOff>()->Waiting());
    EXPECT_NEAR(glm::length(ball->Position()), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(ball->Velocity()), 0.0f, 1e-3f);
    EXPECT_NEAR(runner->Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(runner->Position().y, 3.0f, 0.05f);
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(SixFootballTest, SideReachingTheTargetWinsTogether) {
    Load(GoalScene(1), 6);
    // Scores without a ball. No frame is stepped before the next check, so the match must end
    // within this call.
    game::SixFootball_Goal::ScoreForSide(*game::ScoreManager::Instance, 0);
    ASSERT_TRUE(game::WinConditionManager::Instance->GameEnded());
    const auto& texts = host.GetWorld().FindFirst<game::WinText>()->winTexts;
    // Must stop the test on failure, because the lines below index three texts.
    ASSERT_EQ(texts.size(), 3u) << "players 1, 3 and 5 are announced";
    // The "<" ties the match to the end of the player's number, where markup follows.
    EXPECT_NE(texts[0].find("Player 1<"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("Player 3<"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("Player 5<"), std::string::npos) << texts[2];
    // Player 2 is on the other side and gets nothing.
    EXPECT_EQ(Score(1), 0);
}

} // namespace
