#pragma once

// The computer's runner in Armageddon: a few times a second it looks at the meteors coming down, guesses where each
// will cross its height and runs away from the nearest threat; with nothing close it stands still. Its glance is
// slow enough that a rain of meteors catches it in the end.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class Armageddon_PlayerMovement;

class Armageddon_Bot : public engine::Component {
public:
    /// Seconds between two looks at the sky.
    float decisionCooldown = 0.25f;
    /// Horizontal distance, at its height, within which a meteor counts as a threat.
    float dangerWidth = 2.2f;
    /// Seconds ahead that it looks.
    float lookAheadSeconds = 1.6f;

    void OnStart() override;
    void OnUpdate() override;

    /// The direction (-1, 0, 1) to run now, from the meteors in the scene.
    int ChooseDirection() const;

private:
    float cooldown_ = 0;
    engine::Ref<Armageddon_PlayerMovement> movement_;
};

} // namespace game
