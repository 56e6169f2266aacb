/*
 * Checks that ids and names taken from data end up as fixed store addresses, share text and cache
 * paths, then runs the screenshot components inside a loaded scene. The first three tests call
 * plain functions and compare exact strings. In the share tests the script hides its button,
 * captures during a later frame step and hands file and text to a share sheet, either the
 * recording fake or the desktop one, so results are read after host->Step(1). ScreenshotToSprite
 * differs: its picture is there as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engagement/screenshot_share_script.h"
#include "engagement/screenshot_to_sprite.h"
#include "engagement/share_text.h"
#include "engagement/store_links.h"
#include "engagement_fixture.h"
#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "platform/url_opener.h"

namespace {

// The id is percent-encoded as one single value, so characters that would end a query value or a
// path segment lose their meaning: "a&b=c#d" becomes "a%26b%3Dc%23d". Dots stay as they are, but
// "../" turns into "..%2F" and no longer climbs a path.
TEST(StoreLinks, HostileValuesStayInsideTheIntendedStorePage) {
    struct Case {
        std::string value;
        std::string android;
        std::string ios;
    };
    const Case cases[] = {
        {"com.example.game", "https://play.google.com/store/apps/details?id=com.example.game",
         "https://apps.apple.com/app/idcom.example.game"},
        {"a&b=c#d", "https://play.google.com/store/apps/details?id=a%26b%3Dc%23d",
         "https://apps.apple.com/app/ida%26b%3Dc%23d"},
        {"../../evil?x=1", "https://play.google.com/store/apps/details?id=..%2F..%2Fevil%3Fx%3D1",
         "https://apps.apple.com/app/id..%2F..%2Fevil%3Fx%3D1"},
        {"a b\"c'd", "https://play.google.com/store/apps/details?id=a%20b%22c%27d",
         "https://apps.apple.com/app/ida%20b%22c%27d"},
        {"javascript:alert(1)", "https://play.google.com/store/apps/details?id=javascript%3Aalert%281%29",
         "https://apps.apple.com/app/idjavascript%3Aalert%281%29"},
        {"file:///etc/passwd", "https://play.google.com/store/apps/details?id=file%3A%2F%2F%2Fetc%2Fpasswd",
         "https://apps.apple.com/app/idfile%3A%2F%2F%2Fetc%2Fpasswd"},
        {"\r\nHost: x", "https://play.google.com/store/apps/details?id=%0D%0AHost%3A%20x",
         "https://apps.apple.com/app/id%0D%0AHost%3A%20x"},
        {"", "https://play.google.com/store/apps/details?id=", ""},
    };
    for (const Case& c : cases) {
        const std::string android = game::AndroidStorePageUrl(c.value);
        const std::string ios = game::IosStorePageUrl(c.value);
        EXPECT_EQ(android, c.android) << c.value;
        EXPECT_EQ(ios, c.ios) << c.value;
        EXPECT_TRUE(platform::IsOpenableUrl(android)) << android;
        // An empty id gives an empty iOS address, while Android still gets its address with
        // nothing after "id=", so the iOS check alone has to accept an empty string.
        EXPECT_TRUE(ios.empty() || platform::IsOpenableUrl(ios)) << ios;
    }
}

TEST(ShareText, LinesFollowTheOptionalValues) {
    // The newline sits at the front because every added line brings its own separator. With no
    // optional values the message therefore ends without a trailing newline.
    const std::string android = "\nLink to Play Store(Android): https://play.google.com/store/apps/details?id=com.p";
    EXPECT_EQ(game::BuildShareMessage("Hi!", "com.p", "", ""), "Hi!" + android);
    EXPECT_EQ(game::BuildShareMessage("Hi!", "com.p", "123", "Party"),
              "Hi!" + android + "\nLink to App Store(iOS): https://apps.apple.com/app/id123\n#Party");
    // A missing App Store id drops its whole line, so the hashtag moves up directly below the
    // Android link.
    EXPECT_EQ(game::BuildShareMessage("Hi!", "com.p", "", "Party"), "Hi!" + android + "\n#Party");
    EXPECT_EQ(game::BuildShareMessage("Hi!", "com.p", "1/2", ""),
              "Hi!" + android + "\nLink to App Store(iOS): https://apps.apple.com/app/id1%2F2");
}

// A bad name is replaced as a whole, not repaired: "a/b.png" becomes "screenshot.png" rather than
// "b.png". Slashes, backslashes, a leading dot, a line break and an empty name all lead there. A
// plain name without an extension gains ".png", and "Match.PNG" shows that the extension is
// matched without regard to case.
TEST(ShareText, ScreenshotFileNameCannotLeaveTheCacheFolder) {
    const std::filesystem::path folder = "/cache/party-games";
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"screenshot.png", "screenshot.png"},
        {"Match.PNG", "Match.PNG"},
        {"score", "score.png"},
        {"../../.bashrc", "screenshot.png"},
        {"/etc/passwd", "screenshot.png"},
        {"a/b.png", "screenshot.png"},
        {"..", "screenshot.png"},
        {".hidden.png", "screenshot.png"},
        {"", "screenshot.png"},
        {"c:\\x.png", "screenshot.png"},
        {"line\nbreak.png", "screenshot.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::ScreenshotPath(folder, c.name), folder / c.file) << c.name;
    }
    // All 200 letters are legal, so length alone causes the fallback here.
    EXPECT_EQ(game::ScreenshotPath(folder, std::string(200, 'a')), folder / "screenshot.png");
}

// Loads a blue background that fills the canvas with a red share button above it. The script names
// its own button, "#share", as the image to hide, so the colour in the captured file tells whether
// the hiding worked.
class ScreenshotShareTest : public engagement_test::EngagementTest {
protected:
    void SetUp() override {
        // Set before the scene loads so that pictures land in this test's temporary folder; the
        // final 1 replaces a value already in the environment.
        setenv("PARTY_CACHE_DIR", temp.Path().c_str(), 1);
        ASSERT_TRUE(Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
           "components": [{"type": "Image", "color": "#2040A0"}]},
          {"name": "ShareButton", "id": "share", "rect": {"sizeDelta": [100, 100]},
           "components": [{"type": "Image", "color": "#FF0000"},
                          {"type": "ScreenshotShareScript", "appStoreID": "77", "hashtag": "Fun",
                           "screenshotName": "../escape.png", "imagesToDeactivateOnScreenshot": ["#share"]}]}]}]})"));
        host->Step(1);
        share = World().FindFirst<game::ScreenshotShareScript>();
    }
    // The environment belongs to the whole process, so a leftover value would reach the tests that
    // run afterwards.
    void TearDown() override { unsetenv("PARTY_CACHE_DIR"); }

    game::ScreenshotShareScript* share = nullptr;
};

TEST_F(ScreenshotShareTest, OneCaptureWithoutTheHiddenButtonSavedInTheCacheFolder) {
    // The second call arrives while the first is still pending and is dropped, hence one event and
    // one sheet call below.
    share->ShareScreenshot();
    share->ShareScreenshot();
    EXPECT_TRUE(share->IsProcessing());
    EXPECT_FALSE(share->GetObject().GetComponent<engine::Image>()->Enabled());
    host->Step(1);

    EXPECT_EQ(fakes.analytics.Count("shareEvent"), 1u);
    EXPECT_EQ(fakes.analytics.Last("shareEvent")->values.at("Type"), "Screenshot Share Attempt");
    ASSERT_EQ(fakes.shareSheet.Calls().size(), 1u);
    const auto& call = fakes.shareSheet.Calls()[0];
    // The scene asks for "../escape.png", which falls back to the default name instead of leaving
    // the folder.
    EXPECT_EQ(std::filesystem::path(call.filePath), temp.Path() / "screenshot.png");
    EXPECT_EQ(call.subject, "Share a screenshot");
    EXPECT_EQ(call.text, "Hi! We have a new score!\nLink to Play Store(Android): "
                         "https://play.google.com/store/apps/details?id=com.example.partygames\n"
                         "Link to App Store(iOS): https://apps.apple.com/app/id77\n#Fun");
    // Busy flag and button must both be restored once the sheet has been called; otherwise the
    // button would stay invisible and the next share would be dropped.
    EXPECT_FALSE(share->IsProcessing());
    EXPECT_TRUE(share->GetObject().GetComponent<engine::Image>()->Enabled());

    // The picture is opaque and shows the background where the hidden red button was.
    engine::PixelImage picture;
    ASSERT_TRUE(engine::LoadImageFile(call.filePath, picture));
    EXPECT_EQ(picture.width, 320);
    // Offset of the middle pixel in rows of four-byte RGBA: (height / 2 * width + width / 2) * 4.
    // At 320 by 180 that is (90 * 320 + 160) * 4 = 115840.
    const size_t centre = (static_cast<size_t>(picture.height / 2) * static_cast<size_t>(picture.width) +
                           static_cast<size_t>(picture.width / 2)) *
                          4;
    // The background's red byte is 0x20 = 32 and the button's is 255, so a value under 100 means
    // the button was not drawn.
    EXPECT_LT(picture.rgba[centre], 100);
    EXPECT_EQ(picture.rgba[centre + 3], 255);

    // The next share replaces the same file.
    share->ShareScreenshot();
    host->Step(1);
    EXPECT_EQ(fakes.shareSheet.Calls().size(), 2u);
    // Counts every entry in the folder, so a second picture or a leftover temporary file would
    // fail the test too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 1);
}

TEST_F(ScreenshotShareTest, DesktopSheetSavesPictureAndTextWhereThePlayerCanFindThem) {
    // Takes the place of the fixture's fake and so must be installed before the share starts.
    auto& sheet = platform::Services::Emplace<platform::DesktopShareSheet>(temp.Path() / "shared");
    share->ShareScreenshot();
    host->Step(1);
    EXPECT_TRUE(std::filesystem::exists(sheet.Folder() / "screenshot.png"));
    std::ifstream text(sheet.Folder() / "screenshot.txt");
    std::string firstLine;
    std::getline(text, firstLine);
    EXPECT_EQ(firstLine, "Share a screenshot");
    EXPECT_TRUE(log.ContainsSubstring("picture saved to " + (sheet.Folder() / "screenshot.png").string()));
}

TEST_F(ScreenshotShareTest, CameraPictureAndBlackPictureBecomeTheImagesPicture) {
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Picture", "rect": {}, "components": [{"type": "Image"},
                                                       {"type": "ScreenshotToSprite"}]}]}]})"));
    host->Step(1);
    auto* toSprite = World().FindFirst<game::ScreenshotToSprite>();
    auto* image = toSprite->GetObject().GetComponent<engine::Image>();
    // Switched off first, so that finding it enabled below proves that taking the picture turned
    // it on.
    image->SetEnabled(false);
    toSprite->TakeScreenShot();
    ASSERT_NE(toSprite->LastPicture(), nullptr);
    EXPECT_EQ(toSprite->LastPicture()->Width(), 320);
    EXPECT_EQ(image->GetTexture(), toSprite->LastPicture());
    EXPECT_TRUE(image->Enabled());

    toSprite->DisableSprite();
    EXPECT_FALSE(image->Enabled());
    // No frame step lies between these calls and their checks: the black picture replaces the last
    // one and shows the image again at once.
    toSprite->TakeBlackScreenshot();
    EXPECT_EQ(toSprite->LastPicture()->Height(), 180);
    EXPECT_TRUE(image->Enabled());
}

} // namespace
