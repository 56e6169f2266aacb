/*
 * Checks how cannons fire, aim, lose lives and pick targets, using small scenes written as JSON
 * text and run in a headless world. Helper functions build the text of a cannon, a ball, a turret
 * or a column of targets; a test joins these, passes them to Load, then fires by hand or steps
 * frames and looks at the objects that result. Shots and aiming show at once, while motion, hits
 * and removal need steps.
 */
#include "core/health_kill_to_score.h"
#include "core/player_id.h"
#include "core/player_score_damage_trigger.h"
#include "core/score_manager.h"
#include "core/sprite_apply_player_color.h"
#include "engine/host/headless_host.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "games/cannon_duels/cannon_shooting_script.h"
#include "games/cannon_duels/shoot_out_cannon.h"
#include "games/cannon_duels/shoot_out_cannon_shooting.h"
#include "platform/services.h"
#include "registration/game_registration.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Object;

class CannonDuelsTest : public ::testing::Test {
protected:
    // Takes the inside of a JSON array: objects separated by commas, without the brackets. The
    // player count goes into the faked settings before the host exists, so that the scene can
    // start with it. A test may call this several times, so the component types are registered
    // only the first time. It returns void because ASSERT_TRUE needs that.
    void Load(int players, const std::string& objects) {
        fakes.settings.SetInt("PlayerCount", players);
        if (!registered) {
            game::RegisterAllComponents(registry);
            registered = true;
        }
        host = std::make_unique<engine::HeadlessHost>(registry);
        ASSERT_TRUE(host->LoadSceneJson("{\"objects\": [" + objects + "]}")) << log.Errors();
        host->Step(1);
    }
    engine::World& World() { return host->GetWorld(); }
    // The object must exist. Where it may be gone, as with the balls that hit, the tests call
    // FindByName and compare with null.
    Object& Find(const std::string& name) { return *World().FindByName(name); }
    // Counts shots by a component that none of the scene texts here lists.
    size_t Projectiles() { return World().FindAll<game::PlayerScoreDamageTrigger>().size(); }

    // Members are destroyed in reverse order, so the host goes first, while the registry it was
    // built from, the log and the faked services still exist.
    platform::ScopedFakeServices fakes;
    engine::Registry registry;
    engine::LogCapture log;
    std::unique_ptr<engine::HeadlessHost> host;
    bool registered = false;
};

// A gun at the origin whose muzzle is 2 units along x; its owner is player 3.
const char* kGun = R"({"name": "Gun", "components": [
    {"type": "PlayerID", "myID": 3},
    {"type": "PlayerControlHandler", "myPlayerID": 3, "setIDToOtherComponents": false},
    {"type": "CannonShootingScript", "gunEnd": "Gun/Muzzle", "firePower": 5, "onlyOneProjectileAllowed": true,
     "projectileTemplate": "prefabs/cannon_duels/cannon_shell.json"}],
    "children": [{"name": "Muzzle", "transform": {"position": [2, 0, 0]}}]})";

TEST_F(CannonDuelsTest, OnlyOneProjectileAtATimeFiredAlongTheBarrelInTheOwnersColour) {
    Load(4, kGun);
    auto* gun = Find("Gun").GetComponent<game::CannonShootingScript>();
    gun->TryToShoot();
    // Read without a step in between: the projectile exists as soon as TryToShoot returns.
    Object* first = gun->CurrentProjectile();
    ASSERT_NE(first, nullptr);
    gun->TryToShoot();
    gun->TryToShoot();
    EXPECT_EQ(Projectiles(), 1u) << "taps while the last projectile lives do nothing";
    EXPECT_EQ(first->GetComponent<game::PlayerID>()->myID, 3);
    EXPECT_EQ(first->GetComponent<game::PlayerScoreDamageTrigger>()->myPlayerID, 3);
    EXPECT_EQ(first->GetComponent<game::SpriteApplyPlayerColor>()->myPlayerID, 3);
    host->Step(1);
    const engine::Vec2 velocity = first->GetComponent<engine::Rigidbody2D>()->Velocity();
    EXPECT_NEAR(velocity.x, 2.0f * 5.0f, 1e-3f) << "impulse = (muzzle - pivot) x firePower on a body of mass 1";
    EXPECT_NEAR(velocity.y, 0.0f, 1e-3f);

    // The step completes the removal, so the pointer first must not be used after it. The gun has
    // to notice by itself that its projectile is gone, or it would stay blocked for good.
    World().Destroy(*first);
    host->Step(1);
    EXPECT_EQ(gun->CurrentProjectile(), nullptr);
    gun->TryToShoot();
    EXPECT_NE(gun->CurrentProjectile(), nullptr) << "the first tap after the projectile was removed fires";
    EXPECT_EQ(Projectiles(), 1u);
}

// The text in extra is pasted inside the ShootOut_Cannon component, right after its type, so it
// must be empty or begin with a comma. The id equals the name, which lets otherCannons refer to a
// cannon as "#A", and the muzzle path is built from the name too, so names must be unique in a
// scene.
std::string ShootOutCannon(const std::string& name, int id, float x, float y, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "transform": {"position": [)" + std::to_string(x) +
           ", " + std::to_string(y) + R"(, 0]}, "components": [
        {"type": "PlayerID", "myID": )" +
           std::to_string(id) + R"(},
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.8},
        {"type": "ShootOut_Cannon")" +
           extra + R"(},
        {"type": "ShootOut_CannonShooting", "gunEnd": ")" +
           name + R"(/Muzzle", "firePower": 0.7,
         "projectileTemplate": "prefabs/cannon_duels/shoot_out_ball.json"}],
        "children": [{"name": "Muzzle", "transform": {"position": [1.5, 0, 0]}}]})";
}

TEST_F(CannonDuelsTest, ShootOutCannonAimsAtTheNextOpponentBeforeEveryShotAndDropsLeavers) {
    // The opponents stand around Me at A = 0, B = 90 and C = 180 degrees, so the rotation alone
    // tells which one is aimed at.
    Load(4, ShootOutCannon("Me", 0, 0, 0, R"(, "otherCannons": ["#A", "#B", "#C"])") + "," +
                ShootOutCannon("A", 1, 6, 0) + "," + ShootOutCannon("B", 2, 0, 6) + "," +
                ShootOutCannon("C", 3, -6, 0));
    Object& a = Find("A");
    Object& b = Find("B");
    Object& c = Find("C");
    auto* me = Find("Me").GetComponent<game::ShootOut_Cannon>();
    auto* gun = Find("Me").GetComponent<game::ShootOut_CannonShooting>();
    ASSERT_EQ(me->otherCannons.size(), 3u) << "cannons listed in scene data are not appended twice";
    EXPECT_EQ(me->currentTarget.Get(), &b) << "the first aim after start is the list's second entry";
    EXPECT_NEAR(Find("Me").GetTransform().EulerAngles().z, 90.0f, 1e-3f);

    // The aim moves on before each shot and wraps at the end of the list: from B to C, A, B and C
    // again. No steps are needed between the shots.
    for (Object* expected : {&c, &a, &b, &c}) {
        gun->TryToShoot();
        EXPECT_EQ(me->currentTarget.Get(), expected) << "shot at " << expected->name;
    }
    // The aim is on C, so A would be next; being inactive, it is passed over in favour of B.
    a.SetActive(false);
    gun->TryToShoot();
    EXPECT_EQ(me->currentTarget.Get(), &b) << "the opponent who left is skipped, the next one aimed at";
    EXPECT_EQ(me->otherCannons.size(), 2u) << "and dropped for good";
    a.SetActive(true);
    gun->TryToShoot();
    EXPECT_EQ(me->currentTarget.Get(), &c);

    b.SetActive(false);
    c.SetActive(false);
    const engine::Vec3 aim = Find("Me").GetTransform().EulerAngles();
    // Earlier shots are still in the world, so the count is compared with its value before the
    // call and not with 0.
    const size_t before = Projectiles();
    gun->TryToShoot();
    EXPECT_TRUE(me->otherCannons.empty());
    EXPECT_EQ(Projectiles(), before) << "no opponent left: no shot";
    EXPECT_NEAR(Find("Me").GetTransform().EulerAngles().z, aim.z, 1e-3f) << "and the aim stays";
}

// Without gravity the ball stays where it is put until a test moves it. The PlayerID decides whose
// ball it is, and so which cannon it can hurt.
std::string Ball(const std::string& name, int owner, float x) {
    return R"({"name": ")" + name + R"(", "tag": "Ball", "transform": {"position": [)" + std::to_string(x) +
           R"(, 0, 0]}, "components": [{"type": "PlayerID", "myID": )" + std::to_string(owner) + R"(},
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.3}]})";
}

TEST_F(CannonDuelsTest, OwnBallsAreHarmlessAndTheLastLifeSwitchesTheCannonOffAtOnce) {
    // Own starts inside X, while both foreign balls wait at x = 30 and 40, well away from the
    // cannons at 0 and 12. Each one is moved onto X when its hit is wanted, which makes the two
    // lives go one at a time.
    Load(2, R"({"name": "Ledger", "components": [{"type": "ScoreManager"}]},
        {"name": "Judge", "components": [{"type": "WinConditionManager", "myWinCondition": "LastManStanding",
                                         "playerLives": 2}]},)" +
                ShootOutCannon("X", 0, 0, 0) + "," + ShootOutCannon("Y", 1, 12, 0) + "," + Ball("Own", 0, 0) + "," +
                Ball("Foreign1", 1, 30) + "," + Ball("Foreign2", 1, 40));
    game::ScoreManager& ledger = *game::ScoreManager::Instance;
    Object& x = Find("X");
    host->Step(5);
    EXPECT_EQ(ledger.GetPlayerLives(0), 2) << "a cannon's own ball inside it does no harm";
    EXPECT_NE(World().FindByName("Own"), nullptr);

    World().FindByName("Foreign1")->GetComponent<engine::Rigidbody2D>()->SetPosition({0, 0});
    host->Step(3);
    EXPECT_EQ(ledger.GetPlayerLives(0), 1);
    EXPECT_EQ(World().FindByName("Foreign1"), nullptr) << "the ball that hit is removed";
    EXPECT_TRUE(x.ActiveSelf());

    // X fires before the deciding hit, so that a shot of its own is under way when the last life
    // goes. Y is still active and gives it something to aim at.
    x.GetComponent<game::ShootOut_CannonShooting>()->TryToShoot();
    Object* inFlight = x.GetComponent<game::ShootOut_CannonShooting>()->CurrentProjectile();
    ASSERT_NE(inFlight, nullptr);
    World().FindByName("Foreign2")->GetComponent<engine::Rigidbody2D>()->SetPosition({0, 0});
    host->Step(3);
    EXPECT_EQ(ledger.GetPlayerLives(0), 0);
    EXPECT_FALSE(x.ActiveSelf()) << "no life left: switched off at once";
    // The pointers are only compared, which holds no matter what state the ball is in. X itself
    // can still be asked because it is switched off, not destroyed.
    EXPECT_EQ(x.GetComponent<game::ShootOut_CannonShooting>()->CurrentProjectile(), inFlight)
        << "even with its own ball still in flight";
}

// The computer's turret at the origin faces +x; a column of targets of one player crosses its line of fire.
std::string BotTurret(bool lookAlongBarrel) {
    // Builds a turret with two ways of spotting targets, of which exactly one is on: the
    // TurretCannons_Bot component when lookAlongBarrel is true, otherwise the Sight child with its
    // BotGunTrigger. A shot can therefore be put down to the one under test. The sight box is 10
    // long and centred at x = 7, so it covers x from 2 to 12.
    return std::string(R"({"name": "Bot", "components": [
        {"type": "CannonShootingScript", "gunEnd": "Bot/Muzzle", "firePower": 1,
         "projectileTemplate": "prefabs/cannon_duels/cannon_shell.json"},
        {"type": "TurretCannons_Bot", "botCannon": "Bot", "enabled": )") +
           (lookAlongBarrel ? "true" : "false") + R"(}],
        "children": [{"name": "Muzzle", "transform": {"position": [1, 0, 0]}},
                     {"name": "Sight", "active": )" +
           (lookAlongBarrel ? "false" : "true") + R"(, "components": [
                        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                        {"type": "BoxCollider2D", "isTrigger": true, "size": [10, 1], "offset": [7, 0]},
                        {"type": "BotGunTrigger", "botCannon": "Bot"}]}]})";
}

// Each entry begins with a comma, so the result can only follow another object. The targets start
// at x = 5 from y = 2 up to y = 40 and move down, so they cross the line of fire one after another
// and the bot gets many chances.
std::string TargetColumn(int owner) {
    std::string targets;
    for (int i = 0; i < 20; ++i) {
        targets += R"(,{"name": "Target)" + std::to_string(i) + R"(", "transform": {"position": [5, )" +
                   std::to_string(2 + 2 * i) + R"(, 0]}, "components": [
            {"type": "HealthKillToScore", "playerID": )" +
                   std::to_string(owner) + R"(, "destroyAllProjectiles": false},
            {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "isTrigger": true,
             "radius": 0.5}, {"type": "MoveInDirection", "direction": [0, -1, 0], "speed": 4}]})";
    }
    return targets;
}

TEST_F(CannonDuelsTest, BotsFireOnlyAtTargetsOfTheirOwnSlot) {
    struct Case {
        bool lookAlongBarrel;
        int owner;
        bool fires;
    };
    for (const Case c : {Case{true, 2, false}, Case{true, 1, true}, Case{false, 2, false}, Case{false, 1, true}}) {
        // Drops the old world first; otherwise Load would build the new host while the previous
        // one is still alive.
        host.reset();
        Load(2, BotTurret(c.lookAlongBarrel) + TargetColumn(c.owner));
        bool fired = false;
        // A case that should fire stops at the first shot, while one that should not has to stay
        // quiet for all 720 frames.
        for (int frame = 0; frame < 60 * 12 && !fired; ++frame) {
            host->Step(1);
            fired = Projectiles() > 0;
        }
        EXPECT_EQ(fired, c.fires) << (c.lookAlongBarrel ? "TurretCannons_Bot" : "BotGunTrigger") << ", targets of "
                                  << c.owner;
    }
}

} // namespace
