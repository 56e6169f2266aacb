#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engagement/promotion_picture.h"

namespace game {

// One entry of the cross-promotion feed as read: the promoted app's store identifiers, name and picture addresses.
struct CrossPromotionXMLItem {
    std::string appIdentifierForPlayStore;
    std::string appStoreID;
    std::string gameName;
    std::string gameIcon;
    std::vector<std::string> portraitURLs;
    std::vector<std::string> landscapeURLs;
    // True when the entry came from the feed shipped with the app, whose pictures may name files of the asset
    // folder; a downloaded feed's pictures are only ever fetched over http or https.
    bool fromShippedFeed = false;

    CrossPromotionXMLItem() = default;
    CrossPromotionXMLItem(std::string appIdentifier, std::string storeId, std::string name, std::string icon,
                          std::vector<std::string> portraits, std::vector<std::string> landscapes);

    /// Same app: both store identifiers equal, compared exactly.
    bool SameApp(const CrossPromotionXMLItem& other) const;
};

// One promoted app with its pictures in: what a cross-promotion card shows.
struct CrossPromotionItemContent {
    std::string appIdentifierForPlayStore;
    std::string appStoreID;
    std::string gameName;
    std::shared_ptr<PromotionPicture> gameIcon;
    PromotionPictureList portraitScreenshots;
    PromotionPictureList landscapeScreenshots;

    CrossPromotionItemContent() = default;
    CrossPromotionItemContent(std::string appIdentifier, std::string storeId, std::string name,
                              std::shared_ptr<PromotionPicture> icon, PromotionPictureList portraits,
                              PromotionPictureList landscapes);
};

// Result of reading a feed text: the entries in document order, or none and the reason.
struct CrossPromotionFeed {
    std::vector<CrossPromotionXMLItem> items;
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Bounds that keep a hostile feed from making the app download without end.
inline constexpr size_t kMaxFeedEntries = 100;
inline constexpr size_t kMaxScreenshotsPerOrientation = 12;

// Reads a feed: every element "game" that is a direct child of an element "vornalis" (XPath "//vornalis/game"),
// in document order. Inside a game the child nodes are taken by position, names ignored: identifier, store id,
// name, icon address, then two containers whose non-empty children are the portrait and landscape addresses.
// Comments are nodes and take a position; whitespace between elements is not a node. Values are the inner markup
// as written, entity references left encoded. Malformed XML or a game with fewer than six child nodes yields no
// entries at all. A pure function of the text, safe on any input.
CrossPromotionFeed ParseCrossPromotionFeed(std::string_view text);

// True when list holds an entry for the same app as item.
bool XMLItemInList(const CrossPromotionXMLItem& item, const std::vector<CrossPromotionXMLItem>& list);

} // namespace game
