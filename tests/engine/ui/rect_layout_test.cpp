/*
 * Checks how UI rectangles get their size and place: the scale that fits a reference resolution to
 * a window, anchors and pivots, the way back from screen points to local ones, and layout groups
 * that stack children. The scale function is called directly; the other tests build objects under
 * one canvas in a headless host and compare the result with sums done by hand or with a forced
 * rebuild. Screen y grows downwards while canvas and local y grow upwards, so signs flip between
 * the two.
 */
#include "engine/host/headless_host.h"
#include "engine/scene/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui.h"
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Vec2;

// The match runs from 0, where the width ratio alone decides, to 1, where the height ratio alone
// does.
struct ScalerCase {
    Vec2 screen;
    float match;
    engine::ScreenMatchMode mode;
    float expected;
};

TEST(CanvasScalerTest, MapsTheReferenceOntoWindowsOfManyShapes) {
    using M = engine::ScreenMatchMode;
    // A 3840 x 1080 window is twice the reference in width and equal in height, so the candidates
    // are 2 and 1: Expand takes the smaller, Shrink the larger. A window with no width must give
    // 1; the plain average would be sqrt(0 * 1) = 0 and shrink everything to nothing.
    const ScalerCase cases[] = {
        {{1920, 1080}, 0.0f, M::MatchWidthOrHeight, 1.0f},
        {{1280, 720}, 0.5f, M::MatchWidthOrHeight, 2.0f / 3.0f},
        {{3840, 1080}, 0.0f, M::MatchWidthOrHeight, 2.0f},
        {{3840, 1080}, 1.0f, M::MatchWidthOrHeight, 1.0f},
        {{3840, 1080}, 0.5f, M::MatchWidthOrHeight, 1.41421356f}, // log-average of 2 and 1
        {{1080, 1920}, 0.5f, M::MatchWidthOrHeight, 1.0f},        // portrait: 0.5625 and 1.778 average out
        {{3840, 1080}, 0.0f, M::Expand, 1.0f},
        {{3840, 1080}, 0.0f, M::Shrink, 2.0f},
        {{0, 1080}, 0.5f, M::MatchWidthOrHeight, 1.0f},
    };
    for (const ScalerCase& c : cases) {
        EXPECT_NEAR(engine::ScaleWithScreenSize(c.screen, {1920, 1080}, c.match, c.mode), c.expected, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class RectTransformTest : public testing::Test {
protected:
    // Also called by hand from the last test, once per case, so it must set everything that a case
    // may change: the canvas, the scaler pointer and the screen size.
    void SetUp() override {
        engine::RegisterUi(registry);
        canvasObject = &World().CreateObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        World().GetSystem<engine::UiSystem>().SetScreenSize({960, 540});
    }
    engine::World& World() { return host.GetWorld(); }
    // Sets no field, so the tests lean on the defaults: anchors and pivot in the middle of the
    // parent.
    engine::RectTransform& AddRect(const char* name, engine::Object& parent) {
        engine::Object& object = World().CreateObject(name, &parent.GetTransform());
        return *object.AddComponent<engine::RectTransform>();
    }

    // Must stay above the host, which is constructed from it; members are initialised in the order
    // they are declared.
    engine::Registry registry;
    engine::HeadlessHost host{registry};
    engine::Object* canvasObject = nullptr;
    engine::CanvasScaler* scaler = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndScalerPlaceTheRectangleOnScreen) {
    // Half the reference size on screen: every canvas unit is half a pixel.
    engine::RectTransform& panel = AddRect("Panel", *canvasObject);
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    // With anchors spread over the whole parent, sizeDelta is added to the parent's size: 1920 -
    // 200 = 1720 and 1080 - 100 = 980. The centred pivot splits the loss into margins of 100 and
    // 50 units, which are 50 and 25 pixels at half scale.
    panel.sizeDelta = {-200, -100};
    EXPECT_EQ(panel.Size(), Vec2(1720, 980));
    const engine::Rect bounds = panel.ScreenBounds();
    EXPECT_NEAR(bounds.x, 50, 1e-3);
    EXPECT_NEAR(bounds.y, 25, 1e-3);
    EXPECT_NEAR(bounds.w, 860, 1e-3);

    engine::RectTransform& corner = AddRect("Corner", panel.GetObject());
    // Anchor and pivot both sit at the lower right, so the offset runs from the panel's
    // lower-right corner to this one's. Corners are numbered from the lower left by way of the
    // upper left: 2 is the upper right.
    corner.anchorMin = corner.anchorMax = {1, 0};
    corner.pivot = {1, 0};
    corner.sizeDelta = {100, 60};
    corner.anchoredPosition = {-20, 10};
    Vec2 corners[4];
    corner.GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, 910 - 10, 1e-3) << "upper-right x: panel right edge minus 20 units";
    EXPECT_NEAR(corners[0].y, 515 - 5, 1e-3) << "lower-left y: panel bottom edge raised by 10 units";

    // The scale becomes 1, so the panel's right edge is at 1920 - 100 = 1820. No step or rebuild
    // comes between the resize and the read.
    World().GetSystem<engine::UiSystem>().SetScreenSize({1920, 1080});
    EXPECT_NEAR(corner.ScreenBounds().x, 1820 - 20 - 100, 1e-3) << "a new window size is seen at once";
}

TEST_F(RectTransformTest, ScreenPointsConvertToPivotRelativeLocalPoints) {
    // One unit is now one pixel, so the middle of the 960 x 540 screen is (480, 270) and the pad's
    // pivot is at (580, 270).
    scaler->uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    engine::RectTransform& pad = AddRect("Pad", *canvasObject);
    pad.sizeDelta = {200, 200};
    pad.anchoredPosition = {100, 0};
    Vec2 local;
    ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(pad, {480 + 100 + 50, 270}, local));
    EXPECT_NEAR(local.x, 50, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    ASSERT_TRUE(engine::ScreenPointToLocalPointInRectangle(pad, {580, 270 - 100}, local));
    EXPECT_NEAR(local.y, 100, 1e-3) << "local y points up";
    EXPECT_FALSE(engine::RectangleContainsScreenPoint(pad, {580 + 150, 270}));

    // The bar is 200 long and 20 thick. Once turned, 90 pixels above the pivot is within its half
    // length of 100, while 90 pixels to the side is far beyond its half thickness of 10.
    pad.GetTransform().SetLocalEulerAngles({0, 0, 90});
    pad.sizeDelta = {200, 20};
    EXPECT_TRUE(engine::RectangleContainsScreenPoint(pad, {580, 270 - 90})) << "a turned bar stands upright";
    EXPECT_FALSE(engine::RectangleContainsScreenPoint(pad, {580 + 90, 270}));

    // A scale of zero flattens the pad to a point, so no local point can be worked out and the
    // conversion has to report failure.
    pad.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(engine::ScreenPointToLocalPointInRectangle(pad, {580, 270}, local));
}

TEST_F(RectTransformTest, LayoutGroupsStackChildrenAndFittersGrowTheList) {
    scaler->uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    engine::RectTransform& list = AddRect("List", *canvasObject);
    // The height of 50 is only a start: the fitter replaces it with 5 + 3 * 40 + 2 * 4 + 5 = 138,
    // counting the three active rows and the two gaps between them.
    list.sizeDelta = {300, 50};
    auto* layout = list.GetObject().AddComponent<engine::VerticalLayoutGroup>();
    layout->padding = {10, 10, 5, 5};
    layout->spacing = 4;
    layout->childControlWidth = true;
    layout->childForceExpandHeight = false;
    auto* fitter = list.GetObject().AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::FitMode::PreferredSize;
    std::vector<engine::RectTransform*> rows;
    for (const char* name : {"First", "Second", "Hidden", "Third"}) {
        engine::RectTransform& row = AddRect(name, list.GetObject());
        row.sizeDelta = {50, 40};
        rows.push_back(&row);
    }
    rows[2]->GetObject().SetActive(false);
    World().GetSystem<engine::UiSystem>().RebuildLayouts();

    EXPECT_NEAR(list.Size().y, 5 + 40 * 3 + 4 * 2 + 5, 1e-3);
    // Rows are measured from the list's own top, because that edge moves when the list grows about
    // its pivot.
    const float top = list.ScreenBounds().y;
    EXPECT_NEAR(rows[0]->ScreenBounds().y - top, 5, 1e-3);
    EXPECT_NEAR(rows[1]->ScreenBounds().y - top, 5 + 40 + 4, 1e-3);
    EXPECT_NEAR(rows[3]->ScreenBounds().y - top, 5 + 2 * (40 + 4), 1e-3) << "inactive children take no place";
    EXPECT_NEAR(rows[0]->Size().x, 280, 1e-3) << "controlled widths fill the padded width";
    EXPECT_NEAR(rows[0]->ScreenBounds().x - list.ScreenBounds().x, 10, 1e-3);
}

// A layout skips placing when nothing it reads changed; each change below must still move the rows to where a forced
// placement puts them, and looked-up components (a scaler added later, a new parent) must be seen.
TEST_F(RectTransformTest, LayoutsAndPlacementsFollowEveryKindOfChangeAfterTheFirstPlacement) {
    struct Change {
        const char* what;
        std::function<void(engine::RectTransform& list, engine::VerticalLayoutGroup& layout,
                           std::vector<engine::RectTransform*>& rows)>
            apply;
        // Width the list must have on screen after the change. It is checked apart from the rows,
        // so a scale that both placements miss alike still fails.
        float listWidthOnScreen = 300.0f;
    };
    const Change changes[] = {
        {"spacing", [](auto&, auto& layout, auto&) { layout.spacing = 20; }},
        {"a row hidden", [](auto&, auto&, auto& rows) { rows[0]->GetObject().SetActive(false); }},
        {"a row resized",
         [](auto&, auto&, auto& rows) {
             rows[1]->sizeDelta = {50, 90};
         }},
        {"a row's pivot",
         [](auto&, auto&, auto& rows) {
             rows[1]->pivot = {0.0f, 0.0f};
         }},
        {"the list moved",
         [](auto& list, auto&, auto&) {
             list.anchoredPosition = {30, -40};
         }},
        {"rows reordered", [](auto&, auto&, auto& rows) { rows[2]->GetTransform().SetAsFirstSibling(); }},
        {"a row added",
         [this](auto& list, auto&, auto& rows) {
             engine::RectTransform& row = AddRect("Added", list.GetObject());
             row.sizeDelta = {50, 25};
             // The new row joins the vector so that it is compared along with the first three.
             rows.push_back(&row);
         }},
        {"the screen resized",
         [this](auto&, auto&, auto&) {
             World().GetSystem<engine::UiSystem>().SetScreenSize({1280, 720});
         }},
        {"the scaler replaced",
         [this](auto&, auto&, auto&) {
             // Leaves the fixture's scaler pointer dangling until the next SetUp, so nothing after
             // this in the same case may use it.
             World().Destroy(*scaler);
             auto* doubling = canvasObject->AddComponent<engine::CanvasScaler>();
             doubling->uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;
             doubling->scaleFactor = 2.0f;
         },
         600.0f},
        {"the list put in a half-scaled panel",
         [this](auto& list, auto&, auto&) {
             engine::RectTransform& panel = AddRect("Panel", *canvasObject);
             panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
             // With false the list keeps its local values and takes on the panel's scale, so its
             // 300 units show as 150 pixels.
             list.GetTransform().SetParent(&panel.GetTransform(), false);
         },
         150.0f},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Empties the world, so the canvas that SetUp makes next is the only one and no case sees
        // the objects of the one before.
        host.GetWorld().LoadSceneFromText("Empty", R"({"objects": []})");
        SetUp();
        scaler->uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        engine::RectTransform& list = AddRect("List", *canvasObject);
        list.sizeDelta = {300, 400};
        auto* layout = list.GetObject().AddComponent<engine::VerticalLayoutGroup>();
        layout->childForceExpandHeight = false;
        std::vector<engine::RectTransform*> rows;
        for (const char* name : {"A", "B", "C"}) {
            engine::RectTransform& row = AddRect(name, list.GetObject());
            row.sizeDelta = {50, 40};
            rows.push_back(&row);
        }
        // The rows must be placed and at rest before the change; otherwise the first placement
        // would hide a change that goes unnoticed.
        host.Step(2);
        change.apply(list, *layout, rows);
        host.Step(2);
        // Copied before the forced rebuild, which may move the rows these bounds are read from.
        std::vector<engine::Rect> placed;
        for (const engine::RectTransform* row : rows) {
            placed.push_back(row->ScreenBounds());
        }
        EXPECT_NEAR(list.ScreenBounds().w, change.listWidthOnScreen, 1e-3);
        layout->ForceRebuild();
        for (size_t i = 0; i < rows.size(); ++i) {
            const engine::Rect expected = rows[i]->ScreenBounds();
            EXPECT_NEAR(placed[i].x, expected.x, 1e-3) << rows[i]->GetObject().name;
            EXPECT_NEAR(placed[i].y, expected.y, 1e-3) << rows[i]->GetObject().name;
            EXPECT_NEAR(placed[i].h, expected.h, 1e-3) << rows[i]->GetObject().name;
        }
    }
}

} // namespace
