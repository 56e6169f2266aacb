#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace game {

// Puts the snakes that take part on a ring inside the arena the four walls enclose, evenly spaced in the order of the
// list, each heading towards the middle and turned a little off it so that they do not all meet there. The arena
// changes with the screen's shape, so fixed start places would put snakes outside a narrow one.
class SnakeCurves_StartPlaces : public engine::Component {
public:
    /// Snake heads in seat order; inactive ones (players not taking part) are left out.
    std::vector<engine::Ref<engine::Object>> snakes;
    engine::Ref<engine::Object> topBorder;
    engine::Ref<engine::Object> bottomBorder;
    engine::Ref<engine::Object> leftBorder;
    engine::Ref<engine::Object> rightBorder;
    /// Size of the ring as a share of the arena's half width and half height (0 to 1).
    float ringScale = 0.6f;
    /// Degrees between a snake's heading and the direction to the middle.
    float headingOffset = 25;
    /// Angle of the first place on the ring, in degrees counter-clockwise from the right.
    float firstPlaceAngle = -90;

    void OnStart() override;
    /// Places the snakes in the arena as the walls stand now.
    void PlaceSnakes();

private:
    bool ArenaBounds(engine::Vec2& low, engine::Vec2& high) const;
};

} // namespace game
