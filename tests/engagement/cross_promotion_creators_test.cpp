/*
 * Tests the two components that show apps from an XML feed: one cycles through them on a single
 * card, the other fills a list. Each scene gets a feed address and a shipped feed file; the
 * component downloads the feed, falls back to the file if that fails, then loads the pictures and
 * publishes the finished apps in gameContentItems. Some tests answer requests from a fake web
 * service, others run the real transport against a loopback server to produce slow, cut off or
 * redirected replies. As loading spreads over many steps, the tests step the host until a
 * condition holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engagement/cross_promotion_item.h"
#include "engagement/cross_promotion_list_creator.h"
#include "engagement/cross_promotion_single_creator.h"
#include "engagement_fixture.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "platform/loopback_http_server.h"
#include "platform/web_request.h"

namespace {

using platform_test::LoopbackHttpServer;

// Also tells which feed was used, since the names in the loopback feed don't occur here.
const std::set<std::string> kShippedNames = {"Tanks", "Snake Curves", "Dot Wars", "Meteors"};

// Builds a panel whose creator, animator and fly-in share one object, with the card as its child.
// The card has landscape slots but no portrait ones, which decides the pictures that get textures.
// The arguments are pasted into the JSON as they are, so they must not contain quotes or
// backslashes.
std::string SingleScene(const std::string& url, int maxAppCount = 3,
                        const std::string& rawFile = "feed/cross_promotion.xml", float contentShowTimer = 16) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "id": "panel", "rect": {"sizeDelta": [400, 200]},
       "components": [{"type": "CanvasGroup"},
                      {"type": "Animator", "controller": "animations/engagement/promo_open_close.json"},
                      {"type": "AnimationManager"},
                      {"type": "MenuPanelFlyIn", "positionT": 1, "startPosition": "Right", "targetPosition": "Right"},
                      {"type": "CrossPromotionSingleCreator", "promotionPanelAnimationManager": "#panel",
                       "menuFlyIn": "#panel", "crossPromotionDisplayItem": "#card", "xmlDownloadURL": ")" +
           url + R"(", "xmlRawFile": ")" + rawFile + R"(", "maxAppCount": )" + std::to_string(maxAppCount) +
           R"(, "contentShowTimer": )" + std::to_string(contentShowTimer) + R"(}],
       "children": [{"name": "Content", "id": "card", "rect": {"sizeDelta": [400, 200]},
         "components": [{"type": "CrossPromotionItem", "icon_Image": "#icon", "gameNameTextMesh": "#name",
                         "screenshotLandscape_Image": ["#shot"], "screenshotLandscape_ImageBehind": ["#back"]}],
         "children": [{"name": "Icon", "id": "icon", "rect": {}, "components": [{"type": "RawImage"}]},
                      {"name": "Name", "id": "name", "rect": {}, "components": [{"type": "Text"}]},
                      {"name": "Back", "id": "back", "rect": {}, "components": [{"type": "RawImage"}]},
                      {"name": "Shot", "id": "shot", "rect": {}, "components": [{"type": "RawImage"}]}]}]}]}]})";
}

// The loading sign starts visible and the offline sign starts inactive, so a test can tell that
// the creator switched either of them. Entries made from the template go under Content, which
// starts with no children.
std::string ListScene(const std::string& url) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "List", "id": "list", "rect": {"sizeDelta": [400, 600]},
       "components": [{"type": "CrossPromotionListCreator", "xmlDownloadURL": ")" +
           url + R"(", "xmlRawFile": "feed/cross_promotion.xml",
                       "crossPromotionItemTemplate": "prefabs/engagement/cross_promotion_list_entry.json",
                       "loadingSymbolObject": "#loading", "contentParent": "#content",
                       "noConnectionObject": "#offline"}],
       "children": [{"name": "Content", "id": "content", "rect": {}},
                    {"name": "Loading", "id": "loading", "rect": {}},
                    {"name": "Offline", "id": "offline", "active": false, "rect": {}}]}]}]})";
}

// Sorts the names so that comparisons don't depend on the order in which apps were picked or
// finished loading.
std::vector<std::string> ReadyNames(const std::vector<game::CrossPromotionItemContent>& items) {
    std::vector<std::string> names;
    for (const auto& item : items) {
        names.push_back(item.gameName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A feed of two apps whose pictures live on the loopback server under the given paths.
std::string LoopbackFeed(const LoopbackHttpServer& server, const std::string& secondIcon = "/icon2.png") {
    // Both apps point to the same screenshot, and only the second icon address can be changed. A
    // test can thus make one app fail while the other stays complete.
    auto game = [&](const std::string& id, const std::string& name, const std::string& icon) {
        return "<game><a>" + id + "</a><b>9</b><c>" + name + "</c><d>" + server.Url(icon) + "</d><p/><l><u>" +
               server.Url("/shot.png") + "</u></l></game>";
    };
    return "<vornalis>" + game("com.test.one", "Loopback One", "/icon1.png") +
           game("com.test.two", "Loopback Two", secondIcon) + "</vornalis>";
}

class CrossPromotionCreatorTest : public engagement_test::EngagementTest {
protected:
    // Looks the component up on each call, so it follows the latest Load. The argument true
    // matters to the test in which the creator deactivates its own object and is still read
    // through this helper. Taking the first element requires that a scene with a creator is
    // loaded.
    game::CrossPromotionSingleCreator* Single() { return World().FindAll<game::CrossPromotionSingleCreator>(true)[0]; }
    game::CrossPromotionItem* Card() { return World().FindAll<game::CrossPromotionItem>(true)[0]; }

    // Installs the real transport and serves pictures that decode.
    void ServeOnLoopback() {
        ASSERT_TRUE(server.Ok());
        // Takes the place of the fake web service for the rest of the test, so requests are then
        // read from the server and not from fakes.web. The tests call this before loading a scene,
        // because a loaded creator soon starts its download.
        platform::Services::Emplace<platform::CurlWebRequests>();
        const std::string png = PngBytes(8, 6);
        server.Route("/icon1.png", LoopbackHttpServer::Response("200 OK", png, "image/png"));
        server.Route("/icon2.png", LoopbackHttpServer::Response("200 OK", png, "image/png"));
        server.Route("/shot.png", LoopbackHttpServer::Response("200 OK", png, "image/png"));
    }

    // GoogleTest makes a new fixture object for each test, so routes and recorded requests don't
    // carry over to the next one.
    LoopbackHttpServer server;
};

TEST_F(CrossPromotionCreatorTest, SingleCreatorOfflineShowsShippedAppsOneAtATime) {
    // No response is set for this address in the fake service, so the download fails and the
    // shipped feed has to step in.
    ASSERT_TRUE(Load(SingleScene("https://feed.invalid/feed.xml")));
    ASSERT_TRUE(StepUntil([&] { return Single()->CurrentContentIndex() == 0; }, 10));

    // Three of the four shipped apps; the collection itself is never among them.
    EXPECT_EQ(Single()->UsableAppCount(), 4u);
    // Stops the test on a wrong size, because the lines below index into this list.
    ASSERT_EQ(Single()->gameContentItems.size(), 3u);
    for (const auto& item : Single()->gameContentItems) {
        // Only membership is checked, as the test doesn't rely on which three of the four apps are
        // chosen.
        EXPECT_TRUE(kShippedNames.count(item.gameName)) << item.gameName;
        ASSERT_NE(item.gameIcon, nullptr);
        EXPECT_EQ(item.gameIcon->Width(), 256);
        EXPECT_EQ(item.landscapeScreenshots.size(), 2u);
    }
    EXPECT_EQ(Card()->gameName, Single()->gameContentItems[0].gameName);
    // Only the shown app's icon and landscapes are in textures (the card has no portrait slots).
    const auto& shown = Single()->gameContentItems[0];
    EXPECT_NE(shown.gameIcon->Texture(), nullptr);
    EXPECT_NE(shown.landscapeScreenshots[0]->Texture(), nullptr);
    EXPECT_EQ(shown.portraitScreenshots[0]->Texture(), nullptr);
    for (size_t i = 1; i < Single()->gameContentItems.size(); ++i) {
        const auto& waiting = Single()->gameContentItems[i];
        EXPECT_EQ(waiting.gameIcon->Texture(), nullptr) << waiting.gameName;
        EXPECT_EQ(waiting.landscapeScreenshots[0]->Texture(), nullptr) << waiting.gameName;
    }
    EXPECT_EQ(fakes.analytics.Count("CrossPromotionShown"), 1u);
    // The feed is the only address asked for, so the shipped pictures were not requested over the
    // web.
    EXPECT_EQ(fakes.web.Requested(), std::vector<std::string>{"https://feed.invalid/feed.xml"});

    // Every 16 s the panel closes and the next app slides in, round and round.
    host->StepSeconds(16.5);
    // The extra half second after the 16 leaves time for the change of content itself.
    EXPECT_EQ(Single()->CurrentContentIndex(), 1);
    // Another 32 seconds hold two changes: from 1 to 2, then from 2 back to 0, as there are three
    // apps.
    host->StepSeconds(32);
    EXPECT_EQ(Single()->CurrentContentIndex(), 0);
    EXPECT_EQ(Single()->gameContentItems.size(), 3u);
}

TEST_F(CrossPromotionCreatorTest, SingleCreatorWithOnlyTheRunningAppSwitchesItselfOff) {
    // The first entry carries the id of the running app and the second has an empty id. Neither is
    // usable, so nothing is left to show. The download itself worked, so the shipped feed isn't
    // brought in as a replacement.
    fakes.web.SetResponse("https://feed.test/own.xml", 200,
                          "<vornalis><game><a>com.example.partygames</a><b>1</b><c>Us</c><d>x</d><p/><l/></game>"
                          "<game><a></a><b>2</b><c>Nobody</c><d>y</d><p/><l/></game></vornalis>",
                          "application/xml");
    ASSERT_TRUE(Load(SingleScene("https://feed.test/own.xml")));
    host->Step(3);
    EXPECT_FALSE(Single()->GetObject().ActiveSelf());
    // The one request is the feed; no picture is fetched for an entry that has been ruled out.
    EXPECT_EQ(fakes.web.Requested().size(), 1u);
}

TEST_F(CrossPromotionCreatorTest, BrokenFeedDownloadsFallBackToTheShippedFeed) {
    ServeOnLoopback();
    const std::string feed = LoopbackFeed(server);
    // Goes into an XML comment behind a complete feed, so the document stays well formed and only
    // its 20 KB of extra size can cause the refusal.
    const std::string big(20 * 1024, ' ');
    struct Case {
        const char* path;
        std::string reply;
        bool served; // the loopback feed is used, else the shipped one
    };
    // The bodies under the wrong type and the 404 status are the good feed, so the header or
    // status alone must lead to the refusal. The truncated reply promises 900 bytes and closes
    // after a few, and the loop redirects to its own address, so it ends only if redirects are
    // limited.
    const std::vector<Case> cases = {
        {"/good", LoopbackHttpServer::Response("200 OK", feed, "text/xml"), true},
        {"/slow", LoopbackHttpServer::Slow(), false},
        {"/truncated", "HTTP/1.1 200 OK\r\nContent-Length: 900\r\nConnection: close\r\n\r\n<vornalis><game>", false},
        {"/huge", LoopbackHttpServer::Response("200 OK", feed + "<!--" + big + "-->", "text/xml"), false},
        {"/malformed", LoopbackHttpServer::Response("200 OK", "<vornalis><game></vornalis>", "text/xml"), false},
        {"/wrong-type", LoopbackHttpServer::Response("200 OK", feed, "image/png"), false},
        {"/other-scheme",
         LoopbackHttpServer::Response("302 Found", "", "text/plain", "Location: file:///etc/passwd\r\n"), false},
        {"/ftp", LoopbackHttpServer::Response("301 Moved", "", "text/plain", "Location: ftp://127.0.0.1/feed.xml\r\n"),
         false},
        {"/loop", LoopbackHttpServer::Response("302 Found", "", "text/plain", "Location: /loop\r\n"), false},
        {"/missing", LoopbackHttpServer::Response("404 Not Found", feed, "text/xml"), false},
    };
    for (const Case& c : cases) {
        server.Route(c.path, c.reply);
        ASSERT_TRUE(Load(SingleScene(server.Url(c.path))));
        // Index 0 has to come up in every row, whether from the loopback feed or the shipped one,
        // so even the slow reply must be given up in time for the fallback within 8 seconds.
        ASSERT_TRUE(StepUntil([&] { return Single()->CurrentContentIndex() == 0; }, 8)) << c.path << log.Errors();
        for (const auto& item : Single()->gameContentItems) {
            // A count of 0 means the name isn't a shipped one, which must agree with whether the
            // row expects its own feed to be used.
            EXPECT_EQ(kShippedNames.count(item.gameName) == 0, c.served) << c.path << ": " << item.gameName;
        }
        // The loopback feed has two apps, below the limit of 3. The shipped one has four, so the
        // limit cuts it to 3.
        EXPECT_EQ(Single()->gameContentItems.size(), c.served ? 2u : 3u) << c.path;
    }
}

TEST_F(CrossPromotionCreatorTest, AnAppWhosePictureFailsIsNeverShown) {
    ServeOnLoopback();
    std::string hugePicture = PngBytes(2, 2);
    // The header announces 30000 x 30000 pixels: refused before a single pixel is decoded.
    const char announced[8] = {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
    // In a PNG, width and height are two big-endian 4-byte numbers that start at byte 16, after
    // the signature and the header chunk's length and type. The bytes 0x75 0x30 give 0x7530 =
    // 30000 for each, while the file itself stays tiny.
    std::copy(announced, announced + 8, hugePicture.begin() + 16);
    const std::string bigFile(80 * 1024, 'x');
    struct Case {
        const char* path;
        std::string reply;
    };
    // Each row spoils the second app's icon in one way: a stalled or cut off reply, too many
    // pixels or bytes, a type or content that isn't an accepted picture, a redirect to a file, or
    // an error status.
    const std::vector<Case> cases = {
        {"/p-slow", LoopbackHttpServer::Slow()},
        {"/p-truncated", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 5000\r\n\r\n\x89PNG"},
        {"/p-many-pixels", LoopbackHttpServer::Response("200 OK", hugePicture, "image/png")},
        {"/p-big-file", LoopbackHttpServer::Response("200 OK", bigFile, "image/png")},
        {"/p-html", LoopbackHttpServer::Response("200 OK", "<html>hello</html>", "text/html")},
        {"/p-not-a-picture", LoopbackHttpServer::Response("200 OK", "<html>hello</html>", "image/png")},
        {"/p-svg",
         LoopbackHttpServer::Response("200 OK", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml")},
        {"/p-file-redirect",
         LoopbackHttpServer::Response("302 Found", "", "text/plain", "Location: file:///etc/hostname\r\n")},
        {"/p-missing", LoopbackHttpServer::Response("404 Not Found", "")},
    };
    for (const Case& c : cases) {
        server.Route(c.path, c.reply);
        // The feed is routed anew for each row, because the address of the failing icon is part of
        // its text.
        server.Route("/feed", LoopbackHttpServer::Response("200 OK", LoopbackFeed(server, c.path), "text/xml"));
        // The show time of 1 second instead of 16 makes the creator turn to the next app quickly,
        // so the failing one is met within the short waits below.
        ASSERT_TRUE(Load(SingleScene(server.Url("/feed"), 3, "feed/cross_promotion.xml", 1)));
        ASSERT_TRUE(StepUntil([&] { return Single()->CurrentContentIndex() == 0; }, 8)) << c.path << log.Errors();
        // The failed app is dropped until the feed is read again, so only the good one cycles.
        StepUntil([&] { return Single()->UsableAppCount() == 1; }, 3);
        // The wait above isn't asserted; if it runs out, these checks fail and name the row.
        EXPECT_EQ(ReadyNames(Single()->gameContentItems), std::vector<std::string>{"Loopback One"}) << c.path;
        EXPECT_EQ(Single()->UsableAppCount(), 1u) << c.path;
        // The card must keep showing the good app and not be left with the name of the dropped
        // one.
        EXPECT_EQ(Card()->gameName, "Loopback One") << c.path;
    }
}

TEST_F(CrossPromotionCreatorTest, ListCreatorWaitsForPermissionThenAddsEveryShippedApp) {
    ASSERT_TRUE(Load(ListScene("https://feed.invalid/list.xml")));
    auto* list = World().FindFirst<game::CrossPromotionListCreator>();
    // Without permission the creator may read the feed, which explains the single request, but no
    // app may be added however long it waits.
    host->StepSeconds(5);
    EXPECT_TRUE(list->gameContentItems.empty());
    EXPECT_EQ(fakes.web.Requested().size(), 1u);
    // The scene creates this object inactive, so finding it by name means that the creator has
    // switched it on.
    EXPECT_TRUE(World().FindByName("Offline") != nullptr);

    list->AllowDownload();
    ASSERT_TRUE(StepUntil([&] { return list->AllContentHasBeenDownloaded(); }, 10)) << log.Errors();
    EXPECT_EQ(ReadyNames(list->gameContentItems),
              (std::vector<std::string>{"Dot Wars", "Meteors", "Snake Curves", "Tanks"}));
    const engine::Object* content = World().FindByName("Content");
    ASSERT_NE(content, nullptr);
    // One entry for each of the four shipped apps; the list isn't cut to three as on the single
    // card.
    EXPECT_EQ(content->GetTransform().Children().size(), 4u);
    EXPECT_EQ(World().FindByName("Loading"), nullptr);
    // A list counts each app as shown once, so four apps give four events, whereas the single card
    // reports only the app on display.
    EXPECT_EQ(fakes.analytics.Count("CrossPromotionShown"), 4u);
}

TEST_F(CrossPromotionCreatorTest, ListCreatorRetriesAnAppWhosePictureFailed) {
    ServeOnLoopback();
    // The second app's icon fails at first with a server error, which stands for a passing fault
    // and not for a bad feed.
    server.Route("/flaky.png", LoopbackHttpServer::Response("503 Busy", ""));
    server.Route("/feed", LoopbackHttpServer::Response("200 OK", LoopbackFeed(server, "/flaky.png"), "text/xml"));
    ASSERT_TRUE(Load(ListScene(server.Url("/feed"))));
    auto* list = World().FindFirst<game::CrossPromotionListCreator>();
    list->AllowDownload();
    // The good app must appear without waiting for the failed one.
    ASSERT_TRUE(StepUntil([&] { return list->gameContentItems.size() == 1; }, 8)) << log.Errors();
    EXPECT_EQ(list->gameContentItems[0].gameName, "Loopback One");
    // One app is still missing, so the offline sign comes up although the list already has an
    // entry.
    EXPECT_TRUE(StepUntil([&] { return World().FindByName("Offline") != nullptr; }, 3));

    // Once the server recovers, a later check fetches the app again and the list completes.
    server.Route("/flaky.png", LoopbackHttpServer::Response("200 OK", PngBytes(3, 3), "image/png"));
    ASSERT_TRUE(StepUntil([&] { return list->AllContentHasBeenDownloaded(); }, 8)) << log.Errors();
    EXPECT_EQ(ReadyNames(list->gameContentItems), (std::vector<std::string>{"Loopback One", "Loopback Two"}));
    const auto requested = server.Requested();
    // One request met the error and at least one more brought the picture. The exact number
    // depends on how many checks fell into the wait, so only the minimum is fixed.
    EXPECT_GE(std::count(requested.begin(), requested.end(), "/flaky.png"), 2);
    EXPECT_EQ(World().FindByName("Offline"), nullptr);
}

TEST_F(CrossPromotionCreatorTest, PictureAddressesOutsideHttpAreNeverFetched) {
    const std::string png = PngBytes(4, 4);
    fakes.web.SetResponse("https://img.test/ok.png", 200, png, "image/png");
    // Uses the id as the name too, so the expected results can be written with the ids.
    auto game = [](const std::string& id, const std::string& icon) {
        return "<game><a>" + id + "</a><b>1</b><c>" + id + "</c><d>" + icon + "</d><p/><l/></game>";
    };
    // A downloaded feed may not name files: not of the system, not of the shipped feed, not by any other scheme.
    fakes.web.SetResponse("https://feed.test/hostile.xml", 200,
                          "<vornalis>" + game("good", "https://img.test/ok.png") + game("file", "file:///etc/passwd") +
                              game("climb", "../../../../etc/passwd") + game("asset", "tanks_icon.svg") +
                              game("script", "javascript:alert(1)") + game("ftp", "ftp://img.test/ok.png") +
                              "</vornalis>",
                          "text/xml");
    // The limit of 6 equals the number of apps in the feed, so none is left out by selection and
    // each refusal is due to its address. The short show time keeps the creator moving through
    // them.
    ASSERT_TRUE(Load(SingleScene("https://feed.test/hostile.xml", 6, "feed/cross_promotion.xml", 1)));
    // Five of the six entries have to be dropped, which leaves only the one with an https picture.
    ASSERT_TRUE(StepUntil([&] { return Single()->UsableAppCount() == 1; }, 5)) << log.Errors();
    StepUntil([&] { return Single()->CurrentContentIndex() == 0; }, 5);
    EXPECT_EQ(ReadyNames(Single()->gameContentItems), std::vector<std::string>{"good"});
    // Covers the feed request too. A refused address must not even be tried, so it may not appear
    // in the record.
    for (const std::string& url : fakes.web.Requested()) {
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    }

    // The shipped feed reads its pictures from its own folder only.
    const std::filesystem::path root = temp.Path() / "assets";
    std::filesystem::create_directories(root / "feed");
    // A valid picture that exists and can be read, placed one level above the feed folder. If its
    // apps are missing from the result, the location is the reason and not a broken or absent
    // file.
    std::ofstream(root / "secret.png", std::ios::binary) << png;
    std::ofstream(root / "feed" / "ok.png", std::ios::binary) << png;
    std::ofstream(root / "feed" / "shipped.xml")
        << "<vornalis>" + game("inside", "ok.png") + game("outside", "../secret.png") +
               game("absolute", (root / "secret.png").string()) + "</vornalis>";
    // Set before the scene is loaded, since the relative path feed/shipped.xml has to lead to the
    // folder just written.
    World().SetAssetRoot(root.string());
    ASSERT_TRUE(Load(SingleScene("", 6, "feed/shipped.xml", 1)));
    ASSERT_TRUE(StepUntil([&] { return Single()->UsableAppCount() == 1; }, 5)) << log.Errors();
    StepUntil([&] { return Single()->CurrentContentIndex() == 0; }, 5);
    // Both the relative path that climbs out of the folder and the absolute path to the same file
    // are refused; only the picture beside the feed is used.
    EXPECT_EQ(ReadyNames(Single()->gameContentItems), std::vector<std::string>{"inside"});
}

} // namespace
