#include "ads/show_ad_between_matches.h"

#include "ads/ads_manager.h"
#include "core/win_condition_manager.h"
#include "engine/scene/world.h"
#include "menus/load_level.h"
#include "menus/restart_level.h"
#include "menus/scene_loading.h"

#include <utility>

namespace game {

void ShowAdBetweenMatches::RestartAfterAd() {
    Begin(GetWorld().ActiveSceneName(), true);
}

void ShowAdBetweenMatches::LoadLevelAfterAd(std::string levelName) {
    Begin(std::move(levelName), false);
}

void ShowAdBetweenMatches::Begin(std::string levelName, bool restart) {
    // One way out per panel: a second press (the other button, or the same one again) while the ad is up or the load
    // is pending changes nothing.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    const bool shown = MatchIsOver() && AdsManager::Instance != nullptr && AdsManager::Instance->ShowInterstitial();
    if (!shown) {
        Load(levelName, restart);
        return;
    }
    StartRoutine(WaitForAdThenLoad(std::move(levelName), restart));
}

// The panel's buttons can be reached while a match still runs (a hidden panel, the demo driver): no ad then, so none
// ever covers a match being played.
bool ShowAdBetweenMatches::MatchIsOver() const {
    const WinConditionManager* judge = WinConditionManager::Instance.Get();
    return judge == nullptr || judge->GameEnded();
}

engine::Routine ShowAdBetweenMatches::WaitForAdThenLoad(std::string levelName, bool restart) {
    co_await engine::WaitUntil([] { return AdsManager::Instance == nullptr || !AdsManager::Instance->AdOnScreen(); });
    Load(levelName, restart);
}

void ShowAdBetweenMatches::Load(const std::string& levelName, bool restart) {
    if (restart) {
        if (RestartLevel* restarter = GetComponent<RestartLevel>()) {
            restarter->RestartNow();
            return;
        }
    } else if (LoadLevel* loader = GetComponent<LoadLevel>()) {
        loader->LoadLevelNow(levelName);
        return;
    }
    RequestSceneLoad(GetWorld(), levelName);
}

} // namespace game
