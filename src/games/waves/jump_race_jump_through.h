#pragma once

// Lets a JumpRace climber jump up through the ledges above him and land on top of them: while his body rises he is
// on a layer that passes through the platforms' layer, and he turns solid again once he no longer rises and his box
// overlaps no platform (so he falls through a ledge he did not clear and lands on what lies below it). The pass
// rule between the two layers holds while any such climber lives.

#include "engine/scene/component.h"

namespace game {

class JumpRace_JumpThrough : public engine::Component {
public:
    /// Layer of a rising climber; nothing else of the scene should use it.
    int passLayer = 13;
    /// Layer of the platforms.
    int platformLayer = 8;

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

    bool PassingThrough() const;

private:
    /// True when the climber's collider box overlaps the box of any platform collider.
    bool OverlapsAPlatform() const;

    int solidLayer_ = 0;
    bool started_ = false;
};

} // namespace game
