/*
 * Reads the text of a cross-promotion feed into entries and compares entries by app.
 * ParseCrossPromotionFeed parses the XML, selects the game elements and takes the first six child
 * nodes of each by position, with InnerMarkup for the single values and Addresses for the two
 * screenshot containers. An error comes with an empty list, whatever was read before it. The parse
 * and print options belong together, since both leave entity references as written.
 */
#include "engagement/cross_promotion_feed.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace game {

namespace {

constexpr int kChildrenPerGame = 6;

// Comments and processing instructions count as nodes; entities stay encoded; whitespace-only text is dropped.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_comments | pugi::parse_pi) & ~pugi::parse_escapes;
// Escaping has to be off here too: the parser leaves an ampersand entity undecoded, and escaping
// on output would encode its ampersand a second time.
constexpr unsigned kPrintOptions = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;

// The markup inside a node exactly as it was written: the children of an element, the text of a text node.
std::string InnerMarkup(const pugi::xml_node& node) {
    switch (node.type()) {
    case pugi::node_pcdata:
        return node.value();
    case pugi::node_element: {
        std::ostringstream out;
        for (const pugi::xml_node& child : node.children()) {
            child.print(out, "", kPrintOptions);
        }
        return out.str();
    }
    default:
        // A comment or a processing instruction has no inner markup.
        return {};
    }
}

std::vector<std::string> Addresses(const pugi::xml_node& container) {
    std::vector<std::string> addresses;
    // A text node or a comment in the container's position means no addresses, not an error.
    if (container.type() != pugi::node_element) {
        return addresses;
    }
    for (const pugi::xml_node& child : container.children()) {
        std::string value = InnerMarkup(child);
        // Empty children do not use up a place; addresses after the twelfth are dropped silently.
        if (!value.empty() && addresses.size() < kMaxScreenshotsPerOrientation) {
            addresses.push_back(std::move(value));
        }
    }
    return addresses;
}

} // namespace

CrossPromotionXMLItem::CrossPromotionXMLItem(std::string appIdentifier, std::string storeId, std::string name,
                                             std::string icon, std::vector<std::string> portraits,
                                             std::vector<std::string> landscapes)
    : appIdentifierForPlayStore(std::move(appIdentifier)), appStoreID(std::move(storeId)), gameName(std::move(name)),
      gameIcon(std::move(icon)), portraitURLs(std::move(portraits)), landscapeURLs(std::move(landscapes)) {}

bool CrossPromotionXMLItem::SameApp(const CrossPromotionXMLItem& other) const {
    return appIdentifierForPlayStore == other.appIdentifierForPlayStore && appStoreID == other.appStoreID;
}

CrossPromotionItemContent::CrossPromotionItemContent(std::string appIdentifier, std::string storeId, std::string name,
                                                     std::shared_ptr<PromotionPicture> icon,
                                                     PromotionPictureList portraits, PromotionPictureList landscapes)
    : appIdentifierForPlayStore(std::move(appIdentifier)), appStoreID(std::move(storeId)), gameName(std::move(name)),
      gameIcon(std::move(icon)), portraitScreenshots(std::move(portraits)),
      landscapeScreenshots(std::move(landscapes)) {}

CrossPromotionFeed ParseCrossPromotionFeed(std::string_view text) {
    CrossPromotionFeed feed;
    if (text.empty()) {
        feed.error = "the feed text is empty";
        return feed;
    }
    pugi::xml_document document;
    // load_buffer works on its own copy, so the document does not depend on the caller's text.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseOptions);
    if (!parsed) {
        feed.error = std::string("the feed is not well-formed XML: ") + parsed.description() + " at offset " +
                     std::to_string(parsed.offset);
        return feed;
    }
    // Finding no matching game is not an error: the result is then an empty list with Ok() true.
    const pugi::xpath_node_set games = document.select_nodes("//vornalis/game");
    for (const pugi::xpath_node& selected : games) {
        const pugi::xml_node game = selected.node();
        std::vector<pugi::xml_node> children;
        for (const pugi::xml_node& child : game.children()) {
            children.push_back(child);
            if (children.size() == kChildrenPerGame) {
                // Nodes from the seventh on are ignored, so a game may carry further ones.
                break;
            }
        }
        if (children.size() < kChildrenPerGame) {
            // One short game rejects the whole feed, so entries read before it are thrown away as
            // well.
            feed.items.clear();
            feed.error = "a game entry has fewer than six child nodes";
            return feed;
        }
        // Games beyond the limit are still checked for their six nodes: a short one at position
        // 101 empties the list too.
        if (feed.items.size() < kMaxFeedEntries) {
            feed.items.emplace_back(InnerMarkup(children[0]), InnerMarkup(children[1]), InnerMarkup(children[2]),
                                    InnerMarkup(children[3]), Addresses(children[4]), Addresses(children[5]));
        }
    }
    return feed;
}

bool XMLItemInList(const CrossPromotionXMLItem& item, const std::vector<CrossPromotionXMLItem>& list) {
    return std::any_of(list.begin(), list.end(), [&item](const auto& entry) { return entry.SameApp(item); });
}

} // namespace game
