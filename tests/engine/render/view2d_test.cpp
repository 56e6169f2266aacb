/*
 * Maps points between world units, with y up, and viewport pixels, with y down, and checks known
 * points in both directions. A table of viewport shapes pins the centre and edges of the view,
 * then a rolled camera and the underlying affine map are checked with fixed numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/view2d.h"

namespace {

using engine::Vec2;
using engine::View2D;

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

struct ViewCase {
    const char* name;
    engine::Rect viewport;
    Vec2 centre;
    // Half the height of the view in world units: the top edge lies this far above the centre.
    float size;
};

class ViewShapes : public testing::TestWithParam<ViewCase> {};

TEST_P(ViewShapes, EdgesOfTheViewLandOnTheViewportEdges) {
    const ViewCase& c = GetParam();
    View2D view;
    view.viewport = c.viewport;
    view.centre = c.centre;
    view.size = c.size;
    const Vec2 middle = c.viewport.Centre();
    ExpectNear(view.WorldToScreen(c.centre), middle, "centre");
    ExpectNear(view.WorldToScreen(c.centre + Vec2{0, c.size}), {middle.x, c.viewport.y}, "top");
    ExpectNear(view.WorldToScreen(c.centre - Vec2{0, c.size}), {middle.x, c.viewport.y + c.viewport.h}, "bottom");
    // The half width follows from the viewport's shape. For "wide" the scale is 1080 / (2 * 5) =
    // 108 pixels per unit, so the right edge is 960 / 108, about 8.89 units from the centre.
    ExpectNear(view.WorldToScreen(c.centre + Vec2{view.HalfWidth(), 0}), {c.viewport.x + c.viewport.w, middle.y},
               "right");
    EXPECT_NEAR(view.PixelsPerUnit(), c.viewport.h / (2 * c.size), 1e-4f);
    // The offsets 3 and 7 differ, so swapped axes or a mirrored sign would not cancel out unseen.
    const Vec2 corner{c.viewport.x + 3, c.viewport.y + 7};
    ExpectNear(view.WorldToScreen(view.ScreenToWorld(corner)), corner, "round trip");
}

// "split half" has its viewport start at x = 960, so its centre must land at 960 + 480 = 1440; a
// mapping that forgot the viewport's origin would fail there.
INSTANTIATE_TEST_SUITE_P(Table, ViewShapes,
                         testing::Values(ViewCase{"wide", {0, 0, 1920, 1080}, {0, 0}, 5},
                                         ViewCase{"tall", {0, 0, 720, 1280}, {2, -3}, 8},
                                         ViewCase{"square offset", {100, 50, 400, 400}, {-1, 1}, 2.5f},
                                         ViewCase{"split half", {960, 0, 960, 1080}, {10, 0}, 5}),
                         [](const testing::TestParamInfo<ViewCase>& param) {
                             std::string name = param.param.name;
                             // gtest accepts only letters, digits and underscores in parameter
                             // names.
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST(View2D, RolledCameraTurnsTheWorldTheOtherWay) {
    View2D view;
    view.viewport = {0, 0, 200, 100};
    // The scale is 100 / (2 * 1) = 50 pixels per unit around the middle (100, 50), so one unit
    // down the screen ends at (100, 100) and one to the right at (150, 50).
    view.size = 1;
    view.rotationDegrees = 90;
    // With the camera rolled a quarter turn counter-clockwise the world turns clockwise: +x points down, +y right.
    ExpectNear(view.WorldToScreen({1, 0}), {100, 100}, "+x");
    ExpectNear(view.WorldToScreen({0, 1}), {150, 50}, "+y");
    ExpectNear(view.ScreenToWorld({100, 100}), {1, 0}, "inverse");
}

TEST(Affine2D, InverseUndoesAndSingularGivesIdentity) {
    // Rotation with unequal scales makes the order of steps matter, so an inverse that undoes them
    // in the wrong order fails.
    const auto map = engine::Affine2D::FromTrs({3, -2}, 30, {2, 0.5f});
    ExpectNear(map.Inverse().Apply(map.Apply({1.5f, 4})), {1.5f, 4}, "inverse");
    // This map has no inverse. Identity is returned in place of a division by zero, so (2, 3)
    // comes back unchanged.
    const engine::Affine2D singular{0, 0, 0, 0, 1, 1};
    ExpectNear(singular.Inverse().Apply({2, 3}), {2, 3}, "singular");
}

} // namespace
