/*
 * Makes the tap race's two components known to the registry by name, exposing the tap as an
 * operation and the bot's bar and tap interval limits as fields.
 */
#include "games/tap_race/register_tap_race.h"

#include "engine/scene/registry.h"
#include "games/tap_race/increase_slider_value.h"
#include "games/tap_race/tap_race_bot.h"

namespace game {

void RegisterTapRace(engine::Registry& registry) {
    registry.Component<IncreaseSliderValue>("IncreaseSliderValue")
        .Operation("IncreaseValue", &IncreaseSliderValue::IncreaseValue);
    registry.Component<TapRace_Bot>("TapRace_Bot")
        .Field("mySliderScript", &TapRace_Bot::mySliderScript)
        .Field("minSpeed", &TapRace_Bot::minSpeed)
        .Field("maxSpeed", &TapRace_Bot::maxSpeed);
}

} // namespace game
