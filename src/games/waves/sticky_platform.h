#pragma once

// A platform that carries the players standing on it: a player who lands on top rides along as its child until his
// contact with the platform ends.

#include "engine/scene/component.h"

namespace game {

class StickyPlatform : public engine::Component {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
};

} // namespace game
