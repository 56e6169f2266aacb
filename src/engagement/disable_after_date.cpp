/*
 * Compares the clock with the date once, at start, so an object already running when the date
 * arrives stays on.
 */
#include "engagement/disable_after_date.h"

#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void DisableAfterDate::OnStart() {
    disableOnDate = platform::DateTime::FromCivil(year, month, day);
    if (disableOnDate && platform::GetClock().Now() >= *disableOnDate) {
        GetObject().SetActive(false);
    }
}

} // namespace game
