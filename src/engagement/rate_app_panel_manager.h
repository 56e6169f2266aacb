#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// Settings keys of the rate-the-app prompt.
struct RateAppKeys {
    static constexpr const char* Counter = "AppRateCounter";
    static constexpr const char* Later = "RateAppLater";
    static constexpr const char* WasRated = "AppWasRated";
    static constexpr const char* Never = "RateNever";
    static constexpr const char* GoodTimeNow = "RateAppGoodTimeNow";
    static constexpr const char* ButtonDelayedCounter = "RateAppButtonDelayedCounter";
    static constexpr const char* AlreadyRated = "AppAlreadyRated";
};

// The app-wide keeper of the rate-the-app prompt: counts checks in the settings store and slides the panel tagged
// "RateAppPanel" in once the app has been used often enough, unless the player already rated or refused for good.
// One check runs half a second after the first start of each run; scene data may ask for more.
class RateAppPanelManager : public engine::Component {
public:
    static inline engine::Ref<RateAppPanelManager> Instance;

    int flyInSide = 4;
    int firstShowCount = 15;
    int showLaterCount = 15;
    std::string mainMenuName = "MainMenu";
    bool canAlwaysShowInEditor = true;

    void OnStart() override;

    void CheckShowPanel();
    bool RatePanelAlreadyShown() const;
    void ShowPanel();
    void MovePanelOut();
    bool IsGoodTimeToRateApp() const;
    void SetIsGoodTimeToRateApp();
    void SetIsBadTimeToRateApp();
    void SetAppWasRatedTrue();
    void ResetAppRateCounter();
    void SetRateNever();
    // Logs the scene and checks when it is the main menu; nothing attaches it to scene loads (see the README).
    void OnSceneLoaded(const std::string& sceneName);

private:
    engine::Routine WaitAndCheck();
};

// Threshold of a rate counter for a stored "later" value: first for 0, later for 1, none (-1) for any other.
int RateThreshold(int laterValue, int firstShowCount, int showLaterCount);

} // namespace game
