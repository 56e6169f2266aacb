#pragma once

// Frames only the JumpRace lanes in use: the lanes of the players of the match (the computer's too when one person
// plays), so that two climbers are shown large and six still fit. It widens the camera's ArenaFraming sideways on
// start; the height stays as the scene sets it.

#include "engine/scene/component.h"

#include <vector>

namespace game {

class JumpRace_LaneFraming : public engine::Component {
public:
    /// World x of the middle of each player's lane, in player order.
    std::vector<float> laneCentres;
    float laneWidth = 8;

    void OnStart() override;

    /// Left and right edge (world x) of the first lanesInUse lanes; {0, 0} when there are none.
    static std::pair<float, float> SpanOf(const std::vector<float>& centres, float width, int lanesInUse);
};

} // namespace game
