/*
 * Checks how ParseCrossPromotionFeed turns text into a CrossPromotionFeed and how XMLItemInList
 * compares apps. Game builds a well-formed element with six children, the tests wrap it in
 * different documents, and Ids reduces the result to a list a table row can hold. Ok and the items
 * are checked separately, because a well-formed document without games is a success with an empty
 * list.
 */
#include "engagement/cross_promotion_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::CrossPromotionXMLItem;
using game::ParseCrossPromotionFeed;

// The parser goes by the order of the children, so these tag names are arbitrary: identifier,
// store id, name, icon, portrait container, landscape container. The id is pasted in unescaped,
// which lets a caller pass an entity reference.
std::string Game(const std::string& id, const std::string& store = "1", const std::string& extra = {}) {
    return "<game><a>" + id + "</a><b>" + store + "</b><c>Name " + id + "</c><d>https://x.test/" + id +
           ".png</d><p><u>https://x.test/p1.png</u></p><l><u>https://x.test/l1.png</u></l>" + extra + "</game>";
}

std::vector<std::string> Ids(const game::CrossPromotionFeed& feed) {
    std::vector<std::string> ids;
    for (const auto& item : feed.items) {
        ids.push_back(item.appIdentifierForPlayStore);
    }
    return ids;
}

TEST(CrossPromotionFeed, SelectsGamesDirectlyUnderVornalisAnywhereInDocumentOrder) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> ids;
        bool ok;
    };
    // Failed rows expect an empty list too: in the last one the first game is complete, but the
    // second has five children instead of six, and both are lost.
    const std::vector<Case> cases = {
        {"plain", "<vornalis>" + Game("a") + Game("b") + "</vornalis>", {"a", "b"}, true},
        {"nested vornalis", "<root><x><vornalis>" + Game("a") + "</vornalis></x></root>", {"a"}, true},
        {"game under another element",
         "<vornalis><other>" + Game("a") + "</other>" + Game("b") + "</vornalis>",
         {"b"},
         true},
        {"no vornalis", "<feed>" + Game("a") + "</feed>", {}, true},
        {"two feeds",
         "<r><vornalis>" + Game("a") + "</vornalis><vornalis>" + Game("b") + "</vornalis></r>",
         {"a", "b"},
         true},
        {"duplicates are the creators' business",
         "<vornalis>" + Game("a") + Game("a") + "</vornalis>",
         {"a", "a"},
         true},
        {"empty identifier is read as empty", "<vornalis>" + Game("") + "</vornalis>", {""}, true},
        {"malformed", "<vornalis>" + Game("a") + "<vornalis>", {}, false},
        {"not xml", "this is not a feed", {}, false},
        {"empty", "", {}, false},
        {"one short game spoils the parse",
         "<vornalis>" + Game("a") + "<game><a>b</a><b>1</b><c>n</c><d>i</d><p/></game></vornalis>",
         {},
         false},
    };
    for (const Case& c : cases) {
        const game::CrossPromotionFeed feed = ParseCrossPromotionFeed(c.text);
        EXPECT_EQ(Ids(feed), c.ids) << c.what;
        EXPECT_EQ(feed.Ok(), c.ok) << c.what << ": " << feed.error;
    }
}

TEST(CrossPromotionFeed, ChildrenCountByPositionWithCommentsAndRawMarkup) {
    // The two games use different and even repeated tag names for the same fields, so looking
    // children up by name would fail here.
    const std::string text = R"(<?xml version="1.0"?>
<vornalis>
  <game>
    <!-- a comment takes the first position -->
    <id>com.example.a</id>
    <store>42</store>
    <whatever>https://x.test/icon.png?a=1&amp;b=2</whatever>
    <shots>
      <s>https://x.test/1.png</s>
      <s></s>
      <!-- note -->
      <s>https://x.test/2.png</s>
    </shots>
    <wide><s>https://x.test/w.png</s></wide>
    <ignored>seventh</ignored>
  </game>
  <game>
    <n>com.example.b</n><n>7</n><n>Fish &amp; Chips <b>bold</b></n><n>https://x.test/i.png?x=1&amp;y=2</n>
    <n><u>https://x.test/p.png</u></n>
    <n/>
    <n>extra children are ignored</n>
  </game>
</vornalis>)";
    const game::CrossPromotionFeed feed = ParseCrossPromotionFeed(text);
    ASSERT_TRUE(feed.Ok()) << feed.error;
    ASSERT_EQ(feed.items.size(), 2u);

    // The comment is position 1, so every field moves one place: the identifier is empty (the creators drop it).
    const CrossPromotionXMLItem& shifted = feed.items[0];
    EXPECT_EQ(shifted.appIdentifierForPlayStore, "");
    EXPECT_EQ(shifted.appStoreID, "com.example.a");
    EXPECT_EQ(shifted.gameName, "42");
    EXPECT_EQ(shifted.gameIcon, "https://x.test/icon.png?a=1&amp;b=2");
    // Inside a container, the empty element and the comment have no inner markup and give no address.
    EXPECT_EQ(shifted.portraitURLs, (std::vector<std::string>{"https://x.test/1.png", "https://x.test/2.png"}));
    EXPECT_EQ(shifted.landscapeURLs, (std::vector<std::string>{"https://x.test/w.png"}));

    const CrossPromotionXMLItem& plain = feed.items[1];
    EXPECT_EQ(plain.appIdentifierForPlayStore, "com.example.b");
    EXPECT_EQ(plain.appStoreID, "7");
    // A field is the element's inner markup as written: the nested tags and the ampersand escape
    // both survive undecoded.
    EXPECT_EQ(plain.gameName, "Fish &amp; Chips <b>bold</b>");
    EXPECT_EQ(plain.gameIcon, "https://x.test/i.png?x=1&amp;y=2");
    EXPECT_EQ(plain.portraitURLs, (std::vector<std::string>{"https://x.test/p.png"}));
    // A self-closed sixth child meets the six-child rule and gives an empty list; leaving it out
    // would fail the parse.
    EXPECT_TRUE(plain.landscapeURLs.empty());
}

TEST(CrossPromotionFeed, SameAppNeedsBothIdentifiersExactly) {
    const CrossPromotionXMLItem item("com.a", "1", "A", "", {}, {});
    // Each entry misses on one half of the key: the first on the store id, the second on letter
    // case alone.
    const std::vector<CrossPromotionXMLItem> list = {{"com.a", "2", "", "", {}, {}}, {"COM.A", "1", "", "", {}, {}}};
    EXPECT_FALSE(game::XMLItemInList(item, list));
    EXPECT_TRUE(game::XMLItemInList(item, {{"com.a", "1", "other name", "other icon", {"p"}, {}}}));
    EXPECT_FALSE(game::XMLItemInList(item, {}));
}

TEST(CrossPromotionFeed, HostileFeedsAreBoundedAndHarmless) {
    // Entities are never expanded, so an entity bomb stays a short text; a huge list is cut to the bounds.
    const std::string bomb = R"(<?xml version="1.0"?><!DOCTYPE v [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                             "<vornalis>" +
                             Game("&b;") + "</vornalis>";
    const game::CrossPromotionFeed expanded = ParseCrossPromotionFeed(bomb);
    ASSERT_EQ(expanded.items.size(), 1u);
    EXPECT_EQ(expanded.items[0].appIdentifierForPlayStore, "&b;");

    std::string many = "<vornalis>";
    std::string shots;
    // Fifty must stay above kMaxScreenshotsPerOrientation, or the size check below no longer shows
    // a cut.
    for (int i = 0; i < 50; ++i) {
        shots += "<u>https://x.test/" + std::to_string(i) + ".png</u>";
    }
    // Each game needs all six children, since a shorter one would fail the whole parse before the
    // bound is tested.
    for (size_t i = 0; i < game::kMaxFeedEntries + 20; ++i) {
        many += "<game><a>id" + std::to_string(i) + "</a><b>1</b><c>n</c><d>i</d><p>" + shots + "</p><l/></game>";
    }
    many += "</vornalis>";
    const game::CrossPromotionFeed bounded = ParseCrossPromotionFeed(many);
    ASSERT_EQ(bounded.items.size(), game::kMaxFeedEntries);
    EXPECT_EQ(bounded.items[0].portraitURLs.size(), game::kMaxScreenshotsPerOrientation);

    // Binary noise and a stray NUL never crash the reader.
    const std::string noise("<vornalis>\0\xff\xfe<game>", 20);
    EXPECT_FALSE(ParseCrossPromotionFeed(noise).Ok());
}

} // namespace
