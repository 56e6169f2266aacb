/*
 * Each test loads a small JSON scene holding one wave spawner, finds that spawner by its base
 * class, and then takes one of two routes. It either calls the drawing methods directly (waits,
 * template choice, spawn points) to check their numbers, or starts the match, steps simulated time
 * and counts the clones by template name. Templates stand hundreds of units away from the play
 * area, so position tells a template from its clones. Every load replaces the host, so references
 * taken before a load must not be used after it.
 */
#include "behaviours/moving_platform.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/transform.h"
#include "games/waves/armageddon_meteor_spawner.h"
#include "games/waves/bird_hunt_spawner.h"
#include "games/waves/cannon_bricks_spawner.h"
#include "games/waves/falling_squares_spawner.h"
#include "games/waves/falling_squares_square.h"
#include "games/waves/flappy_race_spawner.h"
#include "games/waves/hurdle_race_enemy_spawner.h"
#include "games/waves/jump_race_spawner.h"
#include "games/waves/move_to_furthest_waypoint.h"
#include "games/waves/moving_circle_spawner.h"
#include "games/waves/shrinking_circle_spawner.h"
#include "games/waves/spawn_position.h"
#include "games/waves/spinning_circle_spawner.h"
#include "input/tap_to_kill_and_score.h"
#include "waves_fixture.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using wavestest::WavesFixture;

// Adds spawner loading on top of the shared fixture. Its two string arguments are raw JSON: fields
// go inside the component, and extra holds whole objects.
class WaveSpawnersTest : public WavesFixture {
protected:
    // One object named Spawner carrying the member with the given fields, and extra objects.
    void LoadSpawner(const std::string& type, const std::string& fields, const std::string& extra = "", int players = 2,
                     float startTimeScale = 1) {
        // The extra objects come before the Spawner in the list. Each comma is added only when its
        // part is present, because an empty argument would otherwise leave a stray comma and make
        // the JSON invalid.
        Load(extra + (extra.empty() ? "" : ",") + R"({"name": "Spawner", "components": [{"type": ")" + type + "\"" +
                 (fields.empty() ? "" : ", " + fields) + "}]}",
             players, startTimeScale);
    }
    // Returns the first component that casts to the base class, so a test can loop over type names
    // without knowing the concrete class. The reference belongs to the current host.
    game::WaveSpawner& Spawner() {
        for (engine::Component* component : World().AllComponents()) {
            if (auto* spawner = dynamic_cast<game::WaveSpawner*>(component)) {
                return *spawner;
            }
        }
        throw std::runtime_error("no spawner");
    }
    // Clones of a template named name: live objects of that name minus the template itself.
    int Clones(const std::string& name) { return CountNamed(name) - 1; }
};

// A template far from everything, with the parts the members set up on their clones.
const char* kTemplates = R"(
    {"name": "Rock", "transform": {"position": [500, 500, 0]},
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}]},
    {"name": "Gem", "transform": {"position": [600, 500, 0]},
     "components": [{"type": "Rigidbody2D", "gravityScale": 0}]},
    {"name": "Plain", "transform": {"position": [700, 500, 0]}},
    {"name": "Point", "transform": {"position": [0, 5, 0]}},
    {"name": "Min", "transform": {"position": [-4, 2, 0]}},
    {"name": "Max", "transform": {"position": [4, 6, 0]}})";

// NextWait is called without starting a match, so no time has to pass. Each type gets a new scene,
// because each call may lower the waitingTime field that the next call begins from.
TEST_F(WaveSpawnersTest, EveryMemberShortensItsWaitsDownToItsFloor) {
    struct Case {
        const char* type;
        // wait number (1 for the wait after the first object) -> expected wait
        std::map<int, double> waits;
        // The field and the returned wait can part company: from 4.0, sixty steps of 0.1 leave a
        // field of -2.0, while the wait handed out stays at its floor of 0.2.
        double fieldAfterLastWait;
    };
    // Four members shorten before the first wait, so wait n is the start value minus 0.1 n: 4.0
    // gives 3.9 first and 0.3 at the 37th. FlappyRace hands out its full 4.0 first, so its 28th
    // wait is 4.0 - 2.7 = 1.3, and its field stops at the floor. FallingSquares keeps a constant
    // 1.0.
    const Case cases[] = {
        {"Armageddon_MeteorSpawner", {{1, 3.9}, {2, 3.8}, {3, 3.7}, {37, 0.3}, {38, 0.2}, {60, 0.2}}, -2.0},
        {"BirdHunt_Spawner", {{1, 1.9}, {2, 1.8}, {17, 0.3}, {18, 0.2}, {60, 0.2}}, -4.0},
        {"CannonBricks_Spawner", {{1, 1.9}, {17, 0.3}, {18, 0.2}, {60, 0.2}}, -4.0},
        {"JumpRace_Spawner", {{1, 3.9}, {2, 3.8}, {15, 2.5}, {16, 2.4}, {60, 2.4}}, -2.0},
        {"FlappyRace_Spawner", {{1, 4.0}, {2, 3.9}, {28, 1.3}, {29, 1.2}, {60, 1.2}}, 1.2},
        {"FallingSquares_Spawner", {{1, 1.0}, {60, 1.0}}, 1.0},
    };
    for (const Case& c : cases) {
        LoadSpawner(c.type, "");
        game::WaveSpawner& spawner = Spawner();
        std::vector<double> waits;
        for (int i = 0; i < 60; ++i) {
            waits.push_back(spawner.NextWait());
        }
        for (const auto& [number, expected] : c.waits) {
            EXPECT_NEAR(waits[static_cast<size_t>(number - 1)], expected, 1e-4) << c.type << " wait " << number;
        }
        // The tolerance is wider than for the single waits, since the rounding of sixty float
        // subtractions adds up in the field.
        EXPECT_NEAR(spawner.waitingTime, c.fieldAfterLastWait, 1e-3) << c.type;
    }
}

TEST_F(WaveSpawnersTest, CircleMembersWaitTheirIntervalPlusASmallFreshExtra) {
    for (const char* type : {"MovingCircle_Spawner", "ShrinkingCircle_Spawner", "SpinningCircleSpawner"}) {
        // One player is loaded because the player count can change the interval:
        // SpinningCircleSpawner starts from a shorter one with six players.
        LoadSpawner(type, "", "", 1);
        game::WaveSpawner& spawner = Spawner();
        // The extremes start far out on the wrong side, so the first draw replaces both.
        double lowest = 1e9;
        double highest = 0;
        for (int i = 0; i < 500; ++i) {
            const double wait = spawner.NextWait();
            lowest = std::min(lowest, wait);
            highest = std::max(highest, wait);
        }
        EXPECT_GE(lowest, 0.52 - 1e-6) << type;
        EXPECT_LE(highest, 0.6 + 1e-6) << type;
        // The permitted window is 0.08 wide. An extra drawn once and then reused would give a
        // spread of 0, so a spread above 0.05 shows that the draws differ from call to call.
        EXPECT_GT(highest - lowest, 0.05) << type << ": drawn anew every time";
    }
}

TEST_F(WaveSpawnersTest, HurdleRaceAtItsFloorWaitsOneOrAShorterSpellWithTheirChances) {
    // Starting at waitingTime 1 puts the spawner at its floor at once, with no shortening waits
    // mixed into the counts.
    LoadSpawner("HurdleRace_EnemySpawner", R"("waitingTime": 1)");
    game::WaveSpawner& spawner = Spawner();
    std::map<int, int> seen; // wait in milliseconds -> times
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        // Whole milliseconds make dependable map keys where raw floating-point values would not: a
        // wait of 0.7692 s is counted under 769.
        ++seen[static_cast<int>(std::lround(spawner.NextWait() * 1000))];
    }
    // The number of kinds has to be checked before the lines below, because reading a missing key
    // with [] inserts it with a count of zero and would change the size.
    ASSERT_EQ(seen.size(), 3u);
    // A share of 0.6 means about 2400 of the 4000 draws. The margin of 0.03 is 120 draws, nearly
    // four standard deviations.
    EXPECT_NEAR(seen[1000] / double(draws), 0.6, 0.03);
    EXPECT_NEAR(seen[769] / double(draws), 0.2, 0.03);
    EXPECT_NEAR(seen[556] / double(draws), 0.2, 0.03);
    // The shorter spells are only returned, never written back. If they were stored, later draws
    // would start from a lower interval and the three shares would drift.
    EXPECT_FLOAT_EQ(spawner.waitingTime, 1.0f);
}

TEST_F(WaveSpawnersTest, JumpRaceNarrowsEveryPlatformByItsCount) {
    // Platforms 1 and 2 keep their full width and the factor falls from the third on. The pair 100
    // and 101 pins the edge where it drops from 0.2273 to 0.1.
    const std::map<int, float> factors = {{1, 1.0f},     {2, 1.0f},   {3, 0.8312f},   {4, 0.7364f},
                                          {10, 0.5025f}, {50, 0.28f}, {100, 0.2273f}, {101, 0.1f}};
    for (const auto& [count, factor] : factors) {
        EXPECT_NEAR(game::JumpRace_Spawner::WidthFactor(count), factor, 1e-3) << count;
    }
}

TEST_F(WaveSpawnersTest, SpawnFirstMembersCloneAtOnceAndWaitFirstMembersOneWaitLater) {
    // The Bird template has speed 0, so a speed between 2 and 4 found on a clone can only have
    // been set by the spawner.
    LoadSpawner("BirdHunt_Spawner", R"("brickTemplate": "Bird", "minSpawnPosition": "Min", "maxSpawnPosition": "Max")",
                std::string(kTemplates) + R"(,{"name": "Bird", "transform": {"position": [800, 0, 0]},
                    "components": [{"type": "MoveToFurthestWaypoint", "speed": 0}]})");
    EXPECT_FALSE(Spawner().gameIsRunning);
    // The first clone is made inside StartGame, before any step, which is why the count is checked
    // straight away.
    Spawner().StartGame();
    EXPECT_EQ(Clones("Bird"), 1);
    // The default interval of 2.0 is shortened to 1.9 before the first wait. At 1.85 s the second
    // bird is still due, and at 1.95 s it has come.
    host->StepSeconds(1.85);
    EXPECT_EQ(Clones("Bird"), 1);
    host->StepSeconds(0.1);
    EXPECT_EQ(Clones("Bird"), 2);
    for (const engine::Object* object : World().AllObjects()) {
        // Clones appear between Min and Max, with x from -4 to 4, while the template stays at 800,
        // so the test on x leaves the template out.
        if (object->name == "Bird" && object->GetTransform().Position().x < 100) {
            const float speed = object->GetComponent<game::MoveToFurthestWaypoint>()->speed;
            EXPECT_GE(speed, 2.0f);
            EXPECT_LE(speed, 4.0f);
        }
    }

    // This member waits before its first clone: nothing exists at 0.95 s of its 1.0 s wait, and
    // one line exists at 1.05 s.
    LoadSpawner("FallingSquares_Spawner", R"("lineTemplate": "Plain", "spawnPosition": "Point")", kTemplates);
    Spawner().StartGame();
    EXPECT_EQ(Clones("Plain"), 0);
    host->StepSeconds(0.95);
    EXPECT_EQ(Clones("Plain"), 0);
    host->StepSeconds(0.1);
    EXPECT_EQ(Clones("Plain"), 1);
    // The log belongs to the fixture and is not cleared by a load, so this covers both spawners of
    // the test.
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(WaveSpawnersTest, AFrozenTimeScaleHoldsTheFirstWaitUntilTheRampRaisesIt) {
    LoadSpawner("FallingSquares_Spawner", R"("lineTemplate": "Plain", "spawnPosition": "Point")", kTemplates, 2, 0);
    // These three seconds come before StartGame and must count towards neither the ramp nor the
    // wait. Had the ramp begun at load, the first clone would already exist at the next check.
    host->StepSeconds(3);
    Spawner().StartGame();
    // The ramp takes 1.5 s of real time from 0 to 1, so one scaled second has passed after about 1.75 s.
    host->StepSeconds(1.6);
    // A linear ramp yields 0.75 scaled seconds in its 1.5 s, and 0.1 s at full speed makes 0.85,
    // still short of the 1.0 s wait. The next 0.3 s bring it to 1.15.
    EXPECT_EQ(Clones("Plain"), 0);
    host->StepSeconds(0.3);
    EXPECT_EQ(Clones("Plain"), 1);
}

TEST_F(WaveSpawnersTest, StopGameDuringAWaitClonesNothingMoreAndTheRoutineEnds) {
    LoadSpawner("Armageddon_MeteorSpawner", R"("meteorTemplates": ["Rock"], "spawnPosition": ["Point"])", kTemplates);
    Spawner().StartGame();
    host->StepSeconds(1);
    Spawner().StopGame();
    // The first wait is 3.9 s and one second of it has passed at the stop. Ten more seconds make
    // sure the routine wakes while the flag is down, which is what ends it.
    host->StepSeconds(10);
    EXPECT_EQ(Clones("Rock"), 1);
    // The routine has ended: a flag set again by hand spawns nothing.
    Spawner().gameIsRunning = true;
    // Five seconds exceed the 3.8 s that the next wait would take, so a routine still alive would
    // have cloned by now.
    host->StepSeconds(5);
    EXPECT_EQ(Clones("Rock"), 1);
}

TEST_F(WaveSpawnersTest, StartingTwiceRunsTwoRoutinesThatBothSpawn) {
    LoadSpawner("Armageddon_MeteorSpawner",
                R"("meteorTemplates": ["Rock"], "spawnPosition": ["Point"], "waitingTime": 1.1)", kTemplates);
    Spawner().StartGame();
    Spawner().StartGame();
    // Each StartGame clones at once and begins its own routine; the second call does not replace
    // the first.
    EXPECT_EQ(Clones("Rock"), 2);
    // Both routines shorten the one interval: the first waits 1.0 s, the second 0.9 s.
    host->StepSeconds(0.95);
    // The second routine wakes first, at 0.9 s, clones and lowers the shared interval to 0.8. The
    // first wakes at 1.0 s and lowers it to 0.7.
    EXPECT_EQ(Clones("Rock"), 3);
    host->StepSeconds(0.1);
    EXPECT_EQ(Clones("Rock"), 4);
    // A restart within one wait of a stop: the old routines wake to a running flag and go on spawning too.
    Spawner().StopGame();
    Spawner().StartGame();
    EXPECT_EQ(Clones("Rock"), 5);
    // The restart shortens the shared interval once more, from 0.7 to 0.6.
    EXPECT_NEAR(Spawner().waitingTime, 0.6f, 1e-5);
    host->StepSeconds(0.95);
    // The new routine is due 0.6 s after the restart, at 1.65 s of the match, and both old ones at
    // 1.7 s (0.9 + 0.8 and 1.0 + 0.7). All three fall within the 0.95 s stepped here, so 5 clones
    // become at least 8.
    EXPECT_GE(Clones("Rock"), 8) << "three routines spawn";
}

TEST_F(WaveSpawnersTest, TapTargetsAreOffUntilTheMatchAndOffAgainAfterIt) {
    // Both kinds of target are present in both scenes, so each case can also show that a spawner
    // leaves the other kind alone.
    const std::string targets = R"({"name": "Square", "components": [{"type": "FallingSquares_Square"}]},
        {"name": "Circle", "components": [{"type": "SpriteRenderer"}, {"type": "TapToKillAndScore"}]})";
    struct Case {
        const char* type;
        const char* onTarget;
        const char* offTarget;
    };
    const Case cases[] = {{"FallingSquares_Spawner", "Square", "Circle"},
                          {"ShrinkingCircle_Spawner", "Circle", "Square"}};
    for (const Case& c : cases) {
        // No template is named, since the test looks only at the targets' enabled state and at
        // neither clones nor logged errors.
        LoadSpawner(c.type, "", targets);
        // Reads whichever of the two tap components the object carries, trying the square first.
        auto enabled = [&](const char* name) {
            engine::Object& target = Find(name);
            if (auto* square = target.GetComponent<game::FallingSquares_Square>()) {
                return square->Enabled();
            }
            return target.GetComponent<game::TapToKillAndScore>()->Enabled();
        };
        EXPECT_FALSE(enabled(c.onTarget)) << c.type;
        Spawner().StartGame();
        EXPECT_TRUE(enabled(c.onTarget)) << c.type;
        Spawner().StopGame();
        EXPECT_FALSE(enabled(c.onTarget)) << c.type;
        EXPECT_TRUE(enabled(c.offTarget)) << c.type << ": another kind stays";
    }
}

TEST_F(WaveSpawnersTest, SceneDataFaultsEndTheStepThatMeetsThem) {
    // No TimeManager: the start is abandoned before the flag is set.
    fakes.settings.SetInt("PlayerCount", 2);
    // The host is built by hand because the fixture's Load puts a TimeManager into every scene.
    // The single step below matches what Load does before handing over.
    host = std::make_unique<engine::HeadlessHost>(registry);
    ASSERT_TRUE(host->LoadSceneJson(std::string(R"({"objects": [)") + kTemplates +
                                    R"(,{"name": "Spawner", "components": [{"type": "Armageddon_MeteorSpawner",
                                        "meteorTemplates": ["Rock"], "spawnPosition": ["Point"]}]}]})"));
    host->Step(1);
    // This fault reaches the caller as an exception. The two later faults happen in the spawning
    // routine and show up as a logged error instead.
    EXPECT_THROW(Spawner().StartGame(), std::exception);
    EXPECT_FALSE(Spawner().gameIsRunning);
    EXPECT_EQ(Clones("Rock"), 0);

    // A clone without the component the member sets up stays, and spawning stops with one error line.
    LoadSpawner("BirdHunt_Spawner",
                R"("brickTemplate": "Plain", "minSpawnPosition": "Min", "maxSpawnPosition": "Max",
                   "waitingTime": 0.5)",
                kTemplates);
    // Clearing after the load means the count below covers only what the match itself logs.
    log.Clear();
    Spawner().StartGame();
    // From 0.5 the first wait would be 0.4 s, so three seconds leave room for several more clones.
    // The count staying at 1 shows that the routine ended with its first fault.
    host->StepSeconds(3);
    EXPECT_EQ(Clones("Plain"), 1);
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Errors();

    // An empty template list ends the first step the same way.
    LoadSpawner("JumpRace_Spawner", R"("spawnPosition": ["Point"])", kTemplates);
    log.Clear();
    Spawner().StartGame();
    // No time has been stepped since StartGame, so the error comes from the routine's first step,
    // which runs within that call.
    EXPECT_EQ(log.ErrorCount(), 1u) << log.Errors();
}

// Tests of the meteor spawner with a short interval, so that many meteors fall in little simulated
// time. Rock is the ordinary template and Gem the special one, which lets the object name tell
// which list a meteor came from.
class ArmageddonTest : public WaveSpawnersTest {
protected:
    void LoadQuickRain() {
        LoadSpawner("Armageddon_MeteorSpawner",
                    R"("meteorTemplates": ["Rock"], "specialMeteorTemplates": ["Gem"], "spawnPosition": ["Point"],
                       "waitingTime": 0.05, "waitingTimeReductionSpeed": 0)",
                    kTemplates);
    }
    game::Armageddon_MeteorSpawner& Meteors() { return Get<game::Armageddon_MeteorSpawner>("Spawner"); }
};

TEST_F(ArmageddonTest, SpecialMeteorsNeverComeBeforeTheFourth) {
    LoadQuickRain();
    int specials = 0;
    // ChooseMeteor only picks a template. If it also advanced the spawn count, most of these 20000
    // draws would lie beyond the first meteors and specials would appear.
    for (int i = 0; i < 20000; ++i) {
        specials += Meteors().ChooseMeteor().Get()->name == "Gem" ? 1 : 0;
    }
    EXPECT_EQ(specials, 0);
    Meteors().StartGame();
    // The count rises only through real spawning, so the match has to run until four meteors are
    // out before the same draws are repeated.
    host->StepUntil([&] { return Meteors().MeteorsSpawnedCount() == 4; }, 600);
    Meteors().StopGame();
    for (int i = 0; i < 20000; ++i) {
        specials += Meteors().ChooseMeteor().Get()->name == "Gem" ? 1 : 0;
    }
    // The total still starts from 0, as checked above, so it counts the second round alone. The
    // standard deviation is about 11, which puts both bounds more than five deviations from 120.
    EXPECT_GT(specials, 60); // 0.6 % of 20000 is 120
    EXPECT_LT(specials, 200);
}

TEST_F(ArmageddonTest, PushesComeFromTheirRangesAndDoubleDownwardsAfterFiftyMeteors) {
    LoadQuickRain();
    Meteors().StartGame();
    // An assertion, because everything below reads the pushes of 120 meteors and would mean little
    // with fewer.
    ASSERT_TRUE(host->StepUntil([&] { return Meteors().MeteorsSpawnedCount() >= 120; }, 1500));
    Meteors().StopGame();
    int number = 0;
    std::map<int, int> lateYs;
    // The meteors are numbered in the order of AllObjects, so the split at 51 below relies on
    // clones being listed in spawn order.
    for (const engine::Object* object : World().AllObjects()) {
        if (object->name != "Rock" && object->name != "Gem") {
            continue;
        }
        // Templates stand at x 500 and 600. A meteor starts at x 0 and moves at most 2 units a
        // second, so it stays well below 100 during the run.
        if (object->GetTransform().Position().x > 100) {
            continue; // a template
        }
        ++number;
        // The templates have a gravity scale of 0, so the velocity read here is still the push
        // given at the spawn, however long ago that was.
        const engine::Vec2 push = object->GetComponent<engine::Rigidbody2D>()->Velocity();
        EXPECT_GE(push.x, -3.0f);
        EXPECT_LE(push.x, 2.0f);
        EXPECT_FLOAT_EQ(push.x, std::round(push.x));
        // The 51st meteor still gets the single push: doubling starts once more than fifty have
        // gone before. Whole pushes from -5 to -1 then become the even numbers from -10 to -2.
        if (number <= 51) {
            EXPECT_GE(push.y, -5.0f) << number;
            EXPECT_LE(push.y, -1.0f) << number;
        } else {
            ++lateYs[static_cast<int>(std::lround(push.y))];
        }
    }
    EXPECT_EQ(number, 120);
    const std::map<int, int>::size_type expectedKinds = 5;
    // 69 meteors remain after the 51st. With five equally likely values, one of them staying away
    // that long has a chance of about one in a million.
    EXPECT_EQ(lateYs.size(), expectedKinds);
    for (const auto& [y, times] : lateYs) {
        EXPECT_TRUE(y == -10 || y == -8 || y == -6 || y == -4 || y == -2) << y;
    }
}

TEST_F(WaveSpawnersTest, FlappyRaceTiersCountFromAPresetEnemyCount) {
    LoadSpawner("FlappyRace_Spawner",
                R"("easyEnemies": ["Plain"], "mediumEnemies": ["Rock"], "hardEnemies": ["Gem"],
                   "spawnedEnemyCount": 5, "spawnPosition": "Point", "waitingTime": 1.2)",
                kTemplates);
    auto& flappy = Get<game::FlappyRace_Spawner>("Spawner");
    std::vector<std::string> chosen;
    // The tier follows the count field alone, so setting it by hand walks the border: 5 and 6 give
    // the medium list, 7 and 8 the hard one.
    for (int count = 5; count < 9; ++count) {
        flappy.spawnedEnemyCount = count;
        chosen.push_back(flappy.ChooseEnemyByDifficulty().Get()->name);
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"Rock", "Rock", "Gem", "Gem"}));
    // The loop left the field at 8, so it is put back before the real run.
    flappy.spawnedEnemyCount = 5;
    flappy.StartGame();
    // An interval of 1.2 is already the floor, so clones come at 0, 1.2 and 2.4 s. They are chosen
    // at counts 5, 6 and 7, which gives two Rocks and one Gem and leaves the count at 8.
    host->StepSeconds(2.5);
    EXPECT_EQ(Clones("Rock"), 2);
    EXPECT_EQ(Clones("Gem"), 1);
    EXPECT_EQ(Clones("Plain"), 0);
    EXPECT_EQ(flappy.spawnedEnemyCount, 8);
}

TEST_F(WaveSpawnersTest, JumpRaceSetsTravelAndWidthOnEveryPlatform) {
    LoadSpawner("JumpRace_Spawner", R"("platformTemplates": ["Ledge"], "spawnPosition": ["Point"], "waitingTime": 2.5)",
                std::string(kTemplates) + R"(,{"name": "Ledge", "transform": {"position": [900, 0, 0], "scale": 2},
                    "components": [{"type": "MovingPlatform", "speed": 0}]})");
    Spawner().StartGame();
    // The interval of 2.5 drops to its floor of 2.4 at the first wait, so platforms come at 0,
    // 2.4, 4.8 and 7.2 s, the fourth just inside the 7.3 s.
    host->StepSeconds(7.3);
    std::vector<float> widths;
    for (const engine::Object* object : World().AllObjects()) {
        if (object->name == "Ledge" && object->GetTransform().Position().x < 100) {
            widths.push_back(object->GetTransform().LocalScale().x);
            const float travel = object->GetComponent<game::MovingPlatform>()->distance;
            EXPECT_GE(travel, 2.0f);
            EXPECT_LE(travel, 7.0f);
            EXPECT_FLOAT_EQ(travel, std::round(travel));
        }
    }
    // Guards the indexing below, which also needs the widths in spawn order.
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_NEAR(widths[0], 2.0f, 1e-4);
    EXPECT_NEAR(widths[1], 2.0f, 1e-4);
    // Each factor applies to the template's width of 2, not to the previous platform's: the third
    // is 2 x 0.8312 = 1.6624 wide.
    EXPECT_NEAR(widths[2], 2.0f * 0.8312f, 1e-3);
    EXPECT_NEAR(widths[3], 2.0f * 0.7364f, 1e-3);
}

TEST_F(WaveSpawnersTest, SpinningCircleFillsEveryMarkerThenOnlyRefillsFreedOnes) {
    const std::string markers = std::string(kTemplates) + R"(,
        {"name": "Ring", "transform": {"position": [900, 0, 0]},
         "components": [{"type": "SpriteRenderer"}, {"type": "TapToKillAndScore"}]},
        {"name": "M1", "transform": {"position": [1, 0, 0]}, "components": [{"type": "SpawnPosition"}]},
        {"name": "M2", "transform": {"position": [2, 0, 0]}, "components": [{"type": "SpawnPosition"}]},
        {"name": "M3", "transform": {"position": [3, 0, 0]}, "components": [{"type": "SpawnPosition"}]})";
    LoadSpawner("SpinningCircleSpawner", R"("circleTemplate": "Ring")", markers, 6);
    auto& spinner = Get<game::SpinningCircleSpawner>("Spawner");
    // 0.5 - 5/17 is about 0.206 s, where 5 is the player count minus one.
    EXPECT_NEAR(spinner.waitingTime, 0.5f - 5.0f / 17.0f, 1e-5) << "six players shorten the interval";
    ASSERT_EQ(spinner.SpawnPositions().size(), 3u);
    spinner.StartGame();
    EXPECT_EQ(Clones("Ring"), 3);
    for (const char* marker : {"M1", "M2", "M3"}) {
        auto& position = Get<game::SpawnPosition>(marker);
        ASSERT_TRUE(position.HasSpawnedObject()) << marker;
        // A ring is attached to its marker's transform as well as remembered by the marker.
        EXPECT_EQ(position.mySpawnedObject.Get()->GetTransform().Parent(), &Find(marker).GetTransform());
    }
    host->StepSeconds(2);
    EXPECT_EQ(Clones("Ring"), 3) << "every marker full: nothing more";
    EXPECT_EQ(spinner.FindFreeSpawnPoint(), nullptr);
    // A full set of markers does not end the match. The routine goes on waiting and looking, which
    // the refill below depends on.
    EXPECT_TRUE(spinner.gameIsRunning);

    World().Destroy(*Get<game::SpawnPosition>("M2").mySpawnedObject.Get());
    host->Step(1);
    // M2 is the only marker whose ring was destroyed, so the search has just one possible answer.
    EXPECT_EQ(spinner.FindFreeSpawnPoint(), &Get<game::SpawnPosition>("M2"));
    // Half a second is longer than one wait of this spawner, about 0.2 s plus an extra of up to
    // 0.1 s, so the freed marker is filled again.
    host->StepSeconds(0.5);
    EXPECT_EQ(Clones("Ring"), 3);
    EXPECT_TRUE(Get<game::SpawnPosition>("M2").HasSpawnedObject());
}

TEST_F(WaveSpawnersTest, ACircleFindsAClearPointOrTakesTheTwentiethCandidate) {
    const std::string rectangle = std::string(kTemplates) +
                                  R"(,{"name": "Ring", "transform": {"position": [900, 0, 0]}},
        {"name": "Wall", "transform": {"position": [0, 0, 0]}, "components": [{"type": "BoxCollider2D",
         "size": [%W%, 40]}]})";
    auto withWall = [&](const char* width) {
        // Works on a copy, so the placeholder is still there for the next width. The 3 is the
        // length of the placeholder.
        std::string text = rectangle;
        text.replace(text.find("%W%"), 3, width);
        return text;
    };
    // A wall over the whole rectangle: every candidate overlaps, the 20th is taken.
    LoadSpawner("ShrinkingCircle_Spawner",
                R"("circleTemplate": "Ring", "minSpawnPosition": "Min", "maxSpawnPosition": "Max")", withWall("40"));
    auto& shrinking = Get<game::ShrinkingCircle_Spawner>("Spawner");
    engine::Random::Seed(99);
    engine::Vec3 twentieth{0, 0, 0};
    // Replays the search by hand: one x and then one y per candidate, within the corners Min and
    // Max. The order of the draws matters, since swapping them would use up the same sequence
    // differently.
    for (int i = 0; i < 20; ++i) {
        const float x = engine::Random::Range(-4.0f, 4.0f);
        const float y = engine::Random::Range(2.0f, 6.0f);
        twentieth = {x, y, 0};
    }
    // Seeding again rewinds the generator, so the search meets exactly the twenty candidates just
    // computed. Any further draw inside the search would break the exact comparison.
    engine::Random::Seed(99);
    EXPECT_EQ(shrinking.FindGoodSpawnPoint(), twentieth);

    // A wall over the middle only: the point found keeps a radius of 1 clear of it.
    LoadSpawner("ShrinkingCircle_Spawner",
                R"("circleTemplate": "Ring", "minSpawnPosition": "Min", "maxSpawnPosition": "Max")", withWall("4"));
    auto& clear = Get<game::ShrinkingCircle_Spawner>("Spawner");
    for (int i = 0; i < 50; ++i) {
        // A wall 4 wide covers x from -2 to 2, and a circle of radius 1 needs its centre one unit
        // further out, hence 3.
        EXPECT_GE(std::abs(clear.FindGoodSpawnPoint().x), 3.0f);
    }
}

TEST_F(WaveSpawnersTest, MovingCirclePicksItsFourRectanglesWithTheirChances) {
    const std::string rectangles = std::string(kTemplates) + R"(,
        {"name": "TopA", "transform": {"position": [0, 10, 0]}}, {"name": "TopB", "transform": {"position": [1, 10, 0]}},
        {"name": "LeftA", "transform": {"position": [-10, 0, 0]}},
        {"name": "LeftB", "transform": {"position": [-10, 1, 0]}},
        {"name": "RightA", "transform": {"position": [10, 0, 0]}},
        {"name": "RightB", "transform": {"position": [10, 1, 0]}},
        {"name": "BottomA", "transform": {"position": [0, -10, 0]}},
        {"name": "BottomB", "transform": {"position": [1, -10, 0]}})";
    // Each pair of corners spans a line ten units out on its own side, so the point alone tells
    // which pair was picked.
    LoadSpawner("MovingCircle_Spawner", R"("minSpawnPositionTop": "TopA", "maxSpawnPositionTop": "TopB",
        "minSpawnPositionLeft": "LeftA", "maxSpawnPositionLeft": "LeftB", "minSpawnPositionRight": "RightA",
        "maxSpawnPositionRight": "RightB", "minSpawnPositionBottom": "BottomA", "maxSpawnPositionBottom": "BottomB")",
                rectangles);
    auto& moving = Get<game::MovingCircle_Spawner>("Spawner");
    std::map<std::string, int> seen;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        const engine::Vec3 p = moving.FindGoodSpawnPoint();
        // The y tests come first because top and bottom points have x between 0 and 1 and would
        // otherwise pass for right ones. Left and right points keep y between 0 and 1, so the sign
        // of x settles them.
        seen[p.y > 5 ? "top" : p.y < -5 ? "bottom" : p.x < 0 ? "left" : "right"]++;
    }
    EXPECT_NEAR(seen["top"] / double(draws), 0.24, 0.03);
    EXPECT_NEAR(seen["left"] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(seen["right"] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(seen["bottom"] / double(draws), 0.26, 0.03);
}

} // namespace
