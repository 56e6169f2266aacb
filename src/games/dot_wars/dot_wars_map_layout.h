#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

#include <utility>
#include <vector>

namespace game {

/// One building of a planned map.
struct DotWarsPlannedBuilding {
    engine::Vec2 position{0, 0};
    int owner = -1; ///< seat index, -1 for neutral
    int dots = 5;
    int capacity = 30;
    float productionRate = 1;
};

/// A planned map: buildings and the pairs of buildings joined by send controls both ways.
struct DotWarsMapPlan {
    std::vector<DotWarsPlannedBuilding> buildings;
    std::vector<std::pair<int, int>> links;
    /// Planned buildings left out because they stood too close to another.
    int leftOut = 0;
};

// Lays out the Dot wars map for the seats of the current player count, on start: every seat gets its home building
// near its own edge of the screen with neutral buildings in front of it, and every two neighbouring seats share a
// neutral building on the line that is equally far from both homes. Buildings are then joined to their near
// neighbours by send controls, both ways, as long as the controls around a building stay a finger apart. The arena
// takes the shape of the part of the screen the seats leave free, so each edge of it is a seat's edge.
class DotWars_MapLayout : public engine::Component {
public:
    engine::Prefab buildingTemplate;
    engine::Prefab controlTemplate;
    engine::Prefab roadTemplate;
    /// Length of the arena's shorter side, world units, at the closest zoom; the map zooms out until every planned
    /// building keeps its spacing, so that no seat loses a building.
    float shortSide = 14;
    float maxShortSide = 40;
    /// Distance of a home building from its edge, world units.
    float homeInset = 2.2f;
    /// How far in front of the home the own neutral buildings stand, and how far apart sideways.
    float frontDepth = 4.2f;
    float frontSpread = 4.4f;
    /// How far a shared building is pulled from the middle of two homes towards the centre.
    float borderPull = 1.5f;
    /// Closest two buildings may stand; a planned building closer to an earlier one is left out.
    float minSpacing = 6.0f;
    /// Distance of a send control from its building's centre.
    float controlDistance = 2.0f;
    /// Smallest angle between two send controls of one building, degrees.
    float minControlAngle = 55;
    int homeDots = 10;
    int frontDots = 4;
    int borderDots = 6;
    /// Capacities: neutral buildings fill up too, so they are smaller than a home, or no one could take one.
    int homeCapacity = 30;
    int frontCapacity = 12;
    int borderCapacity = 20;
    /// Production rates: smaller buildings also fill more slowly, so that a home out-produces what it attacks.
    float homeProduction = 1;
    float frontProduction = 0.5f;
    float borderProduction = 0.7f;

    void OnStart() override;

    /// The map for seats around an arena of arenaSize (world units, centred on the origin); seatCount 1..6 and
    /// portrait choose the seats as the seat layout places them.
    DotWarsMapPlan Plan(int seatCount, bool portrait, engine::Vec2 arenaSize) const;
    /// The arena (world units) of the closest zoom from shortSide up that shows the map for seatCount whole, for a
    /// free part of the screen of the aspect width / height.
    engine::Vec2 FitArena(int seatCount, bool portrait, float aspect) const;

private:
    void Build(const DotWarsMapPlan& plan);
};

} // namespace game
