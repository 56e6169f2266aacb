#include "menus_fixture.h"

#include "support/partial_redraw.h"

namespace {

using menustest::MenusFixture;

// The shipped menu, drawn only where it changed from frame to frame (as windows draw it), shows at every frame the
// picture a full redraw of the same moment gives: its fades, slides and the first-start panel leave nothing stale.
class MenuPartialRedrawTest : public MenusFixture {
protected:
    void TearDown() override { host.reset(); }
};

// Ten seconds: the first-start panel grows in, and the cross-promotion card slides in and cross-fades. Drawn over
// the last frame in the output, as a window that shows part of its back buffer draws it, and through the frame
// cache, as other windows do.
TEST_F(MenuPartialRedrawTest, EveryFrameMatchesAFullRedraw) {
    for (const bool throughFrameCache : {false, true}) {
        SCOPED_TRACE(throughFrameCache ? "through the frame cache" : "over the last frame");
        test::PartialRedrawCheck check(World(), 480, 270, throughFrameCache);
        ASSERT_TRUE(check.Ready());
        Load("MainMenu");
        EXPECT_GT(check.CompareFrames(600, [this] { host->Step(); }), 20);
    }
}

} // namespace
