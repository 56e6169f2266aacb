#pragma once

#include "engine/scene/component.h"

namespace game {

// A line at the edge of the play area that removes whatever crosses it; it takes no life.
class DeathLine : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerEnter(engine::Collider3D& other) override;
};

} // namespace game
