/*
 * Switches its object off at start while the date still lies ahead; nothing here switches it on
 * again later.
 */
#include "engagement/disable_before_date.h"

#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void DisableBeforeDate::OnStart() {
    enableOnDate = platform::DateTime::FromCivil(year, month, day);
    if (enableOnDate && platform::GetClock().Now() < *enableOnDate) {
        GetObject().SetActive(false);
    }
}

} // namespace game
