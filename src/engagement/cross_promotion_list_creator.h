#pragma once

#include <string>
#include <vector>

#include "engagement/cross_promotion_feed.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/prefab.h"

namespace engine {
class Object;
class ScrollRect;
} // namespace engine

namespace game {

// Fills a scrolling list with promoted apps from the cross-promotion feed: once allowed, it starts the picture
// downloads of a few apps per check, one check a second while the list is near its start, and adds one card per
// app as soon as all of its pictures are in. The shipped feed text stands in when the feed cannot be downloaded.
class CrossPromotionListCreator : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> myScrollRect;
    std::string xmlDownloadURL;
    std::string xmlRawFile; // asset path of the shipped feed text; empty for none
    engine::Prefab crossPromotionItemTemplate;
    engine::Ref<engine::Object> loadingSymbolObject;
    engine::Ref<engine::Object> contentParent;
    engine::Ref<engine::Object> noConnectionObject;
    std::vector<CrossPromotionItemContent> gameContentItems;
    int loadCountAtATime = 6;

    void OnStart() override;
    void OnUpdate() override;

    void LoadXMLFromWeb();
    void LoadXMLFromFile();
    void ParseXmlText();
    bool XMLItemInList(const CrossPromotionXMLItem& item, const std::vector<CrossPromotionXMLItem>& xmlList) const;
    void AllowDownload();
    void CreateContentItem(const CrossPromotionItemContent& content);

    /// Whether every app of the feed is in the list.
    bool AllContentHasBeenDownloaded() const { return allContentHasBeenDownloaded; }
    /// Apps whose pictures are downloading now.
    size_t DownloadsUnderWay() const { return XMLItemsWithStartedDownload.size(); }

private:
    engine::Routine DownloadFeed();
    engine::Routine GetSingleTexture(CrossPromotionXMLItem xmlItem);
    std::vector<CrossPromotionXMLItem> ParseEntries() const;
    void ShowNoConnection(bool show);

    std::string xmlLoadedText;
    bool xmlLoadedFromFile_ = false;
    std::vector<CrossPromotionXMLItem> XMLItemsWithStartedDownload;
    std::vector<CrossPromotionXMLItem> parsedXMLItems;
    float loadCheckTimer = 2;
    bool triedLoadingContent = false;
    bool allowDownloadingContent = false;
    bool allContentHasBeenDownloaded = false;
};

} // namespace game
