/*
 * Decides when the rating panel slides in, and keeps its counter and the player's answers in the
 * settings store so that they last between runs. The first instance to start becomes the shared
 * one, survives scene changes and runs one delayed check. A check raises the counter, then opens
 * the panel if the good-time flag is set or the counter has reached its threshold. The answer
 * methods only write settings, which the next check reads.
 */
#include "engagement/rate_app_panel_manager.h"

#include <climits>

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "menus/menu_panel_fly_in.h"
#include "platform/services.h"

namespace game {

namespace {

constexpr float kFirstCheckDelay = 0.5f;
constexpr const char* kPanelTag = "RateAppPanel";

// The app never runs inside an editor, so the editor exception of the answers never applies.
constexpr bool kRunsInEditor = false;

// Searches by tag on each call and keeps no pointer, because the manager outlives the scenes. Null
// when nothing carries the tag or the object has no MenuPanelFlyIn.
MenuPanelFlyIn* FindPanel(const engine::World& world) {
    engine::Object* panel = world.FindWithTag(kPanelTag);
    return panel != nullptr ? panel->GetComponent<MenuPanelFlyIn>() : nullptr;
}

} // namespace

int RateThreshold(int laterValue, int firstShowCount, int showLaterCount) {
    if (laterValue == 0) {
        return firstShowCount;
    }
    if (laterValue == 1) {
        return showLaterCount;
    }
    // Callers must test for a negative threshold first, since a count of zero or more would
    // otherwise pass it.
    return -1;
}

void RateAppPanelManager::OnStart() {
    // A second copy removes its own object here, before it can replace Instance or count a check.
    if (RateAppPanelManager* existing = Instance.Get(); existing != nullptr && existing != this) {
        GetWorld().Destroy(GetObject());
        return;
    }
    Instance = RefTo(this);
    GetWorld().DontDestroyOnLoad(GetObject());
    StartRoutine(WaitAndCheck());
}

engine::Routine RateAppPanelManager::WaitAndCheck() {
    co_await engine::WaitForSeconds(kFirstCheckDelay);
    CheckShowPanel();
}

void RateAppPanelManager::CheckShowPanel() {
    if (RatePanelAlreadyShown() && !(kRunsInEditor && canAlwaysShowInEditor)) {
        return;
    }
    platform::SettingsStore& settings = platform::Settings();
    const int count = settings.GetInt(RateAppKeys::Counter, 0);
    const int later = settings.GetInt(RateAppKeys::Later, 0);
    // Saturating, so a stored value at the top of the range cannot wrap to a negative count.
    const int counted = count < INT_MAX ? count + 1 : count;
    settings.SetInt(RateAppKeys::Counter, counted);
    // The count is already stored at this point, so a check that opens the panel through the flag
    // counts too.
    if (IsGoodTimeToRateApp()) {
        ShowPanel();
        return;
    }
    const int threshold = RateThreshold(later, firstShowCount, showLaterCount);
    if (threshold >= 0 && counted >= threshold) {
        ShowPanel();
    }
}

bool RateAppPanelManager::RatePanelAlreadyShown() const {
    return platform::Settings().GetInt(RateAppKeys::WasRated, 0) == 1 ||
           platform::Settings().GetInt(RateAppKeys::Never, 0) == 1;
}

void RateAppPanelManager::ShowPanel() {
    MenuPanelFlyIn* panel = FindPanel(GetWorld());
    // Without a panel the good-time flag stays set, so a later check can still use it.
    if (panel == nullptr) {
        return;
    }
    panel->MoveIn(flyInSide);
    SetIsBadTimeToRateApp();
}

void RateAppPanelManager::MovePanelOut() {
    if (MenuPanelFlyIn* panel = FindPanel(GetWorld())) {
        panel->MoveOut(flyInSide);
    }
}

bool RateAppPanelManager::IsGoodTimeToRateApp() const {
    return platform::Settings().GetInt(RateAppKeys::GoodTimeNow, 0) == 1;
}

void RateAppPanelManager::SetIsGoodTimeToRateApp() {
    platform::Settings().SetInt(RateAppKeys::GoodTimeNow, 1);
}

void RateAppPanelManager::SetIsBadTimeToRateApp() {
    platform::Settings().SetInt(RateAppKeys::GoodTimeNow, 0);
}

void RateAppPanelManager::SetAppWasRatedTrue() {
    platform::Settings().SetInt(RateAppKeys::WasRated, 1);
}

void RateAppPanelManager::ResetAppRateCounter() {
    platform::Settings().SetInt(RateAppKeys::Counter, 0);
    // Later at 1 selects showLaterCount as the threshold, reached by counting from zero again.
    platform::Settings().SetInt(RateAppKeys::Later, 1);
}

void RateAppPanelManager::SetRateNever() {
    platform::Settings().SetInt(RateAppKeys::Never, 1);
}

void RateAppPanelManager::OnSceneLoaded(const std::string& sceneName) {
    engine::Log::Info("OnSceneLoaded: " + sceneName);
    if (sceneName == mainMenuName) {
        CheckShowPanel();
    }
}

} // namespace game
