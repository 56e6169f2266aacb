#pragma once

#include "core/player_id.h"
#include "engine/scene/component.h"
#include "engine/scene/event_list.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace game {

// The health of a player object: hits lower it, at zero the object leaves the match and its player loses a life. The
// value is mirrored into the ledger's health column so that health counters show it.
class PlayerHealth : public engine::Component {
public:
    int maxHealth = 5;
    int health = 3;
    engine::EventList onDamageTaken;

    void OnStart() override;

    /// Takes value hit points and returns the health left.
    int TakeDamage(int value);
    /// health / maxHealth as a fraction 0..1 (0 when maxHealth is not positive).
    float GetHealthPercentage() const;

private:
    engine::Routine WaitAndShowStartHealth();

    engine::Ref<PlayerID> pID;
};

} // namespace game
