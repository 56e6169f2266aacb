/*
 * Runs a cycle around LoadAndShowAnotherApp, which is called when the feed routine ends, when a
 * new app's pictures are in and each time the show timer runs out. Each call closes the panel and
 * then does one of three things: parse the feed, start more downloads, or wait and show the next
 * ready app. allXMLItems holds the ready apps and those still to load, XMLItemsForDownload only
 * the latter, and gameContentItems the ready ones with their pictures. A failed app leaves the
 * first two lists, which lowers the number of apps to wait for.
 */
#include "engagement/cross_promotion_single_creator.h"

#include <algorithm>

#include "behaviours/shuffle_array.h"
#include "core/animation_manager.h"
#include "engagement/cross_promotion_downloads.h"
#include "engagement/cross_promotion_item.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "menus/menu_panel_fly_in.h"
#include "platform/services.h"

namespace game {

namespace {

// Both speeds go to the same animator, so each is set right before the panel is told to close or
// open.
constexpr float kClosingSpeed = 0.3f;
constexpr float kOpeningSpeed = 0.1f;
constexpr float kSecondsBeforeSlideIn = 1.0f;
constexpr float kSecondsBeforeOpening = 1.5f;

void RemoveSameApp(std::vector<CrossPromotionXMLItem>& list, const CrossPromotionXMLItem& item) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&item](const auto& entry) { return entry.SameApp(item); });
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

void CrossPromotionSingleCreator::OnStart() {
    currentShowTimer = contentShowTimer;
    gameContentItems.clear();
    allXMLItems.clear();
    XMLItemsForDownload.clear();
    LoadXMLFromWeb();
}

void CrossPromotionSingleCreator::OnUpdate() {
    currentShowTimer -= GetTime().deltaTime;
    if (currentShowTimer <= 0.0f) {
        // Restarted before the call and independent of downloads, so a tick may also come while
        // pictures are still loading.
        currentShowTimer = contentShowTimer;
        LoadAndShowAnotherApp();
    }
}

void CrossPromotionSingleCreator::LoadXMLFromWeb() {
    StartRoutine(DownloadFeed());
}

engine::Routine CrossPromotionSingleCreator::DownloadFeed() {
    FeedDownload feed;
    co_await DownloadFeedText(GetWorld(), xmlDownloadURL, feed);
    if (!feed.ok) {
        LogFeedFailure(feed);
        LoadXMLFromFile();
    } else {
        xmlLoadedText = std::move(feed.text);
        xmlLoadedFromFile_ = false;
    }
    // Called after success and fallback alike, so the first app does not have to wait for the show
    // timer.
    LoadAndShowAnotherApp();
}

// A failed read leaves the text and its origin flag unchanged.
void CrossPromotionSingleCreator::LoadXMLFromFile() {
    std::string text;
    std::string error;
    if (!ReadShippedText(GetWorld(), xmlRawFile, text, error)) {
        engine::Log::Error("Cross promotion fallback feed: " + error);
        return;
    }
    xmlLoadedText = std::move(text);
    xmlLoadedFromFile_ = true;
}

bool CrossPromotionSingleCreator::XMLItemInList(const CrossPromotionXMLItem& item,
                                                const std::vector<CrossPromotionXMLItem>& xmlList) const {
    return game::XMLItemInList(item, xmlList);
}

void CrossPromotionSingleCreator::SetPanelSpeed(float speed) {
    if (!promotionPanelAnimationManager) {
        return;
    }
    if (engine::Animator* animator = promotionPanelAnimationManager->GetObject().GetComponent<engine::Animator>()) {
        animator->SetSpeed(speed);
    }
}

void CrossPromotionSingleCreator::LoadAndShowAnotherApp() {
    SetPanelSpeed(kClosingSpeed);
    if (promotionPanelAnimationManager) {
        promotionPanelAnimationManager->ClosePanel();
    }
    // True before the first parse, and again when every download has failed, in which case the
    // feed text is parsed anew. ParseXmlText calls back into this method once it has usable apps;
    // the download list is filled by then, so that second call goes on to the downloads.
    if (XMLItemsForDownload.empty() && gameContentItems.empty()) {
        engine::Log::Info("single cross prom. first run through");
        ParseXmlText();
        return;
    }
    const size_t ready = gameContentItems.size();
    // With 5 usable apps and a maxAppCount of 3, showing starts at the third ready app. With 2
    // usable apps it starts at the second, or at the first if the other one fails.
    if (ready == allXMLItems.size() || static_cast<int>(ready) >= maxAppCount) {
        StartRoutine(WaitAndShowNextApp());
        return;
    }
    ShuffleArray::ShuffleList(XMLItemsForDownload);
    // The inner max keeps a negative maxLoadAtATime from turning into a huge unsigned count, which
    // would start every download.
    const size_t count = std::min(XMLItemsForDownload.size(), static_cast<size_t>(std::max(maxLoadAtATime, 0)));
    for (size_t i = 0; i < count; ++i) {
        // The entry stays in the list while it loads and leaves it in GetSingleTexture, which
        // works on its own copy because the list may be shuffled or shortened meanwhile.
        StartRoutine(GetSingleTexture(XMLItemsForDownload[i]));
    }
}

void CrossPromotionSingleCreator::ParseXmlText() {
    const CrossPromotionFeed feed = ParseCrossPromotionFeed(xmlLoadedText);
    if (!feed.Ok()) {
        // Nothing usable was read, so nothing changes; the next timer change reads the text again.
        engine::Log::Error("Cross promotion feed: " + feed.error);
        return;
    }
    const std::string& ownIdentifier = platform::GetAppInfo().PackageIdentifier();
    for (CrossPromotionXMLItem item : feed.items) {
        item.fromShippedFeed = xmlLoadedFromFile_;
        if (!game::XMLItemInList(item, allXMLItems)) {
            allXMLItems.push_back(item);
        }
        if (!game::XMLItemInList(item, XMLItemsForDownload)) {
            XMLItemsForDownload.push_back(item);
        }
        // Takes the entry out of both lists again, so neither an app without a Play Store
        // identifier nor the running game counts as usable.
        if (item.appIdentifierForPlayStore.empty() || item.appIdentifierForPlayStore == ownIdentifier) {
            RemoveSameApp(allXMLItems, item);
            RemoveSameApp(XMLItemsForDownload, item);
        }
    }
    ShuffleArray::ShuffleList(allXMLItems);
    if (allXMLItems.empty()) {
        GetObject().SetActive(false);
        return;
    }
    LoadAndShowAnotherApp();
}

engine::Routine CrossPromotionSingleCreator::WaitAndShowNextApp() {
    // The panel closes meanwhile; the card decodes the next app's first pictures before it slides in again.
    if (crossPromotionDisplayItem && !gameContentItems.empty()) {
        // Same wrap-around as in ShowNextContent: from -1 the next index is 0, and with 3 ready
        // apps index 2 is followed by 0. currentContentIndex itself must not advance here, as
        // ShowNextContent does that after the wait.
        const size_t next = static_cast<size_t>(currentContentIndex + 1) % gameContentItems.size();
        crossPromotionDisplayItem->PrepareContent(gameContentItems[next]);
    }
    co_await engine::WaitForSeconds(kSecondsBeforeSlideIn);
    ShowNextApp();
}

void CrossPromotionSingleCreator::ShowNextApp() {
    if (menuFlyIn) {
        menuFlyIn->MoveIn(movePosition);
    }
    SetPanelSpeed(kOpeningSpeed);
    if (promotionPanelAnimationManager) {
        promotionPanelAnimationManager->WaitAndOpen(kSecondsBeforeOpening);
    }
    ShowNextContent();
}

// With one ready app the index returns to 0 each time, so the same app is set again.
void CrossPromotionSingleCreator::ShowNextContent() {
    if (gameContentItems.empty()) {
        return;
    }
    ++currentContentIndex;
    if (currentContentIndex >= static_cast<int>(gameContentItems.size())) {
        currentContentIndex = 0;
    }
    if (crossPromotionDisplayItem) {
        crossPromotionDisplayItem->SetContent(gameContentItems[static_cast<size_t>(currentContentIndex)]);
        // Both steps follow SetContent so that they work on the new app's screenshots instead of
        // those of the app shown before.
        crossPromotionDisplayItem->NextPortraitScreenshots();
        crossPromotionDisplayItem->NextLandscapeScreenshots();
    }
}

engine::Routine CrossPromotionSingleCreator::GetSingleTexture(CrossPromotionXMLItem xmlItem) {
    ItemPictures pictures;
    co_await DownloadItemPictures(GetWorld(), xmlItem, pictures);
    if (pictures.failed) {
        // Leaving allXMLItems as well lets the ready count reach the total without this app. No
        // new attempt starts from here; the next call comes from the show timer or another
        // finished download.
        RemoveSameApp(allXMLItems, xmlItem);
        RemoveSameApp(XMLItemsForDownload, xmlItem);
        co_return;
    }
    // The entry leaves the download list before the next download is picked, so a ready app is never fetched
    // again; one started twice while its first download ran is kept once.
    RemoveSameApp(XMLItemsForDownload, xmlItem);
    const bool alreadyReady = std::any_of(gameContentItems.begin(), gameContentItems.end(), [&xmlItem](const auto& c) {
        return c.appIdentifierForPlayStore == xmlItem.appIdentifierForPlayStore && c.appStoreID == xmlItem.appStoreID;
    });
    if (!alreadyReady) {
        gameContentItems.emplace_back(xmlItem.appIdentifierForPlayStore, xmlItem.appStoreID, xmlItem.gameName,
                                      std::move(pictures.icon), std::move(pictures.portraits),
                                      std::move(pictures.landscapes));
        // Continues the chain: this call starts the next download or, with enough apps ready, the
        // first showing. A duplicate result skips it, so it does not close the panel out of turn.
        LoadAndShowAnotherApp();
    }
}

} // namespace game
