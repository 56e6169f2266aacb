#include "core/player_health.h"
#include "engine/scene/transform.h"
#include "games/waves/flappy_race_wall.h"
#include "waves_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using wavestest::WavesFixture;

// A sky from y = -6 to y = 6 with a solid floor and ceiling, as in the scene.
const std::string kSky =
    R"({"name": "Floor", "transform": {"position": [0, -6.5, 0]},
        "components": [{"type": "BoxCollider2D", "size": [60, 1], "friction": 0}]},
       {"name": "Ceiling", "transform": {"position": [0, 6.5, 0]},
        "components": [{"type": "BoxCollider2D", "size": [60, 1], "friction": 0}]})";

// A flyer at x = 0 with the scene's body and flap; extra components are appended.
std::string Flyer(float y, float gravityScale, const std::string& extra = "") {
    return R"({"name": "Flyer", "tag": "Player", "transform": {"position": [0, )" + std::to_string(y) +
           R"(, 0]}, "components": [{"type": "PlayerID", "myID": 0},
             {"type": "Rigidbody2D", "mass": 1, "freezeRotation": true, "gravityScale": )" +
           std::to_string(gravityScale) + R"(}, {"type": "CircleCollider2D", "radius": 0.45, "friction": 0},
             {"type": "PlayerHealth", "maxHealth": 3, "health": 3},
             {"type": "PlayerJump", "jumpForce": 9, "maxJumpVelocity": 9, "canAlwaysJump": true,
              "setVelocityTo0BeforeJump": true})" +
           extra + "]}";
}

// A wall coming from x = 10 at 4 units a second, with a gap of 3.8 around each of the given heights, built of the
// scene's pillars (and a block between two gaps).
std::string Wall(const std::string& name, const std::vector<float>& gaps) {
    const float half = 1.9f;
    std::string children;
    std::string markers;
    for (size_t i = 0; i < gaps.size(); ++i) {
        children += R"({"name": "Gap)" + std::to_string(i) + R"(", "transform": {"position": [0, )" +
                    std::to_string(gaps[i]) + ", 0]}},";
        markers += std::string(i == 0 ? "" : ",") + "\"" + name + "/Gap" + std::to_string(i) + "\"";
    }
    children += R"({"prefab": "prefabs/waves/flappy_pillar.json", "name": "Top", "transform": {"position": [0, )" +
                std::to_string(gaps.back() + half) + R"(, 0]}},
        {"prefab": "prefabs/waves/flappy_pillar.json", "name": "Bottom",
         "transform": {"position": [0, )" +
                std::to_string(gaps.front() - half) + R"(, 0], "rotation": [0, 0, 180]}})";
    if (gaps.size() == 2) {
        const float low = gaps[0] + half;
        const float high = gaps[1] - half;
        children += R"(, {"name": "Block", "transform": {"position": [0, )" + std::to_string((low + high) / 2) +
                    R"(, 0]}, "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, )" +
                    std::to_string(high - low) + "]}]}";
    }
    return R"({"name": ")" + name + R"(", "transform": {"position": [10, 0, 0]}, "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "MoveInDirection", "direction": [-1, 0, 0], "speed": 4},
        {"type": "FlappyRace_Wall", "gaps": [)" +
           markers + R"(], "gapHeight": 3.8}], "children": [)" + children + "]}";
}

class FlappyRaceTest : public WavesFixture {
protected:
    int Health() { return Get<game::PlayerHealth>("Flyer").health; }
    float FlyerY() { return Find("Flyer").GetTransform().Position().y; }
};

// A flyer held in place where two overlapping pillars of one wall sweep over it loses one health point for that
// wall, not one per pillar; the next wall takes the next point.
TEST_F(FlappyRaceTest, AWallCostsOneHealthPointHoweverManyOfItsPillarsItTouches) {
    const std::string twoPillars = R"({"name": "Wall", "transform": {"position": [4, 0, 0]}, "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "MoveInDirection", "direction": [-1, 0, 0], "speed": 6},
        {"type": "FlappyRace_Wall"}], "children": [
        {"name": "A", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 4]}]},
        {"name": "B", "transform": {"position": [0.5, 1, 0]},
         "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 4]}]}]})";
    const std::string second = R"({"name": "Second", "transform": {"position": [14, 0, 0]}, "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "MoveInDirection", "direction": [-1, 0, 0], "speed": 6},
        {"type": "FlappyRace_Wall"}], "children": [
        {"name": "C", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [1.4, 4]}]}]})";
    Load(Flyer(0, 0) + "," + twoPillars + "," + second);
    host->StepSeconds(1.5);
    EXPECT_EQ(Health(), 2) << "the first wall has swept past";
    host->StepSeconds(2.0);
    EXPECT_EQ(Health(), 1) << "the second wall";
}

// The computer flyer steers through the gap of each wall coming at it, high or low, and of two gaps it takes the one
// nearer to its line, when it aims true and reacts at once.
TEST_F(FlappyRaceTest, TheComputerFlyerPassesWallsThroughTheirGaps) {
    struct Case {
        const char* what;
        float startY;
        std::vector<float> gaps;
        float expectedGap;
    };
    const Case cases[] = {
        {"a high gap", -2, {3.5f}, 3.5f},
        {"a low gap", 2, {-3.5f}, -3.5f},
        {"two gaps, the upper nearer", 2, {-3.2f, 3.2f}, 3.2f},
        {"two gaps, the lower nearer", -2, {-3.2f, 3.2f}, -3.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(kSky + "," +
             Flyer(c.startY, 2.2f, R"(, {"type": "FlappyRace_Bot", "aimError": 0, "reactionSeconds": 0.02})") + "," +
             Wall("Wall", c.gaps));
        // The wall reaches the flyer after about 2.5 s; watch its height as the wall goes by.
        host->StepSeconds(2.2);
        std::vector<float> heights;
        for (int frame = 0; frame < 40; ++frame) {
            host->Step(1);
            heights.push_back(FlyerY());
        }
        EXPECT_EQ(Health(), 3);
        const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
        EXPECT_GT(*low, c.expectedGap - 1.9f);
        EXPECT_LT(*high, c.expectedGap + 1.9f);
    }
}

} // namespace
