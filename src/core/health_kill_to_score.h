#pragma once

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

// A shootable target in a player's colour: projectiles (or direct hits) take its hit points, and whoever destroys it
// scores by the rules of its flags.
class HealthKillToScore : public engine::Component {
public:
    float health = 1.0f;
    int playerID = 0;
    int scoreValue = 1;
    int scoreValueToOtherPlayer = 1;
    bool immuneToOtherPlayers = true;
    bool everyoneCanScore = false;
    bool otherPlayersCanIncreaseMyIDScore = false;
    bool destroyAllProjectiles = true;
    bool destroyMyIDProjectiles = true;
    engine::Prefab optionalDeathParticle;

    void OnCreate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// Takes value hit points for a hit by player fromPlayerID; at zero the target scores and disappears.
    void ApplyDamage(float value, int fromPlayerID);
};

} // namespace game
