/*
 * Checks the grid that records which parts of a picture triangles touch and returns them as pixel
 * rectangles. Tests reset a grid to a picture size, mark triangles, and compare the merged
 * rectangles or the version counter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/coverage_grid.h"

namespace {

using engine::CoverageGrid;
using engine::PixelRect;
using engine::Vec2;

struct Triangle {
    Vec2 a, b, c;
};

// A triangle in the middle of a box, so that its bounding box is the box.
Triangle Box(float x0, float y0, float x1, float y1) {
    // Box(5, 5, 10, 10) gives the corners (5, 5), (10, 7.5) and (7.5, 10).
    return {{x0, y0}, {x1, (y0 + y1) * 0.5f}, {(x0 + x1) * 0.5f, y1}};
}

TEST(CoverageGrid, RectanglesCoverTheTouchedCellsOnly) {
    constexpr float kNan = std::nanf("");
    struct Case {
        const char* what;
        glm::ivec2 size;
        std::vector<Triangle> triangles;
        std::vector<PixelRect> expected;
    };
    // Cells are 32 pixels wide and high. An edge at 63.6 also marks the cell starting at 64, and a
    // 40 pixel picture cuts its last cell to 8. One NaN corner drops the whole triangle.
    const Case cases[] = {
        {"nothing drawn", {128, 64}, {}, {}},
        {"inside one cell", {128, 64}, {Box(5, 5, 10, 10)}, {{0, 0, 32, 32}}},
        {"across a cell edge", {128, 64}, {Box(20, 5, 40, 10)}, {{0, 0, 64, 32}}},
        {"an edge pixel keeps its neighbour", {128, 64}, {Box(40, 5, 63.6f, 10)}, {{32, 0, 64, 32}}},
        {"same run in two rows joins", {128, 64}, {Box(5, 5, 40, 10), Box(5, 40, 40, 50)}, {{0, 0, 64, 64}}},
        {"different runs stay apart",
         {128, 64},
         {Box(5, 5, 40, 10), Box(5, 40, 10, 50), Box(100, 40, 110, 50)},
         {{0, 0, 64, 32}, {0, 32, 32, 32}, {96, 32, 32, 32}}},
        {"clamped to the picture", {40, 40}, {Box(35, 35, 90, 90)}, {{32, 32, 8, 8}}},
        {"outside or broken",
         {128, 64},
         {Box(-90, -90, -40, -40), Box(200, 5, 300, 10), {{kNan, 0}, {5, 5}, {9, 1}}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoverageGrid grid;
        grid.Reset(c.size);
        for (const Triangle& t : c.triangles) {
            grid.MarkTriangle(t.a, t.b, t.c);
        }
        EXPECT_EQ(grid.Rectangles(), c.expected);
        EXPECT_EQ(grid.Empty(), c.expected.empty());
    }
}

// Only the growth of the version is compared, not its amount.
TEST(CoverageGrid, VersionGrowsOnlyWhenCellsChange) {
    CoverageGrid grid;
    grid.Reset({64, 64});
    const uint64_t empty = grid.Version();
    grid.MarkTriangle({2, 2}, {8, 2}, {2, 8});
    const uint64_t marked = grid.Version();
    EXPECT_GT(marked, empty);
    // Different corners, but still inside the first 32 pixel cell.
    grid.MarkTriangle({3, 3}, {9, 3}, {3, 9});
    EXPECT_EQ(grid.Version(), marked) << "the same cell again changes nothing";
    grid.Reset({64, 64});
    // Emptying a marked grid counts as a change, so the version moves on instead of starting over.
    EXPECT_GT(grid.Version(), marked);
    EXPECT_TRUE(grid.Empty());
}

} // namespace
