/*
 * Records which cells of a picture triangles may have touched and turns them into pixel
 * rectangles. Reset sizes the grid and has to come before any marking, because a grid without
 * cells ignores marks. MarkTriangle raises the version only when it sets a new cell, and
 * Rectangles reads the cells without changing them.
 */
#include "engine/render/coverage_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CoverageGrid::Reset(glm::ivec2 size) {
    size_ = glm::max(size, glm::ivec2(0, 0));
    // Rounds up so a partial cell at the edge counts: a width of 100 gives 131 / 32 = 4 columns,
    // the last 4 pixels wide.
    columns_ = (size_.x + kCell - 1) / kCell;
    rows_ = (size_.y + kCell - 1) / kCell;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    marked_ = 0;
    ++version_;
}

void CoverageGrid::MarkTriangle(Vec2 a, Vec2 b, Vec2 c) {
    const float left = std::min({a.x, b.x, c.x});
    const float right = std::max({a.x, b.x, c.x});
    const float top = std::min({a.y, b.y, c.y});
    const float bottom = std::max({a.y, b.y, c.y});
    // NaN corners compare false everywhere and would slip through the clamps below.
    if (!(left <= right && top <= bottom) || columns_ == 0 || rows_ == 0) {
        return;
    }
    // A pixel is drawn when its centre is inside; a pixel of margin keeps rounding from losing an edge.
    auto cellOf = [](float pixel) { return static_cast<int>(std::clamp(std::floor(pixel / kCell), -1.0f, 1e6f)); };
    // A box wholly outside leaves the first index above the last, so the loops do nothing: a right
    // edge at -10 gives c1 = -1.
    const int c0 = std::max(0, cellOf(left - 1.0f));
    const int c1 = std::min(columns_ - 1, cellOf(right + 1.0f));
    const int r0 = std::max(0, cellOf(top - 1.0f));
    const int r1 = std::min(rows_ - 1, cellOf(bottom + 1.0f));
    bool changed = false;
    for (int r = r0; r <= r1; ++r) {
        uint8_t* cells = cells_.data() + static_cast<size_t>(r) * static_cast<size_t>(columns_);
        for (int column = c0; column <= c1; ++column) {
            if (cells[column] == 0) {
                cells[column] = 1;
                ++marked_;
                changed = true;
            }
        }
    }
    version_ += changed ? 1 : 0;
}

std::vector<PixelRect> CoverageGrid::Rectangles() const {
    std::vector<PixelRect> done;
    std::vector<PixelRect> open; // Rectangles reaching the row above, left to right.
    std::vector<PixelRect> next;
    for (int r = 0; r < rows_; ++r) {
        const int top = r * kCell;
        const int height = std::min(kCell, size_.y - top);
        next.clear();
        const uint8_t* cells = cells_.data() + static_cast<size_t>(r) * static_cast<size_t>(columns_);
        size_t openAt = 0;
        for (int c = 0; c < columns_;) {
            if (cells[c] == 0) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns_ && cells[c] != 0) {
                ++c;
            }
            const int x = first * kCell;
            const int width = std::min(c * kCell, size_.x) - x;
            // Runs and open rectangles both go left to right, so one that starts before this run
            // can match no later run and is finished.
            while (openAt < open.size() && open[openAt].x < x) {
                done.push_back(open[openAt++]);
            }
            // Only a run with the same start and width extends a rectangle. Cells 1 and 2 marked
            // in two full rows become one rectangle at x 32, 64 wide and 64 high.
            if (openAt < open.size() && open[openAt].x == x && open[openAt].w == width) {
                PixelRect grown = open[openAt++];
                grown.h += height;
                next.push_back(grown);
            } else {
                next.push_back({x, top, width, height});
            }
        }
        // Whatever no run in this row continued ends here.
        done.insert(done.end(), open.begin() + static_cast<std::ptrdiff_t>(openAt), open.end());
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

} // namespace engine
