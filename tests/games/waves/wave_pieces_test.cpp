/*
 * Tests the smaller parts of the wave games one by one: the lines of coloured squares, the
 * crosshair, the bird, the circle layout and the object spawner. Each test builds its scene from
 * JSON text, steps the host for as long as the behaviour needs, and then reads scores, positions
 * or the number of objects of a given name. Where a part draws random values, the test either
 * fixes the range to one value or checks only what holds for every draw.
 */
#include "core/color_manager.h"
#include "core/health_kill_to_score.h"
#include "core/score_manager.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "games/waves/falling_squares_line.h"
#include "games/waves/falling_squares_square.h"
#include "games/waves/move_to_furthest_waypoint.h"
#include "waves_fixture.h"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using wavestest::WavesFixture;

class WavePiecesTest : public WavesFixture {
protected:
    int Score(int id) { return game::ScoreManager::Instance->GetPlayerScore(id); }
};

// A line of count squares side by side, each a clickable square.
std::string Line(int count, const std::string& name = "Line") {
    std::string squares;
    for (int i = 0; i < count; ++i) {
        // The squares are named S0, S1 and so on, and their index is also their x position, so
        // they lie next to each other without overlapping.
        squares += std::string(i == 0 ? "" : ",") + R"({"name": "S)" + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(i) +
                   R"(, 0, 0]}, "components": [{"type": "SpriteRenderer"}, {"type": "FallingSquares_Square"}]})";
    }
    return R"({"name": ")" + name + R"(", "components": [{"type": "FallingSquares_Line"}], "children": [)" + squares +
           "]}";
}

std::vector<game::FallingSquares_Square*> SquaresOf(engine::World& world) {
    return world.FindAll<game::FallingSquares_Square>(true);
}

// Twelve squares are exactly two for each of the six IDs. One line could not show that the places
// are random, so seven clones are added and the arrangements compared.
TEST_F(WavePiecesTest, ALineDealsTwoSquaresToEachIDInItsColourAtRandomPlaces) {
    Load(Line(12));
    engine::Object& first = Find("Line");
    for (int round = 0; round < 7; ++round) {
        World().Clone(first);
    }
    host->Step(1);
    std::set<std::vector<int>> arrangements;
    int lines = 0;
    for (const engine::Object* object : World().AllObjects()) {
        if (object->name != "Line") {
            continue;
        }
        ++lines;
        std::map<int, int> perID;
        std::vector<int> arrangement;
        for (game::FallingSquares_Square* square : object->GetComponentsInChildren<game::FallingSquares_Square>()) {
            ++perID[square->myPlayerID];
            // The owner IDs in child order describe the line's arrangement, so two lines are equal
            // only if every place matches.
            arrangement.push_back(square->myPlayerID);
            EXPECT_EQ(square->GetComponent<engine::SpriteRenderer>()->color,
                      game::ColorManager::PlayerColor(square->myPlayerID));
        }
        EXPECT_EQ(perID, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
        arrangements.insert(arrangement);
    }
    EXPECT_EQ(lines, 8);
    // Two pairs may come out alike by chance, so not all eight have to differ. With 12! / 2^6 =
    // 7484400 arrangements that is very rare, while a fixed order would give just one.
    EXPECT_GT(arrangements.size(), 4u) << "the places change from line to line";
}

// No step runs before the squares are read, so the dealing has to be finished by the time Load
// returns.
TEST_F(WavePiecesTest, ALineLongerThanTheTableStopsDealingAtTheFirstSquarePastIt) {
    Load(Line(14));
    std::map<int, int> perID;
    for (game::FallingSquares_Square* square : SquaresOf(World())) {
        ++perID[square->myPlayerID];
    }
    // Twelve squares were dealt; the two left over keep ID 0.
    EXPECT_EQ(perID[0], 4);
    EXPECT_EQ(perID[5], 2);
    // One error for two surplus squares shows that dealing ends at the thirteenth instead of
    // complaining about each.
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Errors();
}

TEST_F(WavePiecesTest, ATappedSquareScoresForItsOwnerUnlessItIsSwitchedOff) {
    Load(Line(4));
    game::FallingSquares_Square* square = SquaresOf(World()).front();
    // The owner is random and the square will be gone later, so the ID is kept now.
    const int owner = square->myPlayerID;
    square->SetEnabled(false);
    // A direct call reaches the method even on a disabled component, so the method itself has to
    // refuse the tap.
    square->ClickObject();
    host->Step(1);
    EXPECT_EQ(Score(owner), 0);
    EXPECT_EQ(SquaresOf(World()).size(), 4u);
    square->SetEnabled(true);
    square->ClickObject();
    square->ClickObject(); // a second finger in the same frame
    // The square is still there for the second tap and leaves with this step, so it must remember
    // that it has scored. The pointer must not be used after this.
    host->Step(1);
    EXPECT_EQ(Score(owner), 1);
    EXPECT_EQ(SquaresOf(World()).size(), 3u);
}

// Both floors are triggers of the same size and place, so the tag alone decides. The line falls 5
// units until its lower edge meets the floor, which takes about a second at a gravity of 9.81,
// well within the three that are stepped.
TEST_F(WavePiecesTest, ALineLeavesWithItsSquaresInADeathTriggerOnly) {
    const std::string falling = R"({"name": "Line", "transform": {"position": [0, 3, 0]},
        "components": [{"type": "Rigidbody2D", "gravityScale": 1}, {"type": "BoxCollider2D", "size": [4, 1],
                        "isTrigger": true}, {"type": "FallingSquares_Line"}],
        "children": [{"name": "S0", "components": [{"type": "FallingSquares_Square"}]}]})";
    for (const char* tag : {"Untagged", "DeathTrigger"}) {
        Load(falling + R"(,{"name": "Floor", "tag": ")" + tag + R"(", "transform": {"position": [0, -3, 0]},
            "components": [{"type": "BoxCollider2D", "size": [20, 1], "isTrigger": true}]})");
        host->StepSeconds(3);
        EXPECT_EQ(CountNamed("Line"), std::string(tag) == "DeathTrigger" ? 0 : 1) << tag;
        // The square has no body or collider of its own, so it can only leave as a child of the
        // line.
        EXPECT_EQ(CountNamed("S0"), std::string(tag) == "DeathTrigger" ? 0 : 1) << tag;
    }
}

// Targets of owner IDs at the given x positions, with a crosshair of player 1 at the origin.
std::string Shooting(const std::vector<std::pair<float, int>>& targets) {
    std::string objects = R"({"name": "Cross", "components": [{"type": "BirdHunt_CrossHair", "myID": 1}]})";
    int number = 0;
    for (const auto& [x, owner] : targets) {
        // Targets are numbered in the order given, which lets the test match T0 to T3 with its own
        // list of owners.
        objects += R"(,{"name": "T)" + std::to_string(number++) + R"(", "transform": {"position": [)" +
                   std::to_string(x) + R"(, 0, 0]}, "components": [{"type": "CircleCollider2D", "radius": 1},
            {"type": "HealthKillToScore", "health": 1}]})";
    }
    return objects;
}

TEST_F(WavePiecesTest, ACrosshairHurtsEveryTargetOfItsPlayerUnderItAndNoOtherFourTimesASecond) {
    Load(Shooting({{0.2f, 1}, {-0.2f, 1}, {0.0f, 2}, {5.0f, 1}}), 4);
    // Ownership is handed out on creation; the test sets it as the game's spawner would find it.
    const int owners[] = {1, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        Get<game::HealthKillToScore>("T" + std::to_string(i)).playerID = owners[i];
    }
    // The two waits add up to 0.3 seconds, past the first shot at 0.25 and short of the second at
    // 0.5. One health point makes a single hit enough, so the score of 2 must come from one shot.
    host->StepSeconds(0.2);
    EXPECT_EQ(CountNamed("T0") + CountNamed("T1"), 2) << "no shot before a quarter second";
    host->StepSeconds(0.1);
    EXPECT_EQ(CountNamed("T0") + CountNamed("T1"), 0) << "one shot hits both of its own";
    EXPECT_EQ(Score(1), 2);
    EXPECT_EQ(CountNamed("T2"), 1) << "another player's target is never hurt";
    // This target has the right owner, but its radius of 1 around x = 5 covers only 4 to 6 and
    // misses the crosshair at 0.
    EXPECT_EQ(CountNamed("T3"), 1) << "only what lies under the centre";
    EXPECT_EQ(Score(2), 0);
}

// Seen from the origin the waypoints are 3, 8 and 8 away in the plane, and the tie goes to the one
// found first. Equal limits of 3 for the diversity factor leave only one value to draw.
TEST_F(WavePiecesTest, ABirdHeadsForTheFurthestWaypointWithItsOwnWobble) {
    const std::string scene = R"(
        {"name": "W1", "tag": "Waypoint", "transform": {"position": [3, 0, 0]}},
        {"name": "W2", "tag": "Waypoint", "transform": {"position": [-8, 0, 9]}},
        {"name": "W3", "tag": "Waypoint", "transform": {"position": [8, 0, 0]}},
        {"name": "Bird", "components": [{"type": "MoveToFurthestWaypoint", "speed": 2,
            "minDirectionDiversityFactor": 3, "maxDirectionDiversityFactor": 3}]})";
    Load(scene);
    auto& bird = Get<game::MoveToFurthestWaypoint>("Bird");
    EXPECT_EQ(bird.Target(), engine::Vec3(-8, 0, 9)) << "first of the equal 2D distances; z does not count";
    EXPECT_FLOAT_EQ(bird.YOffsetFactor(), 3.0f);
    host->StepSeconds(1);
    // At speed 2 the bird could cover about 2 units towards x = -8, and asking for just 1 leaves
    // room for the wobble to slow it.
    EXPECT_LT(Find("Bird").GetTransform().Position().x, -1.0f);

    // With no waypoint in the scene the target stays at the origin, where this bird already is, so
    // it has no direction to travel in.
    Load(R"({"name": "Bird", "components": [{"type": "MoveToFurthestWaypoint"}]})");
    EXPECT_EQ(Get<game::MoveToFurthestWaypoint>("Bird").Target(), engine::Vec3(0, 0, 0));
    host->StepSeconds(1);
    EXPECT_LT(std::abs(Find("Bird").GetTransform().Position().x), 1e-4f) << "at its target it only wobbles";
}

TEST_F(WavePiecesTest, ChildrenGoOnCirclesOfWholeDegreeStepsAndLeftoversStay) {
    struct Case {
        int children;
        int circles;
        int placed; // children moved
        int perCircle;
    };
    // Each circle gets children / circles, rounded down: 7 on 2 circles gives 3 each and leaves
    // the seventh alone. One child on two circles gives 0 each, and no circles at all must not
    // lead to a division by zero.
    const Case cases[] = {{10, 2, 10, 5}, {7, 2, 6, 3}, {1, 2, 0, 0}, {4, 0, 0, 0}};
    for (const Case& c : cases) {
        std::string children;
        for (int i = 0; i < c.children; ++i) {
            children += std::string(i == 0 ? "" : ",") + R"({"name": "C)" + std::to_string(i) +
                        R"(", "transform": {"position": [100, 100, 0]}})";
        }
        Load(R"({"name": "Ring", "transform": {"position": [1, 2, 0]}, "components": [{"type": "PlaceChildrenInCircles",
                 "circleCount": )" +
             std::to_string(c.circles) + R"(, "distanceFactor": 2}], "children": [)" + children + "]}");
        for (int i = 0; i < c.children; ++i) {
            const engine::Vec3 p = Find("C" + std::to_string(i)).GetTransform().Position();
            // Children that were not placed keep their local 100, 100, which the ring at 1, 2
            // turns into 101, 102. Skipping them here also keeps the divisions below away from a
            // perCircle of 0.
            if (i >= c.placed) {
                EXPECT_EQ(p, engine::Vec3(101, 102, 0)) << c.children << " children, child " << i;
                continue;
            }
            const int circle = i / c.perCircle;
            // Both divisions are on whole numbers, as the step is in whole degrees. Child 7 of 10
            // is on circle 1 at place 2, so its angle is 72 * 2 = 144 degrees and its radius (3 +
            // 3) * 2 = 12.
            const float angle = glm::radians(static_cast<float>((360 / c.perCircle) * (i % c.perCircle)));
            const float radius = (3.0f * static_cast<float>(circle) + 3.0f) * 2.0f;
            EXPECT_NEAR(p.x, 1 + std::cos(angle) * radius, 1e-4) << c.children << " children, child " << i;
            EXPECT_NEAR(p.y, 2 + std::sin(angle) * radius, 1e-4) << c.children << " children, child " << i;
        }
    }
}

TEST_F(WavePiecesTest, AnObjectSpawnerClonesOnStartOnlyWhenAskedThenEveryInterval) {
    for (bool onStart : {true, false}) {
        Load(std::string(R"({"name": "Egg", "transform": {"position": [50, 0, 0]}},
            {"name": "Nest", "transform": {"position": [1, 1, 0]}, "components": [{"type": "ObjectSpawner",
             "objectTemplate": "Egg", "maxCooldown": 2, "spawnOnStart": )") +
             (onStart ? "true" : "false") + "}]}");
        // The template is itself an object named Egg, so one is taken off to count the clones
        // alone.
        EXPECT_EQ(CountNamed("Egg") - 1, onStart ? 1 : 0);
        // The waits stop at 1.9 and 2.1 seconds, just before and after the interval of 2. A clone
        // made on start does not shift that interval, so both cases gain exactly one.
        host->StepSeconds(1.9);
        EXPECT_EQ(CountNamed("Egg") - 1, onStart ? 1 : 0);
        host->StepSeconds(0.2);
        EXPECT_EQ(CountNamed("Egg") - 1, onStart ? 2 : 1);
    }
}

} // namespace
