#pragma once

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace game {

// A deadly obstacle: a player object that touches it is removed and its player loses a life.
class Enemy : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void RemovePlayer(engine::Object& player);
    engine::Routine WaitForRemovalAndCheckWinCondition();
};

} // namespace game
