/*
 * Ties text names to the Dot wars components, their fields and their operations, so that the
 * registry can reach them by name. Each component is described in one chain of calls: its fields,
 * then the operations it offers, and for the map layout an execution order as well. No component
 * is created here.
 */
#include "games/dot_wars/register_dot_wars.h"

#include "engine/scene/registry.h"
#include "games/dot_wars/dot_wars_bot.h"
#include "games/dot_wars/dot_wars_building.h"
#include "games/dot_wars/dot_wars_dot.h"
#include "games/dot_wars/dot_wars_map_layout.h"
#include "games/dot_wars/dot_wars_move_button.h"

namespace game {

namespace {

// The map is laid out after the seats are placed, so that it can take the shape of what they leave free.
constexpr int kMapLayoutOrder = -40;

} // namespace

void RegisterDotWars(engine::Registry& registry) {
    using Building = DotWars_Building;
    // The strings stand apart from the C++ names: renaming a member does not change its string,
    // and whatever looks it up by name depends on the string staying the same.
    registry.Component<Building>("DotWars_Building")
        .Field("dotTemplate", &Building::dotTemplate)
        .Field("buildingPlayerID", &Building::buildingPlayerID)
        .Field("spritesToChangeColors", &Building::spritesToChangeColors)
        .Field("maxCapacity", &Building::maxCapacity)
        .Field("currentDotAmount", &Building::currentDotAmount)
        .Field("productionRate", &Building::productionRate)
        .Field("capacityText", &Building::capacityText)
        .Field("sendRate", &Building::sendRate)
        .Operation("PlayerTakeControl", &Building::PlayerTakeControl)
        .Operation("IncreaseDotAmount", &Building::IncreaseDotAmount)
        .Operation("UpdateColors", &Building::UpdateColors);
    registry.Component<DotWars_Dot>("DotWars_Dot")
        .Field("moveSpeed", &DotWars_Dot::moveSpeed)
        .Field("target", &DotWars_Dot::target);
    // myBuilding and targetBuilding are not registered, because OnStart overwrites both.
    // SendDotsToTarget is an operation so that it can be called by name.
    registry.Component<DotWars_MoveButton>("DotWars_MoveButton")
        .Field("buildingLayerForAutoFind", &DotWars_MoveButton::buildingLayerForAutoFind)
        .Field("dotSpawnPosition", &DotWars_MoveButton::dotSpawnPosition)
        .Operation("SendDotsToTarget", &DotWars_MoveButton::SendDotsToTarget);
    // Fields only: this gives the bot no operation to call by name.
    registry.Component<DotWars_Bot>("DotWars_Bot")
        .Field("minCheckTime", &DotWars_Bot::minCheckTime)
        .Field("maxCheckTime", &DotWars_Bot::maxCheckTime)
        .Field("disableIfMoreThanOnePlayer", &DotWars_Bot::disableIfMoreThanOnePlayer);
    using Layout = DotWars_MapLayout;
    // No defaults are given here: the initialisers in the class, such as 14 for shortSide or 6 for
    // minSpacing, hold until something sets the field.
    registry.Component<Layout>("DotWars_MapLayout")
        .Field("buildingTemplate", &Layout::buildingTemplate)
        .Field("controlTemplate", &Layout::controlTemplate)
        .Field("roadTemplate", &Layout::roadTemplate)
        .Field("shortSide", &Layout::shortSide)
        .Field("homeInset", &Layout::homeInset)
        .Field("frontDepth", &Layout::frontDepth)
        .Field("frontSpread", &Layout::frontSpread)
        .Field("borderPull", &Layout::borderPull)
        .Field("minSpacing", &Layout::minSpacing)
        .Field("controlDistance", &Layout::controlDistance)
        .Field("minControlAngle", &Layout::minControlAngle)
        .Field("homeDots", &Layout::homeDots)
        .Field("frontDots", &Layout::frontDots)
        .Field("borderDots", &Layout::borderDots)
        .Field("homeCapacity", &Layout::homeCapacity)
        .Field("frontCapacity", &Layout::frontCapacity)
        .Field("borderCapacity", &Layout::borderCapacity)
        .Field("homeProduction", &Layout::homeProduction)
        .Field("frontProduction", &Layout::frontProduction)
        .Field("borderProduction", &Layout::borderProduction)
        .ExecutionOrder(kMapLayoutOrder);
}

} // namespace game
