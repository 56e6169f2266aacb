/*
 * Checks how the menu's parts behave and how the shipped menu is laid out. The component tests
 * load small scenes written inline, drive the components by their own methods, by stepped frames
 * or by injected mouse input, and read back images, transforms and settings. The fake settings
 * belong to the fixture, so they outlast a second Load and even a replaced host, and that is how
 * state kept across restarts is tested. The two parameterised suites load the real main menu
 * instead, at three screen sizes, and work on the screen rectangles of its elements.
 */
#include "menus_fixture.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "menus/button_image_color.h"
#include "menus/game_panel_button.h"
#include "menus/menu_customizer.h"
#include "menus/save_content_position.h"
#include "menus/set_player_count_button.h"
#include "menus/update_player_count_button.h"

namespace {

using menustest::MenusFixture;

class MenuLookTest : public MenusFixture {};

// The picture's sprites are listed by count, so count 3 takes index 2, "p3". The badge is the
// marker that shows only while one player is chosen.
const char* const kCountMenu = R"({"name": "Managers", "components": [{"type": "PlayerCountManager"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Picture", "id": "picture", "components": [{"type": "Image"}, {"type": "UpdatePlayerCountButton",
        "targetImage": "#picture", "playerCountSprites": ["p1", "p2", "p3", "p4", "p5", "p6"]}]},
      {"name": "Three", "components": [{"type": "SetPlayerCountButton", "playerCount": "threePlayer"}]},
      {"name": "Badge", "components": [{"type": "Image"}, {"type": "SinglePlayerTypeImage"}]}]})";

// The fixture's settings start without a PlayerCount, so the first expectations see the manager's
// own default.
TEST_F(MenuLookTest, CountButtonStoresTheChoiceAndThePictureAndMarkersFollow) {
    AddScene("Menu", kCountMenu);
    Load("Menu");
    EXPECT_EQ(Find("Canvas/Picture")->GetComponent<engine::Image>()->sprite, "p2") << "two players by default";
    EXPECT_FALSE(Find("Canvas/Badge")->GetComponent<engine::Image>()->Enabled());

    // Nothing in this scene links the button to the picture, so the test makes both calls itself.
    // The order matters: UpdateImage shows the count in force when it is called, so the choice has
    // to be stored first.
    Find("Canvas/Three")->GetComponent<game::SetPlayerCountButton>()->SetPlayersViaCountManager();
    Find("Canvas/Picture")->GetComponent<game::UpdatePlayerCountButton>()->UpdateImage();
    EXPECT_EQ(fakes.settings.GetInt("PlayerCount"), 3);
    EXPECT_EQ(Find("Canvas/Picture")->GetComponent<engine::Image>()->sprite, "p3");
}

TEST_F(MenuLookTest, StoredCountOutsideTheRangeShowsOnePlayer) {
    // 0 and 7 lie just outside the range of 1 to 6, and -3 is negative. Each falls back to one
    // player, neither to the default of two nor to the nearest bound, which for 7 would be "p6".
    for (int stored : {0, 7, -3}) {
        SCOPED_TRACE(stored);
        fakes.settings.SetInt("PlayerCount", stored);
        // Instance is static and outlives the host, so it is cleared as the fixture's constructor
        // does. The manager of the new host then takes charge and reads the count stored just
        // above.
        game::PlayerCountManager::Instance = nullptr;
        host = std::make_unique<engine::HeadlessHost>(registry);
        AddScene("Menu", kCountMenu);
        Load("Menu");
        EXPECT_EQ(Find("Canvas/Picture")->GetComponent<engine::Image>()->sprite, "p1");
        EXPECT_TRUE(Find("Canvas/Badge")->GetComponent<engine::Image>()->Enabled());
    }
}

TEST_F(MenuLookTest, CountValueOutsideTheEnumerationIsLoggedAndShowsOnePlayer) {
    AddScene("Menu", kCountMenu);
    Load("Menu");
    // The value goes straight into the manager, past the stored setting, so it is the code reading
    // the enumeration that has to cope with a count that has no sprite.
    game::PlayerCountManager::Instance->playerCount = static_cast<game::PlayerCountManager::PlayerCountEnum>(9);
    Find("Canvas/Picture")->GetComponent<game::UpdatePlayerCountButton>()->UpdateImage();
    EXPECT_EQ(Find("Canvas/Picture")->GetComponent<engine::Image>()->sprite, "p1");
    // No frame is stepped after the call, so it is UpdateImage that refreshes the badge as well as
    // the picture.
    EXPECT_TRUE(Find("Canvas/Badge")->GetComponent<engine::Image>()->Enabled());
    EXPECT_TRUE(log.ContainsSubstring("player count 9 is out of range"));
}

// Good paints A red, B blue and the label green. Broken names Gone first and A second, so if it
// carried on past the missing entry, A would end up green.
TEST_F(MenuLookTest, CustomizerColoursMarkedElementsAndStopsAtAMissingEntry) {
    AddScene("Menu", R"({"name": "Look", "components": [{"type": "MenuCustomizer", "primaryColor": "#FF0000",
        "secondaryColor": "#00FF00", "tertiaryColor": "#0000FF", "textFont": "fonts/menu.ttf"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "Image"}]},
        {"name": "B", "components": [{"type": "Image"}]},
        {"name": "Label", "components": [{"type": "Text"}, {"type": "MenuText"}]},
        {"name": "Good", "components": [{"type": "MenuCustomizeObject", "primaryObjects": ["Canvas/A"],
          "tertiaryObjects": ["Canvas/B"], "secondaryTexts": ["Canvas/Label"]}]},
        {"name": "Broken", "components": [{"type": "MenuCustomizeObject", "primaryObjects": ["Canvas/Gone"],
          "secondaryObjects": ["Canvas/A"]}]},
        {"name": "Gone", "components": [{"type": "Image"}]}]})");
    Load("Menu");
    // Gone exists while the scene loads, so that Broken's reference can be resolved, and is
    // destroyed only afterwards. That leaves an entry whose object has died, rather than a path
    // that never matched.
    World().Destroy(*Find("Canvas/Gone"));
    host->Step();
    // Clearing the log here means the error expected below was written by the following frame, not
    // left over from an earlier one.
    log.Clear();
    host->Step();
    EXPECT_EQ(Find("Canvas/A")->GetComponent<engine::Image>()->color, engine::Color(1, 0, 0, 1))
        << "the broken element stopped before its secondary images";
    EXPECT_EQ(Find("Canvas/B")->GetComponent<engine::Image>()->color, engine::Color(0, 0, 1, 1));
    EXPECT_EQ(Find("Canvas/Label")->GetComponent<engine::Text>()->color, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(Find("Canvas/Label")->GetComponent<engine::Text>()->font, "fonts/menu.ttf");
    // The message starts with the name of the element, which tells the broken one from the good
    // one.
    EXPECT_TRUE(log.Contains("Brokencustomize error"));

    // While the customizer is active a frame would paint B blue again. White surviving the step
    // shows that the deactivated one leaves the images alone.
    World().FindFirst<game::MenuCustomizer>()->DeactivateThis();
    Find("Canvas/B")->GetComponent<engine::Image>()->color = engine::Color::White();
    host->Step();
    EXPECT_EQ(Find("Canvas/B")->GetComponent<engine::Image>()->color, engine::Color::White());
}

// The four cases are all the combinations of the two flags: the button counts as pressable only
// when both it and the canvas group above it are interactable.
TEST_F(MenuLookTest, ButtonImageShowsWhetherTheButtonCanBePressed) {
    struct Case {
        bool button;
        bool group;
        bool pressable;
    };
    AddScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}],
      "children": [{"name": "Button", "components": [{"type": "Image"}, {"type": "Button"},
        {"type": "ButtonImageColor", "myButton": "Canvas/Button", "myCanvasGroup": "Canvas",
         "normalColor": "#FFFFFF", "notInteractableColor": "#808080"}]}]})");
    Load("Menu");
    auto* button = Find("Canvas/Button")->GetComponent<engine::Button>();
    auto* group = Find("Canvas")->GetComponent<engine::CanvasGroup>();
    auto* image = Find("Canvas/Button")->GetComponent<engine::Image>();
    for (const Case& c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}}) {
        button->interactable = c.button;
        group->interactable = c.group;
        // The flags are plain fields, so the image can follow them only once a frame has run.
        host->Step();
        // The normal colour is white and the other is grey, so being white stands for pressable.
        // On failure the two flags are printed side by side: "10" means button on, group off.
        EXPECT_EQ(image->color == engine::Color::White(), c.pressable) << c.button << c.group;
    }
}

// EasyHeader and TwinHeader give no preference name and so share the default key, EasyGamesPanel,
// while HardHeader has its own. Only EasyHeader has an arrow, so toggling HardHeader also covers a
// header without one.
const char* const kFoldMenu = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "EasyHeader", "components": [{"type": "GamePanelButton", "mySubPanel": "Canvas/Easy",
      "dropDownArrow": "Canvas/EasyHeader/Arrow"}], "children": [{"name": "Arrow"}]},
    {"name": "Easy"},
    {"name": "HardHeader", "components": [{"type": "GamePanelButton", "mySubPanel": "Canvas/Hard",
      "saveOpenClosedPrefName": "HardGamesPanel"}]},
    {"name": "Hard"},
    {"name": "TwinHeader", "components": [{"type": "GamePanelButton", "mySubPanel": "Canvas/Twin"}]},
    {"name": "Twin"}]})";

TEST_F(MenuLookTest, FoldStateIsKeptPerKeyAcrossRestarts) {
    AddScene("Menu", kFoldMenu);
    Load("Menu");
    for (const char* panel : {"Canvas/Easy", "Canvas/Hard", "Canvas/Twin"}) {
        EXPECT_TRUE(Find(panel)->ActiveSelf()) << panel << " is open on the first run";
    }

    Find("Canvas/EasyHeader")->GetComponent<game::GamePanelButton>()->OpenClosePanel();
    // The fallback of 1 matters: a key that was never written would read as 1, so 0 proves that
    // the closed state was stored.
    EXPECT_EQ(fakes.settings.GetInt("EasyGamesPanel", 1), 0);
    EXPECT_FLOAT_EQ(Find("Canvas/EasyHeader/Arrow")->GetTransform().LocalEulerAngles().z, 90.0f);

    // Loading the scene again stands for a restart, as the objects are rebuilt and the settings
    // stay. Twin was never toggled itself; it starts closed because it reads the key that
    // EasyHeader wrote.
    Load("Menu");
    EXPECT_FALSE(Find("Canvas/Easy")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Twin")->ActiveSelf()) << "the same key shares one state";
    EXPECT_TRUE(Find("Canvas/Hard")->ActiveSelf()) << "another key keeps its own";
    EXPECT_FLOAT_EQ(Find("Canvas/EasyHeader/Arrow")->GetTransform().LocalEulerAngles().z, 90.0f);

    // The headers are looked up again because the load replaced the objects. This turns both
    // states round: Hard closes and Easy opens, so the last load must show the opposite of the one
    // before.
    Find("Canvas/HardHeader")->GetComponent<game::GamePanelButton>()->OpenClosePanel();
    Find("Canvas/EasyHeader")->GetComponent<game::GamePanelButton>()->OpenClosePanel();
    EXPECT_TRUE(Find("Canvas/Easy")->ActiveSelf());
    // An angle turned back to zero may keep a rounding remainder, and the relative comparison used
    // for 90 degrees leaves almost no room around zero, hence the absolute margin.
    EXPECT_NEAR(Find("Canvas/EasyHeader/Arrow")->GetTransform().LocalEulerAngles().z, 0.0f, 1e-4);
    Load("Menu");
    EXPECT_TRUE(Find("Canvas/Easy")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Hard")->ActiveSelf());
}

// One component sits on a user-interface element and is checked by its anchored position, the
// other on a plain object and is checked by its world position. Both read the same ContentTop key.
TEST_F(MenuLookTest, ContentTopRestoresTheHeightOnly) {
    AddScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Content", "rect": {"anchoredPosition": [40, 12]}, "components": [{"type": "SaveContentPosition"}]}]},
      {"name": "World", "transform": {"position": [3, 4, 5]}, "components": [{"type": "SaveContentPosition"}]})");
    Load("Menu");
    auto* rect = Find("Canvas/Content")->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, engine::Vec2(40, 12)) << "no key: left as authored";
    EXPECT_EQ(Find("World")->GetTransform().Position(), engine::Vec3(3, 4, 5));

    // Both coordinates are changed, but only the height of 640 reaches the settings.
    rect->anchoredPosition = {25, 640};
    Find("Canvas/Content")->GetComponent<game::SaveContentPosition>()->SavePosition();
    EXPECT_FLOAT_EQ(fakes.settings.GetFloat("ContentTop"), 640.0f);

    Load("Menu");
    // The horizontal part becomes 0, neither the 25 it had when saving nor the authored 40.
    EXPECT_EQ(Find("Canvas/Content")->GetComponent<engine::RectTransform>()->anchoredPosition, engine::Vec2(0, 640));
    // The plain object never saved anything, yet it takes the shared height of 640 and its other
    // two coordinates become 0.
    EXPECT_EQ(Find("World")->GetTransform().Position(), engine::Vec3(0, 640, 0));
}

TEST_F(MenuLookTest, MouseWheelScrollsTheListUnderTheMouseOnly) {
    // A 300 high window in the middle of the screen onto a 1000 high list: 700 units of travel.
    AddScene("Menu", R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "rect": {"sizeDelta": [400, 300]},
         "components": [{"type": "Image"}, {"type": "RectMask2D"}, {"type": "ScrollWithMouseWheel"},
                        {"type": "ScrollRect", "content": "Canvas/View/Content", "horizontal": false}],
         "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                                   "sizeDelta": [0, 1000]}, "components": [{"type": "Image"}]}]}]})");
    struct Case {
        float mouseX;
        float steps;
        float expected;
    };
    // One wheel step moves the list by 0.2 of its travel, 140 of the 700 units, so -1 leads from
    // 1.0 to 0.8. Ten steps down would reach -1.0 and stop at 0, and two steps up stay at 1. The
    // window is 400 wide around x = 960, from 760 to 1160, so a mouse at 200 is outside it and
    // nothing moves.
    const Case cases[] = {{960, -1, 0.8f}, {960, -10, 0.0f}, {960, 2, 1.0f}, {200, -1, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mouseX) + " " + std::to_string(c.steps));
        // Each case loads the scene again, so it starts from the top of the list whatever the case
        // before did.
        Load("Menu");
        // The pointer is moved and a frame run before the wheel turns, so that the mouse is
        // already known to be over the window, or beside it, when the wheel input arrives.
        Input().InjectPointerMove(engine::kMousePointerId, c.mouseX, 540);
        host->Step();
        Input().InjectMouseWheel(c.steps);
        host->Step();
        EXPECT_NEAR(Find("Canvas/View")->GetComponent<engine::ScrollRect>()->VerticalNormalizedPosition(), c.expected,
                    0.01f);
    }
}

TEST_F(MenuLookTest, OnlyTheChosenCountButtonIsHighlighted) {
    AddScene("Menu", R"({"name": "Managers", "components": [{"type": "PlayerCountManager"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Two", "components": [{"type": "Image"}, {"type": "SetPlayerCountButton", "playerCount": "twoPlayer"}]},
          {"name": "Six", "components": [{"type": "Image"}, {"type": "SetPlayerCountButton", "playerCount": "sixPlayer"}]}]})");
    Load("Menu");
    host->Step();
    const auto colour = [this](const char* path) { return Find(path)->GetComponent<engine::Image>()->color; };
    // The scene sets no colours, so both buttons carry the component's defaults and one of them
    // can supply the expected values for both. The reference stays valid because no load follows.
    const game::SetPlayerCountButton& six = *Find("Canvas/Six")->GetComponent<game::SetPlayerCountButton>();
    EXPECT_EQ(colour("Canvas/Two"), six.chosenColor) << "two players by default";
    EXPECT_EQ(colour("Canvas/Six"), six.normalColor);
    Find("Canvas/Six")->GetComponent<game::SetPlayerCountButton>()->SetPlayersViaCountManager();
    // The buttons take their new colours in a frame after the choice, not in the call itself.
    host->Step();
    EXPECT_EQ(colour("Canvas/Two"), six.normalColor);
    EXPECT_EQ(colour("Canvas/Six"), six.chosenColor);
}

} // namespace

namespace {

// Every game card of the shipped menu keeps room for its picture and name, and no card covers another, on a small
// window, a full-HD screen and a tall phone: a row that takes more cards than it has room for squeezes them.
class MenuGameCardsTest : public MenusFixture, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(MenuGameCardsTest, CardsAreWideEnoughAndApart) {
    World().GetSystem<engine::UiSystem>().SetScreenSize(GetParam());
    Load("MainMenu");
    host->Step();
    // Gathers the cards of both sections, so each new card is compared with every earlier one,
    // across rows and sections too, and each pair is checked once.
    std::vector<engine::Rect> cards;
    for (const char* section : {"SimpleGames", "AdvancedGames"}) {
        engine::Object* games =
            Find(std::string("MenuCanvas/GamesArea/GamesPanel/Viewport/Content/") + section + "/Games");
        ASSERT_NE(games, nullptr) << section;
        // The cards sit two levels down: the children of Games are rows, and the children of a row
        // are cards or spacers.
        for (const engine::Transform* row : games->GetTransform().Children()) {
            for (const engine::Transform* card : row->Children()) {
                if (!card->GetObject().GetComponent<engine::Button>()) {
                    continue; // a spacer keeping an odd row's last card as wide as the others
                }
                const engine::Rect bounds = card->GetObject().GetComponent<engine::RectTransform>()->ScreenBounds();
                // A card must be at least twice as wide as it is high: one 100 high needs a width
                // of 200 or more.
                EXPECT_GE(bounds.w, 2.0f * bounds.h) << card->GetObject().name << " is squeezed";
                for (const engine::Rect& other : cards) {
                    // Two rectangles are apart when they are separated along at least one axis,
                    // and touching edges count as apart. A card from x = 0 with width 200 and a
                    // neighbour starting at 200 pass; in the same row, one starting at 199 does
                    // not.
                    const bool apart = bounds.x >= other.x + other.w || other.x >= bounds.x + bounds.w ||
                                       bounds.y >= other.y + other.h || other.y >= bounds.y + bounds.h;
                    EXPECT_TRUE(apart) << card->GetObject().name << " covers another card";
                }
                cards.push_back(bounds);
            }
        }
    }
    // Without this lower bound the test would pass with no cards found, as the loops above would
    // then check nothing.
    EXPECT_GE(cards.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuGameCardsTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}, engine::Vec2{1080, 2340}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& screen) {
                             // The sizes are cast to whole numbers because std::to_string of a
                             // float adds a decimal point, which GoogleTest does not accept in a
                             // test name. The result reads like 1280x720.
                             return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                    std::to_string(static_cast<int>(screen.param.y));
                         });

} // namespace

namespace {

// The first-start notice is in front of everything the menu shows but the ad banner: a press on its button reaches
// the button, and the cross-promotion card or the ad buttons never cover it.
class MenuNoticeTest : public MenusFixture, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(MenuNoticeTest, NoticeButtonIsOnTop) {
    World().GetSystem<engine::UiSystem>().SetScreenSize(GetParam());
    Load("MainMenu");
    engine::Object* button = Find("NoticeCanvas/WhatsNew/Content/Card/OkButton");
    ASSERT_NE(button, nullptr);
    // The notice opens a few seconds after the menu, and the cross-promotion card slides in meanwhile.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        host->Step();
    }
    // The bounds are taken only after the eight seconds of frames, so that they are those of the
    // opened notice and not of one still moving or growing.
    const engine::Rect bounds = button->GetComponent<engine::RectTransform>()->ScreenBounds();
    // Points near the left edge, in the middle and near the right edge also catch something that
    // covers only one side. For a button from x = 100 with width 200 they are 120, 200 and 280.
    for (const float across : {0.1f, 0.5f, 0.9f}) {
        const engine::Vec2 point{bounds.x + bounds.w * across, bounds.y + bounds.h * 0.5f};
        const engine::Object* hit = World().GetSystem<engine::UiSystem>().Raycast(point);
        ASSERT_NE(hit, nullptr) << across;
        bool onButton = false;
        // The ray may hit a child of the button, such as its label, so the walk goes up from the
        // hit object to the root and accepts the button anywhere on the way.
        for (const engine::Transform* at = &hit->GetTransform(); at != nullptr; at = at->Parent()) {
            onButton = onButton || &at->GetObject() == button;
        }
        EXPECT_TRUE(onButton) << "a press at " << across << " of the button's width reaches " << hit->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuNoticeTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}, engine::Vec2{1080, 2340}),
                         [](const ::testing::TestParamInfo<engine::Vec2>& screen) {
                             return std::to_string(static_cast<int>(screen.param.x)) + "x" +
                                    std::to_string(static_cast<int>(screen.param.y));
                         });

} // namespace
