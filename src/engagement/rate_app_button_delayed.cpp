/*
 * Counts this start in the settings store before comparing, so with the default of 10 the first
 * nine starts hide the object and the tenth leaves it on.
 */
#include "engagement/rate_app_button_delayed.h"

#include <climits>

#include "engagement/rate_app_panel_manager.h"
#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void RateAppButtonDelayed::OnStart() {
    const int stored = platform::Settings().GetInt(RateAppKeys::ButtonDelayedCounter, 0);
    const int starts = stored < INT_MAX ? stored + 1 : stored;
    platform::Settings().SetInt(RateAppKeys::ButtonDelayedCounter, starts);
    if (starts < enableAfterStartCount) {
        GetObject().SetActive(false);
    }
}

} // namespace game
