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
#include "games/dogfight/register_dogfight.h"
#include "games/dot_wars/register_dot_wars.h"
#include "games/snake_curves/register_snake_curves.h"
#include "games/tanks/register_tanks.h"
#include "input/register_player_input.h"
#include "menus/register_menus.h"

namespace game {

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
    RegisterDotWars(registry);
    RegisterMenus(registry);
    RegisterEngagement(registry);
    RegisterAds(registry);
}

} // namespace game
