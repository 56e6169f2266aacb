#pragma once

#include <string>
#include <vector>

#include "engagement/cross_promotion_feed.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

class AnimationManager;
class CrossPromotionItem;
class MenuPanelFlyIn;

// Shows one promoted app at a time on a panel that slides in from a screen edge: it downloads the pictures of one
// app per call until a few apps are ready, then every contentShowTimer seconds closes the panel and slides it in
// again with the next app. The shipped feed text stands in when the feed cannot be downloaded; a feed without any
// app to promote switches the panel off for the rest of the scene.
class CrossPromotionSingleCreator : public engine::Component {
public:
    engine::Ref<AnimationManager> promotionPanelAnimationManager;
    engine::Ref<MenuPanelFlyIn> menuFlyIn;
    int movePosition = 4;
    float contentShowTimer = 16;
    std::string xmlDownloadURL;
    std::string xmlRawFile; // asset path of the shipped feed text
    std::vector<CrossPromotionItemContent> gameContentItems;
    engine::Ref<CrossPromotionItem> crossPromotionDisplayItem;
    int maxLoadAtATime = 1;
    int maxAppCount = 3;

    void OnStart() override;
    void OnUpdate() override;

    void LoadXMLFromWeb();
    void LoadXMLFromFile();
    void ParseXmlText();
    bool XMLItemInList(const CrossPromotionXMLItem& item, const std::vector<CrossPromotionXMLItem>& xmlList) const;
    void LoadAndShowAnotherApp();
    void ShowNextApp();
    void ShowNextContent();

    /// Index in gameContentItems of the app shown, -1 before the first.
    int CurrentContentIndex() const { return currentContentIndex; }
    /// Usable apps of the feed still in play.
    size_t UsableAppCount() const { return allXMLItems.size(); }

private:
    engine::Routine DownloadFeed();
    engine::Routine GetSingleTexture(CrossPromotionXMLItem xmlItem);
    engine::Routine WaitAndShowNextApp();
    void SetPanelSpeed(float speed);

    float currentShowTimer = 16;
    std::string xmlLoadedText;
    bool xmlLoadedFromFile_ = false;
    int currentContentIndex = -1;
    std::vector<CrossPromotionXMLItem> allXMLItems;
    std::vector<CrossPromotionXMLItem> XMLItemsForDownload;
};

} // namespace game
