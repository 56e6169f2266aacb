/*
 * Fills the registry it is given by passing it to one register function after another: the
 * engine's components first, then the shared subsystems, the games, and last menus, engagement and
 * ads. It keeps no state of its own, so the registry carries the whole result.
 */
#include "registration/game_registration.h"

#include "ads/register_ads.h"
#include "audio/register_audio.h"
#include "behaviours/register_behaviours.h"
#include "camera/register_camera.h"
#include "core/register_core.h"
#include "core/register_player_identity.h"
#include "engagement/register_engagement.h"
#include "engine/engine_components.h"
#include "engine/scene/registry.h"
#include "games/cannon_duels/register_cannon_duels.h"
#include "games/dogfight/register_dogfight.h"
#include "games/dot_wars/register_dot_wars.h"
#include "games/free_throws/register_free_throws.h"
#include "games/minigolf/register_minigolf.h"
#include "games/six_football/register_six_football.h"
#include "games/snake_curves/register_snake_curves.h"
#include "games/tanks/register_tanks.h"
#include "games/tap_race/register_tap_race.h"
#include "games/waves/register_waves.h"
#include "input/register_player_input.h"
#include "menus/register_menus.h"

namespace game {

// The registry is borrowed for the call. Run this before a scene that names these types is loaded;
// the ad tests' fixture, for example, calls it in its constructor, before it builds the host.
void RegisterAllComponents(engine::Registry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterAudio(registry);
    RegisterBehaviours(registry);
    RegisterCamera(registry);
    RegisterCore(registry);
    RegisterPlayerIdentity(registry);
    RegisterPlayerInput(registry);
    RegisterTanks(registry);
    RegisterDogfight(registry);
    RegisterSnakeCurves(registry);
    RegisterSixFootball(registry);
    RegisterTapRace(registry);
    RegisterFreeThrows(registry);
    RegisterMinigolf(registry);
    RegisterWaves(registry);
    RegisterCannonDuels(registry);
    RegisterDotWars(registry);
    RegisterMenus(registry);
    RegisterEngagement(registry);
    RegisterAds(registry);
}

} // namespace game
