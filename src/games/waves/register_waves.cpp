/*
 * Makes the components of the wave games known to the engine's registry under string names,
 * together with the fields and operations that can be reached by name. RegisterWaves runs four
 * groups: spawners, pieces, the players of three games, and the jumping and circle games. Spawners
 * go through a shared helper that adds the common entries first. Four components also carry an
 * execution order, because their start work must come before or after that of others.
 */
#include "games/waves/register_waves.h"

#include "engine/scene/registry.h"
#include "games/waves/armageddon_bot.h"
#include "games/waves/armageddon_meteor_spawner.h"
#include "games/waves/armageddon_player_movement.h"
#include "games/waves/bird_hunt_bot.h"
#include "games/waves/bird_hunt_cross_hair.h"
#include "games/waves/bird_hunt_spawner.h"
#include "games/waves/cannon_bricks_spawner.h"
#include "games/waves/falling_squares_bot.h"
#include "games/waves/falling_squares_line.h"
#include "games/waves/falling_squares_spawner.h"
#include "games/waves/falling_squares_square.h"
#include "games/waves/flappy_race_bot.h"
#include "games/waves/flappy_race_spawner.h"
#include "games/waves/flappy_race_tilt.h"
#include "games/waves/flappy_race_wall.h"
#include "games/waves/hurdle_race_bot.h"
#include "games/waves/hurdle_race_enemy_spawner.h"
#include "games/waves/hurdle_race_hurdle.h"
#include "games/waves/jump_race_bot.h"
#include "games/waves/jump_race_fall_zone.h"
#include "games/waves/jump_race_jump_through.h"
#include "games/waves/jump_race_lane_framing.h"
#include "games/waves/jump_race_platform_row.h"
#include "games/waves/jump_race_spawner.h"
#include "games/waves/move_to_furthest_waypoint.h"
#include "games/waves/moving_circle_spawner.h"
#include "games/waves/object_spawner.h"
#include "games/waves/place_children_in_circles.h"
#include "games/waves/player_jump.h"
#include "games/waves/shrinking_circle_circle.h"
#include "games/waves/shrinking_circle_spawner.h"
#include "games/waves/spawn_position.h"
#include "games/waves/spinning_circle_spawner.h"
#include "games/waves/sticky_platform.h"
#include "games/waves/tap_circles_bot.h"

namespace game {

namespace {

// Every spawner shares the skeleton's fields and operations.
template <typename S> engine::ComponentBuilder<S> Spawner(engine::Registry& registry, const char* name) {
    // Callers continue the chain on the returned builder, so a spawner's registration lists only
    // what it adds to the shared entries.
    engine::ComponentBuilder<S> builder = registry.Component<S>(name);
    // The members are inherited, so their pointers have a base class type; naming the field type
    // lets them convert to pointers of S instead of failing deduction. The casts do the same for
    // the operations and pick the overload without parameters. The word template is required
    // because the builder's type depends on S.
    builder.template Field<float>("waitingTime", &S::waitingTime)
        .template Field<bool>("gameIsRunning", &S::gameIsRunning)
        .Operation("StartGame", static_cast<void (S::*)()>(&S::StartGame))
        .Operation("StopGame", static_cast<void (S::*)()>(&S::StopGame));
    return builder;
}

// The strings are independent of the C++ identifiers: renaming a member in its class does not
// rename the entry here, and anything that uses the old string keeps working only while the string
// stays.
void RegisterSpawners(engine::Registry& registry) {
    // The reduction speed is registered per spawner and not in the shared helper, because several
    // spawners, such as FallingSquares_Spawner and MovingCircle_Spawner, register none.
    Spawner<Armageddon_MeteorSpawner>(registry, "Armageddon_MeteorSpawner")
        .Field("meteorTemplates", &Armageddon_MeteorSpawner::meteorTemplates)
        .Field("specialMeteorTemplates", &Armageddon_MeteorSpawner::specialMeteorTemplates)
        .Field("spawnPosition", &Armageddon_MeteorSpawner::spawnPosition)
        .Field("waitingTimeReductionSpeed", &Armageddon_MeteorSpawner::waitingTimeReductionSpeed);
    Spawner<BirdHunt_Spawner>(registry, "BirdHunt_Spawner")
        .Field("brickTemplate", &BirdHunt_Spawner::brickTemplate)
        .Field("waitingTimeReductionSpeed", &BirdHunt_Spawner::waitingTimeReductionSpeed)
        .Field("minSpawnPosition", &BirdHunt_Spawner::minSpawnPosition)
        .Field("maxSpawnPosition", &BirdHunt_Spawner::maxSpawnPosition);
    // These are the same four names as for BirdHunt_Spawner, but each pointer must name this
    // class; the two sets of values are separate.
    Spawner<CannonBricks_Spawner>(registry, "CannonBricks_Spawner")
        .Field("brickTemplate", &CannonBricks_Spawner::brickTemplate)
        .Field("waitingTimeReductionSpeed", &CannonBricks_Spawner::waitingTimeReductionSpeed)
        .Field("minSpawnPosition", &CannonBricks_Spawner::minSpawnPosition)
        .Field("maxSpawnPosition", &CannonBricks_Spawner::maxSpawnPosition);
    Spawner<FallingSquares_Spawner>(registry, "FallingSquares_Spawner")
        .Field("lineTemplate", &FallingSquares_Spawner::lineTemplate)
        .Field("spawnPosition", &FallingSquares_Spawner::spawnPosition);
    // The running count is a registered field here, so it can be set from outside, unlike the
    // private one of JumpRace_Spawner.
    Spawner<FlappyRace_Spawner>(registry, "FlappyRace_Spawner")
        .Field("easyEnemies", &FlappyRace_Spawner::easyEnemies)
        .Field("mediumEnemies", &FlappyRace_Spawner::mediumEnemies)
        .Field("hardEnemies", &FlappyRace_Spawner::hardEnemies)
        .Field("spawnedEnemyCount", &FlappyRace_Spawner::spawnedEnemyCount)
        .Field("spawnPosition", &FlappyRace_Spawner::spawnPosition)
        .Field("waitingTimeReductionSpeed", &FlappyRace_Spawner::waitingTimeReductionSpeed);
    Spawner<HurdleRace_EnemySpawner>(registry, "HurdleRace_EnemySpawner")
        .Field("lineTemplate", &HurdleRace_EnemySpawner::lineTemplate)
        .Field("spawnPosition", &HurdleRace_EnemySpawner::spawnPosition)
        .Field("waitingTimeReductionSpeed", &HurdleRace_EnemySpawner::waitingTimeReductionSpeed);
    // The platform count is not registered, so a new spawner starts at 0 and its first platform
    // has full width. The shortest wait is a constant of the class and cannot be tuned through a
    // field either.
    Spawner<JumpRace_Spawner>(registry, "JumpRace_Spawner")
        .Field("platformTemplates", &JumpRace_Spawner::platformTemplates)
        .Field("spawnPosition", &JumpRace_Spawner::spawnPosition)
        .Field("waitingTimeReductionSpeed", &JumpRace_Spawner::waitingTimeReductionSpeed);
    using Moving = MovingCircle_Spawner;
    // Each side needs both its min and its max object. All eight members have the same type, so a
    // name paired with the wrong member still compiles and would send circles to another side.
    Spawner<Moving>(registry, "MovingCircle_Spawner")
        .Field("circleTemplate", &Moving::circleTemplate)
        .Field("minSpawnPositionTop", &Moving::minSpawnPositionTop)
        .Field("maxSpawnPositionTop", &Moving::maxSpawnPositionTop)
        .Field("minSpawnPositionLeft", &Moving::minSpawnPositionLeft)
        .Field("maxSpawnPositionLeft", &Moving::maxSpawnPositionLeft)
        .Field("minSpawnPositionRight", &Moving::minSpawnPositionRight)
        .Field("maxSpawnPositionRight", &Moving::maxSpawnPositionRight)
        .Field("minSpawnPositionBottom", &Moving::minSpawnPositionBottom)
        .Field("maxSpawnPositionBottom", &Moving::maxSpawnPositionBottom);
    Spawner<ShrinkingCircle_Spawner>(registry, "ShrinkingCircle_Spawner")
        .Field("circleTemplate", &ShrinkingCircle_Spawner::circleTemplate)
        .Field("minSpawnPosition", &ShrinkingCircle_Spawner::minSpawnPosition)
        .Field("maxSpawnPosition", &ShrinkingCircle_Spawner::maxSpawnPosition);
    // Besides the shared start and stop, this spawner offers an operation of its own.
    Spawner<SpinningCircleSpawner>(registry, "SpinningCircleSpawner")
        .Field("circleTemplate", &SpinningCircleSpawner::circleTemplate)
        .Operation("FillUpAllPositions", &SpinningCircleSpawner::FillUpAllPositions);
    // Registered directly and not through Spawner, since it takes none of the shared spawner
    // entries.
    registry.Component<SpawnPosition>("SpawnPosition").Field("mySpawnedObject", &SpawnPosition::mySpawnedObject);
}

void RegisterPieces(engine::Registry& registry) {
    // After the squares' own start work, so that squares switched off for the player count are not dealt out.
    registry.Component<FallingSquares_Line>("FallingSquares_Line").ExecutionOrder(10);
    // It sets no execution order and keeps the default, which is what the order of 10 on
    // FallingSquares_Line is meant to follow.
    registry.Component<FallingSquares_Square>("FallingSquares_Square")
        .Field("myColor", &FallingSquares_Square::myColor)
        .Field("myPlayerID", &FallingSquares_Square::myPlayerID)
        .Operation("ClickObject", &FallingSquares_Square::ClickObject);
    // The two factors bound the random wobble frequency drawn once on start, so changing them
    // later has no effect on an object already flying; speed is read every frame.
    registry.Component<MoveToFurthestWaypoint>("MoveToFurthestWaypoint")
        .Field("speed", &MoveToFurthestWaypoint::speed)
        .Field("minDirectionDiversityFactor", &MoveToFurthestWaypoint::minDirectionDiversityFactor)
        .Field("maxDirectionDiversityFactor", &MoveToFurthestWaypoint::maxDirectionDiversityFactor);
    registry.Component<BirdHunt_CrossHair>("BirdHunt_CrossHair")
        .Field("damage", &BirdHunt_CrossHair::damage)
        .Field("myID", &BirdHunt_CrossHair::myID)
        .Operation("Shoot", &BirdHunt_CrossHair::Shoot);
    // Calling the operation again after changing either field lays out the children anew, but only
    // those collected on start; children added since are not included.
    registry.Component<PlaceChildrenInCircles>("PlaceChildrenInCircles")
        .Field("circleCount", &PlaceChildrenInCircles::circleCount)
        .Field("distanceFactor", &PlaceChildrenInCircles::distanceFactor)
        .Operation("PlaceInCircles", &PlaceChildrenInCircles::PlaceInCircles);
    // SpawnObject makes an extra clone without touching the cooldown: called with 5 seconds left,
    // the next regular clone still comes after 5 seconds. A changed maxCooldown counts from the
    // next reset on.
    registry.Component<ObjectSpawner>("ObjectSpawner")
        .Field("objectTemplate", &ObjectSpawner::objectTemplate)
        .Field("maxCooldown", &ObjectSpawner::maxCooldown)
        .Field("spawnOnStart", &ObjectSpawner::spawnOnStart)
        .Operation("SpawnObject", &ObjectSpawner::SpawnObject);
    // Registered by name alone, so nothing about it can be set through the registry.
    registry.Component<ShrinkingCircle_Circle>("ShrinkingCircle_Circle");
}

// The runners, crosshair steering and computer players of the three tap-and-dodge games.
void RegisterGamePlayers(engine::Registry& registry) {
    // Movement is offered as three separate operations, so a stop can be requested independently
    // of either direction.
    registry.Component<Armageddon_PlayerMovement>("Armageddon_PlayerMovement")
        .Field("speed", &Armageddon_PlayerMovement::speed)
        .Field("minX", &Armageddon_PlayerMovement::minX)
        .Field("maxX", &Armageddon_PlayerMovement::maxX)
        .Operation("MoveLeft", &Armageddon_PlayerMovement::MoveLeft)
        .Operation("MoveRight", &Armageddon_PlayerMovement::MoveRight)
        .Operation("StopMoving", &Armageddon_PlayerMovement::StopMoving);
    registry.Component<Armageddon_Bot>("Armageddon_Bot")
        .Field("decisionCooldown", &Armageddon_Bot::decisionCooldown)
        .Field("dangerWidth", &Armageddon_Bot::dangerWidth)
        .Field("lookAheadSeconds", &Armageddon_Bot::lookAheadSeconds);
    registry.Component<BirdHunt_Bot>("BirdHunt_Bot")
        .Field("speed", &BirdHunt_Bot::speed)
        .Field("decisionCooldown", &BirdHunt_Bot::decisionCooldown);
    // Unlike the two bots above, this one registers a myID, which has to be set for each instance
    // that should differ from the class default.
    registry.Component<FallingSquares_Bot>("FallingSquares_Bot")
        .Field("myID", &FallingSquares_Bot::myID)
        .Field("minReactionSeconds", &FallingSquares_Bot::minReactionSeconds)
        .Field("maxReactionSeconds", &FallingSquares_Bot::maxReactionSeconds)
        .Field("lowestY", &FallingSquares_Bot::lowestY)
        .Field("highestY", &FallingSquares_Bot::highestY);
}

// The jumping figures, the platforms that carry them, and the pieces and computer players of the jumping and circle
// games.
void RegisterJumping(engine::Registry& registry) {
    // The jump switches are independent, and any one that applies allows the jump. The ground
    // layers default to 0 and must be set for the ground ray to be useful. scoreOnJump has an
    // effect only if the figure also has a PlayerScoreTrigger. GetIsGrounded is not offered as an
    // operation; asking it also renews the air jump.
    registry.Component<PlayerJump>("PlayerJump")
        .Field("jumpForce", &PlayerJump::jumpForce)
        .Field("maxJumpVelocity", &PlayerJump::maxJumpVelocity)
        .Field("canDoubleJump", &PlayerJump::canDoubleJump)
        .Field("canAlwaysJump", &PlayerJump::canAlwaysJump)
        .Field("setVelocityTo0BeforeJump", &PlayerJump::setVelocityTo0BeforeJump)
        .Field("canJumpOnPlatform", &PlayerJump::canJumpOnPlatform)
        .Field("scoreOnJump", &PlayerJump::scoreOnJump)
        .Field("groundLayer", &PlayerJump::groundLayer)
        .Operation("Jump", &PlayerJump::Jump);
    // It has no fields, yet JumpRace_PlatformRow relies on its presence: a child without it is not
    // narrowed and never appears among a lane's platforms.
    registry.Component<StickyPlatform>("StickyPlatform");
    registry.Component<HurdleRace_Bot>("HurdleRace_Bot")
        .Field("minLead", &HurdleRace_Bot::minLead)
        .Field("maxLead", &HurdleRace_Bot::maxLead);
    registry.Component<TapCircles_Bot>("TapCircles_Bot")
        .Field("myID", &TapCircles_Bot::myID)
        .Field("minReactionSeconds", &TapCircles_Bot::minReactionSeconds)
        .Field("maxReactionSeconds", &TapCircles_Bot::maxReactionSeconds);
    registry.Component<HurdleRace_Hurdle>("HurdleRace_Hurdle").Field("damage", &HurdleRace_Hurdle::damage);
    // Before the row's MovingPlatform records its start point, which the row moves first.
    registry.Component<JumpRace_PlatformRow>("JumpRace_PlatformRow").ExecutionOrder(-10);
    // This component sets no execution order, unlike the row above and the lane framing below,
    // whose start work others depend on.
    registry.Component<JumpRace_FallZone>("JumpRace_FallZone")
        .Field("damage", &JumpRace_FallZone::damage)
        .Field("respawnCeiling", &JumpRace_FallZone::respawnCeiling)
        .Field("respawnMargin", &JumpRace_FallZone::respawnMargin);
    // Before the framing it widens takes its first look at the arena.
    registry.Component<JumpRace_LaneFraming>("JumpRace_LaneFraming")
        .Field("laneCentres", &JumpRace_LaneFraming::laneCentres)
        .Field("laneWidth", &JumpRace_LaneFraming::laneWidth)
        .ExecutionOrder(-20);
    // platformLayer has to match the layer the platforms are really on, and passLayer has to be a
    // different one, because the climber switches between passing through platforms and standing
    // on them.
    registry.Component<JumpRace_JumpThrough>("JumpRace_JumpThrough")
        .Field("passLayer", &JumpRace_JumpThrough::passLayer)
        .Field("platformLayer", &JumpRace_JumpThrough::platformLayer);
    // Reaction times are given as a minimum and a maximum, as for FallingSquares_Bot and
    // TapCircles_Bot, while FlappyRace_Bot below registers a single value.
    registry.Component<JumpRace_Bot>("JumpRace_Bot")
        .Field("myID", &JumpRace_Bot::myID)
        .Field("minReactionSeconds", &JumpRace_Bot::minReactionSeconds)
        .Field("maxReactionSeconds", &JumpRace_Bot::maxReactionSeconds)
        .Field("maxAimError", &JumpRace_Bot::maxAimError)
        .Field("reach", &JumpRace_Bot::reach);
    // Before the movers on its pillars start, so that they swing around the shifted gap.
    registry.Component<FlappyRace_Wall>("FlappyRace_Wall")
        .Field("damage", &FlappyRace_Wall::damage)
        .Field("minGapShift", &FlappyRace_Wall::minGapShift)
        .Field("maxGapShift", &FlappyRace_Wall::maxGapShift)
        .Field("gaps", &FlappyRace_Wall::gaps)
        .Field("gapHeight", &FlappyRace_Wall::gapHeight)
        .Field("halfWidth", &FlappyRace_Wall::halfWidth)
        .ExecutionOrder(-10);
    registry.Component<FlappyRace_Bot>("FlappyRace_Bot")
        .Field("reactionSeconds", &FlappyRace_Bot::reactionSeconds)
        .Field("aimError", &FlappyRace_Bot::aimError)
        .Field("flapCooldown", &FlappyRace_Bot::flapCooldown);
    // The upward and downward limits are separate fields, so they need not be equal.
    registry.Component<FlappyRace_Tilt>("FlappyRace_Tilt")
        .Field("degreesPerSpeed", &FlappyRace_Tilt::degreesPerSpeed)
        .Field("maxUp", &FlappyRace_Tilt::maxUp)
        .Field("maxDown", &FlappyRace_Tilt::maxDown);
}

} // namespace

// No group uses a result of another, and each component name occurs in one group only. Where start
// order matters it is stated by ExecutionOrder: -20 for the lane framing, -10 for the platform row
// and the wall, 10 for the line of squares. A new component belongs in the group that fits it,
// with an order only if its start work depends on another's.
void RegisterWaves(engine::Registry& registry) {
    RegisterSpawners(registry);
    RegisterPieces(registry);
    RegisterGamePlayers(registry);
    RegisterJumping(registry);
}

} // namespace game
