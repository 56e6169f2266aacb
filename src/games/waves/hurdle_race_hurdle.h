#pragma once

// A hurdle of HurdleRace: a hurdler who runs into it loses one health point (at zero he is out); it hits every
// hurdler at most once, as he passes through it.

#include "engine/scene/component.h"

namespace game {

class HurdleRace_Hurdle : public engine::Component {
public:
    int damage = 1;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace game
