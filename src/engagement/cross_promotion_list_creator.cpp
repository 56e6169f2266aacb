/*
 * Turns the feed text into cards through repeated checks. OnStart starts a routine that fetches
 * the text, while OnUpdate calls ParseXmlText whether or not the text has arrived, because a check
 * that finds no entries is repeated later. An app sits in XMLItemsWithStartedDownload while its
 * pictures load and in parsedXMLItems once they are in; only an app in neither list is started.
 * Checks do nothing until AllowDownload is called.
 */
#include "engagement/cross_promotion_list_creator.h"

#include <algorithm>

#include "behaviours/shuffle_array.h"
#include "engagement/cross_promotion_downloads.h"
#include "engagement/cross_promotion_item.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/scroll_rect.h"
#include "platform/services.h"

namespace game {

namespace {

// The list keeps loading while its scroll position stays within this distance of the origin.
constexpr float kLargestScrollLengthForLoading = 1.2f;

// Erases at most the first match; a list without the app stays as it is.
void RemoveSameApp(std::vector<CrossPromotionXMLItem>& list, const CrossPromotionXMLItem& item) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&item](const auto& entry) { return entry.SameApp(item); });
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

void CrossPromotionListCreator::OnStart() {
    gameContentItems.clear();
    XMLItemsWithStartedDownload.clear();
    parsedXMLItems.clear();
    LoadXMLFromWeb();
}

void CrossPromotionListCreator::OnUpdate() {
    loadCheckTimer -= GetTime().deltaTime;
    const float scrollLength = myScrollRect ? glm::length(myScrollRect->NormalizedPosition()) : 0.0f;
    // The first check that gets past the guards in ParseXmlText ignores both timer and scroll
    // position. Later ones need both: a position of (0, 1) has length 1 and passes, (1, 1) has
    // about 1.41 and does not.
    if (!triedLoadingContent || (loadCheckTimer <= 0.0f && scrollLength <= kLargestScrollLengthForLoading)) {
        ParseXmlText();
    }
}

void CrossPromotionListCreator::LoadXMLFromWeb() {
    StartRoutine(DownloadFeed());
}

engine::Routine CrossPromotionListCreator::DownloadFeed() {
    FeedDownload feed;
    co_await DownloadFeedText(GetWorld(), xmlDownloadURL, feed);
    if (!feed.ok) {
        LogFeedFailure(feed);
        LoadXMLFromFile();
        // Without an address nothing failed, so the player is not told of a missing connection.
        ShowNoConnection(!feed.noAddress);
        co_return;
    }
    ShowNoConnection(false);
    xmlLoadedText = std::move(feed.text);
    xmlLoadedFromFile_ = false;
}

// Text and origin flag change together and only after a successful read, so a failed read leaves
// the earlier text in use.
void CrossPromotionListCreator::LoadXMLFromFile() {
    if (xmlRawFile.empty()) {
        return;
    }
    std::string text;
    std::string error;
    if (!ReadShippedText(GetWorld(), xmlRawFile, text, error)) {
        engine::Log::Error("Cross promotion fallback feed: " + error);
        return;
    }
    xmlLoadedText = std::move(text);
    xmlLoadedFromFile_ = true;
}

std::vector<CrossPromotionXMLItem> CrossPromotionListCreator::ParseEntries() const {
    CrossPromotionFeed feed = ParseCrossPromotionFeed(xmlLoadedText);
    std::vector<CrossPromotionXMLItem> entries;
    for (CrossPromotionXMLItem& item : feed.items) {
        // The first entry of an app wins. Entries without a Play Store identifier are dropped
        // here, so the counts in ParseXmlText cover only apps that can be listed.
        if (item.appIdentifierForPlayStore.empty() || game::XMLItemInList(item, entries)) {
            continue;
        }
        item.fromShippedFeed = xmlLoadedFromFile_;
        entries.push_back(std::move(item));
    }
    return entries;
}

void CrossPromotionListCreator::ParseXmlText() {
    if (allContentHasBeenDownloaded || !allowDownloadingContent) {
        return;
    }
    // Set before the early returns below, so that a check that finds nothing is also repeated
    // after a second instead of on every frame.
    loadCheckTimer = 1;
    triedLoadingContent = true;
    std::vector<CrossPromotionXMLItem> entries = ParseEntries();
    engine::Log::Info("Cross Promotion List parsed");
    ShuffleArray::ShuffleList(entries);
    if (entries.empty()) {
        return;
    }
    // The running app is never downloaded, so it does not count towards a complete list (else the list would
    // check for ever and keep its loading symbol).
    const std::string& ownIdentifier = platform::GetAppInfo().PackageIdentifier();
    const auto listable = static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return entry.appIdentifierForPlayStore != ownIdentifier;
    }));
    // Only finished downloads count here, so the loading symbol stays until a check after the last
    // card has come in.
    if (gameContentItems.size() >= listable) {
        allContentHasBeenDownloaded = true;
        if (loadingSymbolObject) {
            loadingSymbolObject->SetActive(false);
        }
        return;
    }
    // Limits the starts per check, not the downloads running at once; skipped entries do not
    // count. With 8 listable apps and a limit of 6, the first check starts 6 and the next one the
    // other 2, even if the first 6 are still loading.
    int started = 0;
    for (const CrossPromotionXMLItem& entry : entries) {
        if (started >= loadCountAtATime) {
            break;
        }
        if (game::XMLItemInList(entry, XMLItemsWithStartedDownload) || game::XMLItemInList(entry, parsedXMLItems) ||
            entry.appIdentifierForPlayStore == ownIdentifier) {
            continue;
        }
        // Listed before the routine starts, since the routine takes the entry out again when it
        // ends.
        XMLItemsWithStartedDownload.push_back(entry);
        StartRoutine(GetSingleTexture(entry));
        ++started;
    }
}

bool CrossPromotionListCreator::XMLItemInList(const CrossPromotionXMLItem& item,
                                              const std::vector<CrossPromotionXMLItem>& xmlList) const {
    return game::XMLItemInList(item, xmlList);
}

void CrossPromotionListCreator::AllowDownload() {
    allowDownloadingContent = true;
}

// The entry is taken by value because the vector it comes from is gone once ParseXmlText returns,
// while this routine is still waiting.
engine::Routine CrossPromotionListCreator::GetSingleTexture(CrossPromotionXMLItem xmlItem) {
    ItemPictures pictures;
    co_await DownloadItemPictures(GetWorld(), xmlItem, pictures);
    if (pictures.failed) {
        ShowNoConnection(true);
    } else {
        gameContentItems.emplace_back(xmlItem.appIdentifierForPlayStore, xmlItem.appStoreID, xmlItem.gameName,
                                      std::move(pictures.icon), std::move(pictures.portraits),
                                      std::move(pictures.landscapes));
        CreateContentItem(gameContentItems.back());
        ShowNoConnection(false);
        parsedXMLItems.push_back(xmlItem);
    }
    // Done after success and failure alike. A failed app is then in neither list, so a later check
    // may start it again; a successful one is kept out by parsedXMLItems.
    RemoveSameApp(XMLItemsWithStartedDownload, xmlItem);
}

void CrossPromotionListCreator::CreateContentItem(const CrossPromotionItemContent& content) {
    const engine::Object* source = crossPromotionItemTemplate.Get();
    if (source == nullptr) {
        engine::Log::Error("Cross promotion list: no item template");
        return;
    }
    engine::Transform* parent = contentParent ? &contentParent->GetTransform() : nullptr;
    engine::Object& entry = GetWorld().Clone(*source, parent);
    // Cards therefore stand in the order in which their downloads finished, not in feed order.
    entry.GetTransform().SetAsLastSibling();
    if (CrossPromotionItem* item = entry.GetComponent<CrossPromotionItem>()) {
        item->SetContent(content);
    }
}

void CrossPromotionListCreator::ShowNoConnection(bool show) {
    if (noConnectionObject) {
        noConnectionObject->SetActive(show);
    }
}

} // namespace game
