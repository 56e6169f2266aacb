/*
 * Counts scene starts under the same Counter, Later and WasRated keys as RateAppPanelManager, so a
 * start, a reset or a rating stored by either one also changes what the other does next.
 */
#include "engagement/rate_app_counter_canvas.h"

#include <climits>

#include "engagement/rate_app_panel_manager.h"
#include "engine/scene/object.h"
#include "platform/services.h"

namespace game {

void RateAppCounterCanvas::OnStart() {
    platform::SettingsStore& settings = platform::Settings();
    if (settings.GetInt(RateAppKeys::WasRated, 0) != 0) {
        return;
    }
    const int count = settings.GetInt(RateAppKeys::Counter, 0);
    const int later = settings.GetInt(RateAppKeys::Later, 0);
    const int counted = count < INT_MAX ? count + 1 : count;
    settings.SetInt(RateAppKeys::Counter, counted);
    // With the defaults and Later at 0 the fourth start shows the panel; after ResetAppRateCounter
    // it takes ten. Showing does not clear the count.
    const int threshold = RateThreshold(later, firstShowCount, showLaterCount);
    if (threshold >= 0 && counted >= threshold && panelToActivate) {
        panelToActivate->SetActive(true);
    }
}

void RateAppCounterCanvas::SetAppWasRatedTrue() {
    platform::Settings().SetInt(RateAppKeys::WasRated, 1);
}

void RateAppCounterCanvas::ResetAppRateCounter() {
    platform::Settings().SetInt(RateAppKeys::Counter, 0);
    platform::Settings().SetInt(RateAppKeys::Later, 1);
}

} // namespace game
