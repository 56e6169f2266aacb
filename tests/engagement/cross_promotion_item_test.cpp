/*
 * Drives one CrossPromotionItem card through its life: content is set, screenshots move through a
 * front and a back layer of slots, the layers cross-fade, and a store visit is reported when the
 * player returns. The fixture loads a card with two portrait slots and one landscape slot per
 * layer. Test textures differ in width, so a slot's picture is recognised by its pixel width
 * alone. SetContent has to come before the calls that advance screenshots, as those draw on the
 * lists it hands over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engagement/cross_promotion_item.h"
#include "engagement_fixture.h"
#include "engine/host/application_pause.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace {

class CrossPromotionItemTest : public engagement_test::EngagementTest {
protected:
    void SetUp() override {
        // Fatal on purpose: a failure here makes gtest skip the test body, which would otherwise
        // use a null item.
        ASSERT_TRUE(Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Card", "id": "card", "rect": {},
           "components": [{"type": "CrossPromotionItem", "crossPromotionButton": "#button", "icon_Image": "#icon",
                           "gameNameTextMesh": "#name",
                           "screenshotPortrait_Image": ["#p0", "#p1"], "screenshotPortrait_ImageBehind": ["#b0", "#b1"],
                           "screenshotLandscape_Image": ["#l0"], "screenshotLandscape_ImageBehind": ["#lb0"]}],
           "children": [
             {"name": "Button", "id": "button", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]},
             {"name": "Icon", "id": "icon", "rect": {}, "components": [{"type": "RawImage"}]},
             {"name": "Name", "id": "name", "rect": {}, "components": [{"type": "Text"}]},
             {"name": "P0", "id": "p0", "rect": {}, "components": [{"type": "RawImage"}]},
             {"name": "P1", "id": "p1", "rect": {}, "components": [{"type": "RawImage"}]},
             {"name": "B0", "id": "b0", "rect": {}, "components": [{"type": "RawImage"}]},
             {"name": "B1", "id": "b1", "rect": {}, "components": [{"type": "RawImage"}]},
             {"name": "L0", "id": "l0", "rect": {}, "components": [{"type": "RawImage"}]},
             {"name": "LB0", "id": "lb0", "rect": {}, "components": [{"type": "RawImage"}]}]}]}]})"));
        item = World().FindFirst<game::CrossPromotionItem>();
        for (int i = 0; i < 5; ++i) {
            // Widths run from 1 to 5, which leaves 0 free for Shown to mean an empty slot.
            shots.push_back(MakeTexture(i + 1, 1));
        }
    }

    // The search includes inactive objects, because a slot without a picture is switched off and
    // must still be found. Shown uses the result unchecked, so a name has to exist in the scene
    // above.
    engine::RawImage* Slot(const std::string& name) {
        for (engine::RawImage* image : World().FindAll<engine::RawImage>(true)) {
            if (image->GetObject().name == name) {
                return image;
            }
        }
        return nullptr;
    }

    // Width of the screenshot each slot shows (the test textures are 1..5 pixels wide), 0 when off.
    std::vector<int> Shown(const std::vector<std::string>& slots) {
        std::vector<int> widths;
        for (const std::string& name : slots) {
            engine::RawImage* image = Slot(name);
            widths.push_back(image->GetObject().ActiveSelf() && image->texture ? image->texture->Width() : 0);
        }
        return widths;
    }

    game::CrossPromotionItem* item = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> shots;
};

TEST_F(CrossPromotionItemTest, ScreenshotsCycleThroughTheSlotsLayerByLayer) {
    host->Step(1);
    // Before any content every screenshot slot is off.
    EXPECT_EQ(Shown({"P0", "P1", "B0", "B1", "L0", "LB0"}), (std::vector<int>{0, 0, 0, 0, 0, 0}));

    // Five portrait pictures go through two slots per layer, so the sequence wraps in the middle
    // of a pair: 1 2 in front, 3 4 behind, 5 1 in front, 2 3 behind.
    item->SetContent("com.x", "1", "X", MakeTexture(), shots, {});
    item->NextPortraitScreenshots();
    item->NextLandscapeScreenshots();
    EXPECT_EQ(Shown({"P0", "P1"}), (std::vector<int>{1, 2}));
    // No landscape screenshots: both landscape layers stay off.
    EXPECT_EQ(Shown({"L0", "LB0"}), (std::vector<int>{0, 0}));
    item->SwitchFade();
    EXPECT_EQ(Shown({"B0", "B1"}), (std::vector<int>{3, 4}));
    item->SwitchFade();
    EXPECT_EQ(Shown({"P0", "P1"}), (std::vector<int>{5, 1}));
    item->SwitchFade();
    EXPECT_EQ(Shown({"B0", "B1"}), (std::vector<int>{2, 3}));
    EXPECT_EQ(item->FadeCount(), 3);

    // One screenshot fills every slot.
    item->SetContent("com.x", "1", "X", MakeTexture(), {shots[2]}, {shots[4]});
    item->ShowNextScreenshots();
    EXPECT_EQ(Shown({"B0", "B1", "LB0"}), (std::vector<int>{3, 3, 5}));
}

TEST_F(CrossPromotionItemTest, FadesSwitchEveryTwoAndAHalfSecondsAndTheFrontLayerFollows) {
    host->Step(1);
    item->SetContent("com.x", "1", "X", MakeTexture(), shots, shots);
    // The first switch comes 2 to 3.5 s after start, then every 2.5 s.
    host->StepSeconds(1.9);
    EXPECT_EQ(item->FadeCount(), 0);
    host->StepSeconds(1.7);
    EXPECT_EQ(item->FadeCount(), 1);
    host->StepSeconds(2.5);
    EXPECT_EQ(item->FadeCount(), 2);
    // Fading in again, the front layer is opaque once 1 / 1.3 s have passed since the switch.
    host->StepSeconds(0.8);
    EXPECT_FLOAT_EQ(Slot("P0")->GetColor().a, 1.0f);
    // The back layer is opaque as well: only the front layer's alpha moves, covering or uncovering
    // what lies behind.
    EXPECT_FLOAT_EQ(Slot("B0")->GetColor().a, 1.0f);
}

// Pictures kept as their files: a card holds in textures only what its layers show and what the next cross-fade
// puts there, decoded a frame ahead; the others, and a previous app's, go back to their files.
TEST_F(CrossPromotionItemTest, OnlyShownAndNextPicturesAreDecoded) {
    // Builds pictures from PNG bytes with widths firstWidth, firstWidth + 1 and so on. The test
    // keeps its own shared pointers, so it can still ask a picture for its texture after the card
    // has dropped it.
    const auto encoded = [&](int count, int firstWidth) {
        game::PromotionPictureList pictures;
        for (int i = 0; i < count; ++i) {
            pictures.push_back(
                std::make_shared<game::PromotionPicture>(PngBytes(firstWidth + i, 1), false, firstWidth + i, 1));
        }
        return pictures;
    };
    const auto decoded = [](const game::PromotionPictureList& pictures) {
        std::vector<bool> in;
        for (const auto& picture : pictures) {
            in.push_back(picture->Texture() != nullptr);
        }
        return in;
    };
    host->Step(1);
    const game::PromotionPictureList first = encoded(4, 1);
    const auto firstIcon = encoded(1, 9)[0];
    // The pictures go in as landscape because that orientation has one slot per layer here, so
    // each switch uses exactly one picture and the decoded flags move by one.
    item->SetContent("com.x", "1", "X", firstIcon, {}, first);
    EXPECT_NE(item->icon, nullptr) << "the icon is decoded when the content is set";
    item->NextLandscapeScreenshots();
    EXPECT_EQ(Shown({"L0"}), std::vector<int>{1});
    EXPECT_EQ(decoded(first), (std::vector<bool>{true, false, false, false}));
    host->Step(1);
    EXPECT_EQ(decoded(first), (std::vector<bool>{true, true, false, false})) << "the next one, before its fade";
    host->Step(1);
    EXPECT_EQ(decoded(first), (std::vector<bool>{true, true, false, false})) << "one ahead is enough";

    item->SwitchFade(); // the back layer takes the second picture while the front one fades out
    host->Step(1);
    EXPECT_EQ(Shown({"L0", "LB0"}), (std::vector<int>{1, 2}));
    EXPECT_EQ(decoded(first), (std::vector<bool>{true, true, true, false}));
    item->SwitchFade(); // the front layer takes the third: the first is on no layer any more
    host->Step(1);
    EXPECT_EQ(Shown({"L0", "LB0"}), (std::vector<int>{3, 2}));
    // Three remain decoded: the third in front, the second still behind it during the fade, and
    // the fourth waiting for the next switch.
    EXPECT_EQ(decoded(first), (std::vector<bool>{false, true, true, true}));

    // The next app's icon and first picture are ready before it is set; the previous app's are all let go.
    const game::PromotionPictureList second = encoded(3, 5);
    const auto secondIcon = encoded(1, 9)[0];
    item->PrepareContent(game::CrossPromotionItemContent("com.y", "2", "Y", secondIcon, {}, second));
    host->Step(2);
    EXPECT_NE(secondIcon->Texture(), nullptr);
    EXPECT_EQ(decoded(second), (std::vector<bool>{true, false, false})) << "the step after the third picture";
    // The same picture objects that went to PrepareContent are passed again; their textures are
    // already there, so the change of app needs no decoding at this moment.
    item->SetContent("com.y", "2", "Y", secondIcon, {}, second);
    item->NextLandscapeScreenshots();
    EXPECT_EQ(Shown({"L0"}), std::vector<int>{5});
    // Checked without another step: the old textures are gone as soon as the new content shows its
    // first picture.
    EXPECT_EQ(decoded(first), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(firstIcon->Texture(), nullptr);
}

TEST_F(CrossPromotionItemTest, StoreVisitsAndReturnsAreReportedOnce) {
    host->Step(1);
    // The identifier holds characters with a meaning in a URL. They must come out percent-encoded
    // below, or the rest would be read as a second parameter and a fragment.
    item->SetContent("com.example.game&x=1#frag", "1", "Game", MakeTexture(), {}, {});
    EXPECT_EQ(Slot("Icon")->texture, item->icon);
    const auto* shown = fakes.analytics.Last("CrossPromotionShown");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->values.at("GameTitle"), "Game");
    EXPECT_EQ(shown->values.at("MassAppPromotion"), "True");

    World().FindFirst<engine::Button>()->onClick.Invoke();
    ASSERT_EQ(fakes.urlOpener.Opened().size(), 1u);
    EXPECT_EQ(fakes.urlOpener.Opened()[0],
              "https://play.google.com/store/apps/details?id=com.example.game%26x%3D1%23frag");
    EXPECT_EQ(fakes.analytics.Count("CrossPromotionStoreLinkOpened"), 1u);

    // Two pauses and two returns follow one store visit. The first return uses the visit up, so
    // the count stays at 1.
    engine::SendApplicationPause(World(), true);
    engine::SendApplicationPause(World(), false);
    engine::SendApplicationPause(World(), true);
    engine::SendApplicationPause(World(), false);
    EXPECT_EQ(fakes.analytics.Count("CrossPromotionReenteredAfterStore"), 1u);

    // New content before the return forgets the visit.
    item->OpenStoreLink();
    engine::SendApplicationPause(World(), true);
    // The content changes while the app is paused, so the return can no longer be credited to the
    // app whose store page was opened.
    item->SetContent("com.y", "2", "Other", MakeTexture(), {}, {});
    engine::SendApplicationPause(World(), false);
    EXPECT_EQ(fakes.analytics.Count("CrossPromotionReenteredAfterStore"), 1u);
}

} // namespace
