#pragma once

#include "engine/core/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace platform {
class SimulatedAdNetworks;
}

namespace game {

// The screen of the simulated ad networks: runs their clock once per frame in real time, draws the open full-screen
// ad as a house card for one of our own games (over everything, holding the game's time still until it closes) and
// the banner as a strip at its screen edge that steps aside whenever it would cover a seat's controls.
class SimulatedAdScreen : public engine::Component {
public:
    /// The screen that runs the networks' clock, or null.
    static SimulatedAdScreen* Instance;

    engine::Ref<engine::Object> fullScreenPanel;
    engine::Ref<engine::Image> cardBackground;
    engine::Ref<engine::Image> cardPicture;
    engine::Ref<engine::Text> cardTitle;
    engine::Ref<engine::Text> cardTagline;
    engine::Ref<engine::Text> kindLabel;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Object> closeButton;
    engine::Ref<engine::Text> closeLabel;
    engine::Ref<engine::RectTransform> banner;
    engine::Ref<engine::Image> bannerPicture;
    engine::Ref<engine::Text> bannerTitle;
    float bannerHeight = 110.0f; ///< Canvas units.
    std::vector<std::string> cardTitles;
    std::vector<std::string> cardTaglines;
    std::vector<std::string> cardSprites;
    std::vector<engine::Color> cardColors;

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    /// The close (or skip) button's action.
    void CloseAd();
    /// True while the full-screen panel is up.
    bool Showing() const { return showing_; }
    /// True while the banner strip is drawn.
    bool BannerShown() const;

private:
    platform::SimulatedAdNetworks* Networks() const;
    void ShowFullScreen(platform::SimulatedAdNetworks& networks);
    void HideFullScreen();
    void ShowBanner(platform::SimulatedAdNetworks& networks);
    bool CoversSeatControls(const engine::RectTransform& strip) const;
    size_t CardIndex(int card) const;

    bool showing_ = false;
    float resumeTimeScale_ = 1.0f;
};

} // namespace game
