#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engagement/promotion_picture.h"
#include "engine/scene/routine.h"
#include "platform/web_request.h"

namespace engine {
class World;
} // namespace engine

namespace game {

struct CrossPromotionXMLItem;

// Limits of the cross-promotion downloads: a feed is small text, a picture a modest PNG or JPEG.
struct CrossPromotionLimits {
    size_t maxFeedBytes = 256 * 1024;
    size_t maxPictureBytes = 4 * 1024 * 1024;
    long maxPicturePixels = 2048L * 2048L;
    long connectTimeoutMs = 5'000;
    long feedTimeoutMs = 15'000;
    long pictureTimeoutMs = 20'000;
    long maxRedirects = 3;
};

// The limits in force; tests shorten the time-outs.
CrossPromotionLimits& CrossPromotionRequestLimits();

// Folder under the asset root that a shipped feed's picture names are read from.
inline constexpr const char* kShippedFeedFolder = "feed";

// Outcome of one feed download.
struct FeedDownload {
    bool ok = false;
    bool noAddress = false; // no feed address is set: the shipped feed is meant, nothing failed
    std::string text;
    std::string error;
};

// Outcome of one picture request.
struct PictureDownload {
    bool ok = false;
    std::shared_ptr<PromotionPicture> picture; // set when ok; its texture is made when a card needs it
    int width = 0;
    int height = 0;
    std::string error;
};

// Request options of a feed and of a picture.
platform::WebRequestOptions FeedRequestOptions();
platform::WebRequestOptions PictureRequestOptions();

// The feed text of a finished request, or why it cannot be used: a network or HTTP error, a body served as
// something other than text, or text that is not a readable feed (so the shipped feed stands in for it too).
FeedDownload FeedFromResponse(const platform::WebRequest& response);

// Writes why a feed download gave no text: an error line, or a plain line when no address is set.
void LogFeedFailure(const FeedDownload& feed);

// GETs the feed at url and waits for it without blocking a frame.
engine::Routine DownloadFeedText(engine::World& world, std::string url, FeedDownload& out);

// Fetches one picture and waits for it: over http or https, or, for a shipped feed only, a file of the asset
// folder's feed folder named by a relative path that cannot leave it, read at the next frame. Decoded under the pixel
// limit to check it, then kept as its file's bytes (or as a texture when the file is larger than its pixels); a
// failure of any kind leaves out.ok false with a reason.
engine::Routine DownloadPicture(engine::World& world, std::string address, bool fromShippedFeed, PictureDownload& out);

// Every picture of one feed entry: its icon, portrait and landscape screenshots, in the feed's order.
struct ItemPictures {
    std::shared_ptr<PromotionPicture> icon;
    PromotionPictureList portraits;
    PromotionPictureList landscapes;
    bool failed = false; // at least one picture could not be fetched; each failure was logged
};

// Fetches an entry's pictures one after another; item must outlive the routine.
engine::Routine DownloadItemPictures(engine::World& world, const CrossPromotionXMLItem& item, ItemPictures& out);

// Reads a shipped text asset (a path under the asset folder that cannot leave it), at most maxFeedBytes.
bool ReadShippedText(const engine::World& world, const std::string& assetPath, std::string& text, std::string& error);

} // namespace game
