/*
 * Checks what contacts do to players, targets, pick-ups and bodies. Except in the health test,
 * which calls TakeDamage, a test builds two parties in a loaded match and passes the collider of
 * one straight to the trigger handler of the other, so no physics step has to bring them together.
 * The handlers write to the ledger and mark objects as destroyed, and the tests read both back. A
 * scene has to be loaded before objects are created, because objects, ledger and judge are reached
 * through the loaded world.
 */
#include "core/death_line.h"
#include "core/enemy.h"
#include "core/health_kill_to_score.h"
#include "core/player_health.h"
#include "core/player_health_ui_indicator.h"
#include "core/player_score_damage_trigger.h"
#include "core/player_score_trigger.h"
#include "core/trigger_to_score.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collider3d.h"
#include "engine/physics/register_physics.h"
#include "match_fixture.h"

#include <string>

namespace {

using coretest::MatchFixture;

// Judge target 99 keeps every match running, so only the contacts change the ledger.
constexpr const char* kLongMatch = R"("scoreToReach": 99)";

class ScoringContactsTest : public MatchFixture {
protected:
    // Runs before the body of every test, so the collider types are registered by the time a scene
    // is loaded or a collider is added.
    ScoringContactsTest() { engine::RegisterPhysics(registry); }

    // Builds the shot in the current world, so it must be called after Load. The shooter's id
    // travels in the damage trigger, and the circle collider is what a target's handler receives.
    engine::Object& Projectile(int shooter, float damage = 1.0f) {
        engine::Object& shot = World().CreateObject("Shot");
        shot.tag = "Player";
        auto* trigger = shot.AddComponent<game::PlayerScoreDamageTrigger>();
        trigger->myPlayerID = shooter;
        trigger->damage = damage;
        shot.AddComponent<engine::CircleCollider2D>();
        return shot;
    }
};

TEST_F(ScoringContactsTest, TargetsScoreByTheirFlagsAndDropProjectiles) {
    using Target = game::HealthKillToScore;
    struct Case {
        const char* name;
        void (*configure)(Target&);
        int shooter;
        bool destroyed;
        int scores[3];
        // Kept apart from destroyed because a projectile can vanish on a target that it doesn't
        // harm, as the immune row shows.
        bool projectileGone;
    };
    // In the row that scores both ways, player 2 hits the target of player 0: the owner gets
    // scoreValue 3 and the shooter scoreValueToOtherPlayer 2, hence {3, 0, 2}. Without the two
    // scoring flags, the same hit by another player destroys the target and leaves all scores at
    // 0.
    const Case cases[] = {
        {"own projectile", [](Target&) {}, 0, true, {1, 0, 0}, true},
        {"immune to others", [](Target&) {}, 2, false, {0, 0, 0}, true},
        {"others score both ways",
         [](Target& t) {
             t.immuneToOtherPlayers = false;
             t.everyoneCanScore = true;
             t.otherPlayersCanIncreaseMyIDScore = true;
             t.scoreValue = 3;
             t.scoreValueToOtherPlayer = 2;
         },
         2,
         true,
         {3, 0, 2},
         true},
        {"others destroy without score", [](Target& t) { t.immuneToOtherPlayers = false; }, 1, true, {0, 0, 0}, true},
        {"keeps others' projectiles", [](Target& t) { t.destroyAllProjectiles = false; }, 2, false, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The expected scores are totals, not differences, so each row needs a new match. The
        // point won in the first row would otherwise show up in the second.
        host.reset();
        Load(MatchScene(kLongMatch), 3);
        engine::Object& target = World().CreateObject("Target");
        auto* health = target.AddComponent<Target>();
        c.configure(*health);
        // Set after configure, so every row tests a target owned by player 0, whatever the row
        // changes.
        health->playerID = 0;
        engine::Object& shot = Projectile(c.shooter);
        health->OnTriggerEnter2D(*shot.GetComponent<engine::Collider2D>());
        EXPECT_EQ(target.IsDestroyed(), c.destroyed) << c.name;
        EXPECT_EQ(shot.IsDestroyed(), c.projectileGone) << c.name;
        // Reads all three players, so a point credited to the wrong one fails as well as a missing
        // point.
        for (int id = 0; id < 3; ++id) {
            EXPECT_EQ(Ledger().playerScores[static_cast<size_t>(id)], c.scores[id]) << c.name << ", player " << id;
        }
        // A second hit in the same step finds the target gone and scores nothing more.
        if (c.destroyed) {
            health->ApplyDamage(1.0f, 0);
            EXPECT_EQ(Ledger().playerScores[0], c.scores[0]) << c.name;
        }
    }
}

TEST_F(ScoringContactsTest, HealthTakesHitsLosesALifeAtZeroAndDrivesTheBar) {
    Load(MatchScene(kLongMatch) + R"(,{"name": "Plane", "components": [{"type": "PlayerID", "myID": 1}], "children": [
           {"name": "Hull", "components": [{"type": "PlayerHealth", "maxHealth": 5, "health": 3}], "children": [
             {"name": "Bar", "components": [{"type": "Image"}, {"type": "PlayerHealthUIIndicator"}]}]}]})",
         3);
    // With two lives, losing one leaves 1, which tells a single loss apart from a repeated one.
    Ledger().playerLives[1] = 2;
    // Hull has no id of its own: the PlayerID with myID 1 sits on its parent Plane, which is why
    // the ledger is read at index 1 throughout.
    auto* health = World().FindByName("Hull")->GetComponent<game::PlayerHealth>();
    auto* bar = World().FindByName("Bar")->GetComponent<engine::Image>();
    host->StepSeconds(0.6);
    EXPECT_EQ(Ledger().playerHealths[1], 3);
    // TakeDamage returns the health that is left: 3 - 2 = 1. The bar then shows 1 of maxHealth 5,
    // a fill of 0.2. The second hit of 2 stops at 0 instead of going to -1.
    EXPECT_EQ(health->TakeDamage(2), 1);
    EXPECT_NEAR(bar->fillAmount, 0.2f, 1e-6f);
    EXPECT_EQ(Ledger().playerLives[1], 2);
    EXPECT_EQ(health->TakeDamage(2), 0);
    EXPECT_FALSE(health->GetObject().ActiveSelf());
    EXPECT_EQ(Ledger().playerLives[1], 1);
    EXPECT_EQ(Ledger().playerHealths[1], 0);
    // Bar is a child of Hull, which is inactive by now, so the fill must reach 0 even though the
    // hit switches off the whole branch.
    EXPECT_NEAR(bar->fillAmount, 0.0f, 1e-6f);
    EXPECT_TRUE(log.Contains("set player health, id: 1 value: 0"));
}

TEST_F(ScoringContactsTest, ObstaclesTakeALifeOnlyFromPlayersTheyCanName) {
    Load(MatchScene(kLongMatch), 3);
    // Set once for all rows, and each row builds on the lives left by the one before. The last row
    // expects {2, 2, 1} because nothing changes after player 2 lost a life in the second row.
    Ledger().playerLives = {2, 2, 2};
    engine::Object& rock = World().CreateObject("Rock");
    auto* enemy = rock.AddComponent<game::Enemy>();
    rock.AddComponent<engine::BoxCollider2D>();
    struct Case {
        const char* name;
        const char* tag;
        int playerID; // -1: no PlayerID
        int lives[3];
        bool removed;
    };
    const Case cases[] = {
        {"anonymous player object", "Player", -1, {2, 2, 2}, true},
        {"player 2's piece", "Player", 2, {2, 2, 1}, true},
        {"not a player", "Untagged", 0, {2, 2, 1}, false},
    };
    for (const Case& c : cases) {
        engine::Object& piece = World().CreateObject("Piece");
        piece.tag = c.tag;
        // Row one leaves out the component: the piece is still removed for its tag, but there is
        // no id whose life could be taken.
        if (c.playerID >= 0) {
            piece.AddComponent<game::PlayerID>()->myID = c.playerID;
        }
        auto* collider = piece.AddComponent<engine::CircleCollider2D>();
        enemy->OnTriggerEnter2D(*collider);
        EXPECT_EQ(piece.IsDestroyed(), c.removed) << c.name;
        for (int id = 0; id < 3; ++id) {
            EXPECT_EQ(Ledger().playerLives[static_cast<size_t>(id)], c.lives[id]) << c.name << ", " << id;
        }
        host->Step(1);
    }
    // A player piece without a PlayerID counts as normal input, so it must not be logged as an
    // error.
    EXPECT_EQ(log.ErrorCount(), 0u) << log.Errors();
}

TEST_F(ScoringContactsTest, PickUpsScoreForTheirTakerOnlyWhenTaggedAndVanishAsAsked) {
    struct Case {
        const char* name;
        const char* tag;
        // destroyPickUp is copied only to a pick-up that has points. In the last row it therefore
        // reaches no component, while destroyTaker is set on the taker and still must not remove
        // it.
        bool hasPoints, destroyPickUp, destroyTaker;
        int score;
        bool pickUpGone, takerGone;
        size_t errors;
    };
    const Case cases[] = {
        {"a pick-up that stays", "ScoreTrigger", true, false, false, 2, false, false, 0},
        {"a pick-up that vanishes", "ScoreTrigger", true, true, false, 2, true, false, 0},
        {"a taker that vanishes", "ScoreTrigger", true, false, true, 2, false, true, 0},
        {"not a pick-up", "Untagged", true, true, true, 0, false, false, 0},
        {"tagged without points", "ScoreTrigger", false, true, true, 0, false, false, 1},
    };
    for (const Case& c : cases) {
        host.reset();
        // The error count is compared for each row, so messages from earlier rows have to go
        // first.
        log.Clear();
        Load(MatchScene(kLongMatch), 3);
        engine::Object& taker = World().CreateObject("Taker");
        auto* trigger = taker.AddComponent<game::PlayerScoreTrigger>();
        trigger->myID = 1;
        trigger->destroyThisOnTrigger = c.destroyTaker;
        engine::Object& pickUp = World().CreateObject("Coin");
        pickUp.tag = c.tag;
        if (c.hasPoints) {
            auto* points = pickUp.AddComponent<game::TriggerToScore>();
            points->scoreValue = 2;
            points->destroyOnTrigger = c.destroyPickUp;
        }
        trigger->OnTriggerEnter2D(*pickUp.AddComponent<engine::CircleCollider2D>());
        EXPECT_EQ(Ledger().playerScores[1], c.score) << c.name;
        // The taker has id 1, so a point that landed on the default index 0 would be noticed here.
        EXPECT_EQ(Ledger().playerScores[0], 0) << c.name;
        EXPECT_EQ(pickUp.IsDestroyed(), c.pickUpGone) << c.name;
        EXPECT_EQ(taker.IsDestroyed(), c.takerGone) << c.name;
        EXPECT_EQ(log.ErrorCount(), c.errors) << c.name << log.Errors();
    }
}

TEST_F(ScoringContactsTest, DeathLineRemovesAny2DOr3DBodyAndTakesNoLife) {
    // Under this condition lives decide the match. With one life each, a life taken by the line
    // would bring player 2 to 0.
    Load(MatchScene(R"("myWinCondition": "LastManStanding")"), 3);
    Ledger().playerLives = {1, 1, 1};
    auto* line = World().CreateObject("Line").AddComponent<game::DeathLine>();
    engine::Object& player = World().CreateObject("Player2");
    player.tag = "Player";
    player.AddComponent<game::PlayerID>()->myID = 2;
    line->OnTriggerEnter2D(*player.AddComponent<engine::CircleCollider2D>());
    // The crate has neither a player tag nor a PlayerID, and its 3D collider goes through
    // OnTriggerEnter, so removal depends on neither identity nor dimension.
    engine::Object& crate = World().CreateObject("Crate");
    line->OnTriggerEnter(*crate.AddComponent<engine::BoxCollider>());
    EXPECT_TRUE(player.IsDestroyed());
    EXPECT_TRUE(crate.IsDestroyed());
    // Two steps give any delayed effect of the removal time to show before lives and judge are
    // read.
    host->Step(2);
    EXPECT_EQ(Ledger().playerLives, (std::vector<int>{1, 1, 1})) << "a removed player keeps his lives";
    EXPECT_FALSE(Judge().GameEnded()) << "the line does not ask the judge";
}

} // namespace
