// Reads arbitrary text as a cross-promotion feed. The reader must return entries or an error, never crash, and
// keep to its bounds whatever the text claims.
#include "engagement/cross_promotion_feed.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::CrossPromotionFeed feed = game::ParseCrossPromotionFeed(text);
    if (feed.items.size() > game::kMaxFeedEntries || (!feed.Ok() && !feed.items.empty())) {
        __builtin_trap();
    }
    for (const game::CrossPromotionXMLItem& item : feed.items) {
        if (item.portraitURLs.size() > game::kMaxScreenshotsPerOrientation ||
            item.landscapeURLs.size() > game::kMaxScreenshotsPerOrientation) {
            __builtin_trap();
        }
    }
    return 0;
}
