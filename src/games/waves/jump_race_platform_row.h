#pragma once

// One row of JumpRace: a platform for every lane, all sliding together so that every player climbs the same tower.
// The spawner narrows a clone by its x scale; on start the row hands that narrowing to each lane's platform (the lane
// spacing stays) and centres its side-to-side travel on the lanes.

#include "engine/scene/component.h"

#include <vector>

namespace engine {
class World;
}

namespace game {

class StickyPlatform;

class JumpRace_PlatformRow : public engine::Component {
public:
    void OnStart() override;

    /// The live platforms of every row that belong to the lane of a player (their PlayerID).
    static std::vector<StickyPlatform*> LanePlatforms(const engine::World& world, int playerID);
    /// World y of the top of a platform's collider (its position when it has none).
    static float TopOf(const StickyPlatform& platform);
    /// Half the width of a platform's collider (0 when it has none).
    static float HalfWidthOf(const StickyPlatform& platform);
};

} // namespace game
