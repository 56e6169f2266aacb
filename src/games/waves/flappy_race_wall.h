#pragma once

// A wall of FlappyRace: pillars with one or more gaps that slides towards the flyers. A flyer that touches any of
// its pillars loses health points, once per wall however many pillars it grazes. On start the wall shifts its gaps
// up or down by a random amount, so that no two walls need the same flight line; the computer flyer reads the gap
// markers to know where to steer.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <vector>

namespace engine {
class Object;
}

namespace game {

class FlappyRace_Wall : public engine::Component {
public:
    /// Health points a flyer loses when it touches the wall.
    int damage = 1;
    /// Range of the vertical shift drawn on start (world units, both ends included).
    float minGapShift = 0;
    float maxGapShift = 0;
    /// Markers at the middle of each gap; they move with the pillars around them.
    std::vector<engine::Ref<engine::Object>> gaps;
    /// Height of each gap, world units.
    float gapHeight = 4;
    /// Half the width of the pillars, world units: a flyer whose middle is past this behind the wall has passed it.
    float halfWidth = 0.8f;

    void OnStart() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// World heights of the gaps' middles, in the order of gaps; markers that are gone are left out.
    std::vector<float> GapHeights() const;
    /// True when this flyer has already been hurt by this wall.
    bool HasHit(const engine::Object& flyer) const;

private:
    std::vector<engine::Ref<engine::Object>> hitFlyers_;
};

} // namespace game
