/*
 * Describes to the registry the components that tie objects to a player: the ID itself, colouring,
 * sprites, switching off by player count, scoring contacts and health. No entry sets an execution
 * order, so none may rely on another having started first. Many are linked through PlayerID, which
 * the colour and health components look up at their start and not again for the colour. A change
 * of ID after that does not repaint what is already coloured.
 */
#include "core/register_player_identity.h"

#include "core/death_line.h"
#include "core/disable_if_more_than_one_player.h"
#include "core/disable_if_player_count_too_low.h"
#include "core/disable_on_even_players.h"
#include "core/enemy.h"
#include "core/health_kill_to_score.h"
#include "core/image_color_by_id.h"
#include "core/player_health.h"
#include "core/player_health_ui_indicator.h"
#include "core/player_id.h"
#include "core/player_line_strip_color_by_id.h"
#include "core/player_material_colors_by_id.h"
#include "core/player_particle_color_by_id.h"
#include "core/player_score_damage_trigger.h"
#include "core/player_score_trigger.h"
#include "core/player_trigger_to_score_for_id.h"
#include "core/sprite_apply_player_color.h"
#include "core/sprite_apply_random_sprite.h"
#include "core/trigger_to_score.h"
#include "core/ui_apply_player_color.h"
#include "core/ui_apply_random_sprite.h"
#include "engine/scene/object.h"
#include "engine/scene/registry.h"

namespace game {

void RegisterPlayerIdentity(engine::Registry& registry) {
    // SetID is an operation as well as the field's setter in code, so an ID can be given to an
    // object at run time; to affect the colours it has to arrive before the colour components
    // start.
    registry.Component<PlayerID>("PlayerID").Field("myID", &PlayerID::myID).Operation("SetID", &PlayerID::SetID);

    registry.Component<SpriteApplyPlayerColor>("SpriteApplyPlayerColor")
        .Field("myPlayerID", &SpriteApplyPlayerColor::myPlayerID)
        .Field("canFindIDInParent", &SpriteApplyPlayerColor::canFindIDInParent);
    // Offers no parent search, unlike the sprite entry above; its ID is the plain field.
    registry.Component<UIApplyPlayerColor>("UIApplyPlayerColor").Field("myPlayerID", &UIApplyPlayerColor::myPlayerID);
    registry.Component<ImageColorByID>("ImageColorByID")
        .Field("canFindIDInParent", &ImageColorByID::canFindIDInParent)
        .Field("playerID", &ImageColorByID::playerID);
    // playerID counts only when canFindIDInParent is false; otherwise the search at the start
    // overwrites it, even with an empty reference. The particle entry below follows the same rule.
    registry.Component<PlayerLineStripColorByID>("PlayerLineStripColorByID")
        .Field("playerID", &PlayerLineStripColorByID::playerID)
        .Field("canFindIDInParent", &PlayerLineStripColorByID::canFindIDInParent);
    // The list holds MeshAndMaterialIDs records, which are read by the FieldCodec specialisation
    // declared in that component's header.
    registry.Component<PlayerMaterialColorsByID>("PlayerMaterialColorsByID")
        .Field("objectsAndColors", &PlayerMaterialColorsByID::objectsAndColors);
    // colors is the starting point for the tint: its mode and the opacities of its two-colour and
    // gradient modes survive, its hues do not.
    registry.Component<PlayerParticleColorByID>("PlayerParticleColorByID")
        .Field("playerID", &PlayerParticleColorByID::playerID)
        .Field("canFindIDInParent", &PlayerParticleColorByID::canFindIDInParent)
        .Field("colors", &PlayerParticleColorByID::colors);

    registry.Component<SpriteApplyRandomSprite>("SpriteApplyRandomSprite")
        .Field("spriteCategory", &SpriteApplyRandomSprite::spriteCategory);
    registry.Component<UIApplyRandomSprite>("UIApplyRandomSprite")
        .Field("spriteCategory", &UIApplyRandomSprite::spriteCategory);

    // Without fields the rule is fixed in code; the next entry instead compares against a
    // configurable myID.
    registry.Component<DisableIfMoreThanOnePlayer>("DisableIfMoreThanOnePlayer");
    registry.Component<DisableIfPlayerCountTooLow>("DisableIfPlayerCountTooLow")
        .Field("myID", &DisableIfPlayerCountTooLow::myID);
    registry.Component<DisableOnEvenPlayers>("DisableOnEvenPlayers");

    registry.Component<TriggerToScore>("TriggerToScore")
        .Field("scoreValue", &TriggerToScore::scoreValue)
        .Field("destroyOnTrigger", &TriggerToScore::destroyOnTrigger);
    // Sits on the player and scores for the player's own myID, taking the points from the
    // pick-up's TriggerToScore. The entry below is the reverse: it sits on the area and carries
    // both the ID and the points itself.
    registry.Component<PlayerScoreTrigger>("PlayerScoreTrigger")
        .Field("myID", &PlayerScoreTrigger::myID)
        .Field("destroyThisOnTrigger", &PlayerScoreTrigger::destroyThisOnTrigger);
    registry.Component<PlayerTriggerToScoreForID>("PlayerTriggerToScoreForID")
        .Field("IDToAddScore", &PlayerTriggerToScoreForID::IDToAddScore)
        .Field("scoreValue", &PlayerTriggerToScoreForID::scoreValue);
    // damage is a float, while PlayerHealth::TakeDamage takes an int; code passing one to the
    // other has to convert it, and 0.5 cast to int would be 0.
    registry.Component<PlayerScoreDamageTrigger>("PlayerScoreDamageTrigger")
        .Field("damage", &PlayerScoreDamageTrigger::damage)
        .Field("myPlayerID", &PlayerScoreDamageTrigger::myPlayerID);
    registry.Component<HealthKillToScore>("HealthKillToScore")
        .Field("health", &HealthKillToScore::health)
        .Field("playerID", &HealthKillToScore::playerID)
        .Field("scoreValue", &HealthKillToScore::scoreValue)
        .Field("scoreValueToOtherPlayer", &HealthKillToScore::scoreValueToOtherPlayer)
        .Field("immuneToOtherPlayers", &HealthKillToScore::immuneToOtherPlayers)
        .Field("everyoneCanScore", &HealthKillToScore::everyoneCanScore)
        .Field("otherPlayersCanIncreaseMyIDScore", &HealthKillToScore::otherPlayersCanIncreaseMyIDScore)
        .Field("destroyAllProjectiles", &HealthKillToScore::destroyAllProjectiles)
        .Field("destroyMyIDProjectiles", &HealthKillToScore::destroyMyIDProjectiles)
        .Field("optionalDeathParticle", &HealthKillToScore::optionalDeathParticle);
    // With the defaults of 3 out of 5 the health fraction starts at 0.6. TakeDamage is not an
    // operation, so hits come from C++ code, while onDamageTaken lets a scene add reactions.
    registry.Component<PlayerHealth>("PlayerHealth")
        .Field("maxHealth", &PlayerHealth::maxHealth)
        .Field("health", &PlayerHealth::health)
        .Field("onDamageTaken", &PlayerHealth::onDamageTaken);
    // The bar refreshes itself only after a hit, so its fill stays as the scene set it until then;
    // calling UpdateHealthIndicator by name shows the fraction earlier.
    registry.Component<PlayerHealthUIIndicator>("PlayerHealthUIIndicator")
        .Field("myHealth", &PlayerHealthUIIndicator::myHealth)
        .Field("canFindHealthInParent", &PlayerHealthUIIndicator::canFindHealthInParent)
        .Operation("UpdateHealthIndicator", &PlayerHealthUIIndicator::UpdateHealthIndicator);
    // This and the next entry have nothing to configure; the registration only makes their names
    // known.
    registry.Component<Enemy>("Enemy");
    registry.Component<DeathLine>("DeathLine");
}

} // namespace game
