/*
 * Finds the part of an output that differs from the previous frame by keeping, for each cell, a
 * digest of what was drawn over it. A frame runs from Begin through context changes and marks to
 * Finish, which compares the digests and keeps them for the next frame. Offscreen drawing feeds
 * one separate digest, and a change in it makes the whole output count as changed.
 */
#include "engine/render/damage_map.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kOffset = 0x9e3779b97f4a7c15ull;

// The finaliser of splitmix64, as in FrameSignature: every input bit reaches every output bit.
uint64_t Mix(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Mixing after each value makes the order count, so A then B differs from B then A. The offset
// matters because Mix(0) is 0: without it, adding 0 to an empty digest would leave no trace.
uint64_t Combine(uint64_t digest, uint64_t value) {
    return Mix(digest ^ (value + kOffset));
}

} // namespace

void DamageMap::Begin(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(0, 0));
    if (size != size_) {
        size_ = size;
        columns_ = (size_.x + kCell - 1) / kCell;
        rows_ = (size_.y + kCell - 1) / kCell;
        previous_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
        // The zeroed digests describe no real frame, so Finish must not compare against them.
        havePrevious_ = false;
    }
    cells_.assign(previous_.size(), 0);
    // Cleared here, so MarkAllChanged has effect only between Begin and Finish.
    allChanged_ = false;
    offscreenDigest_ = 0;
    covered_ = 0.0;
    // Marks made before the caller sets a context land on the whole output.
    SetContext({0, 0}, {0, 0, size_.x, size_.y}, false);
}

void DamageMap::SetContext(glm::ivec2 origin, const PixelRect& clip, bool offscreen) {
    origin_ = origin;
    offscreen_ = offscreen;
    const int left = std::max(clip.x, 0);
    const int top = std::max(clip.y, 0);
    const int right = std::min(clip.x + clip.w, size_.x);
    const int bottom = std::min(clip.y + clip.h, size_.y);
    // A clip outside the output gets a zero width or height, never a negative one, and MarkBox
    // then rejects every mark under it.
    clip_ = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    // The same shape under another viewport or clip shows other pixels, so the context is part of every mark.
    uint64_t digest = Combine(0, static_cast<uint64_t>(offscreen));
    for (const int value : {origin.x, origin.y, clip.x, clip.y, clip.w, clip.h}) {
        digest = Combine(digest, static_cast<uint64_t>(static_cast<int64_t>(value)));
    }
    contextDigest_ = digest;
}

void DamageMap::MarkTriangle(Vec2 a, Vec2 b, Vec2 c, uint64_t digest) {
    const float left = std::min({a.x, b.x, c.x});
    const float right = std::max({a.x, b.x, c.x});
    const float top = std::min({a.y, b.y, c.y});
    const float bottom = std::max({a.y, b.y, c.y});
    if (offscreen_) {
        // Offscreen shapes have no known cell on the output. This comes before the NaN test, so
        // such corners there only alter the digest.
        offscreenDigest_ = Combine(offscreenDigest_, Combine(digest, contextDigest_));
        return;
    }
    // NaN corners compare false everywhere; where such a shape lands is unknown, so everything counts as changed.
    if (!(left <= right && top <= bottom)) {
        allChanged_ = true;
        return;
    }
    const auto x = static_cast<float>(origin_.x);
    const auto y = static_cast<float>(origin_.y);
    // Half the cross product of two edges: corners (0,0), (10,0) and (0,10) give 50. Adding the
    // origin would not alter it.
    const double area = 0.5 * std::abs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
    MarkBox(left + x, top + y, right + x, bottom + y, Combine(digest, contextDigest_), area);
}

void DamageMap::MarkClear(uint64_t digest) {
    if (offscreen_) {
        offscreenDigest_ = Combine(offscreenDigest_, Combine(digest, contextDigest_));
        return;
    }
    // MarkBox takes right and bottom as the last pixel inside, hence the 1 subtracted. A 100 by 50
    // clip still counts as 5000 covered pixels, because its box is not cut.
    MarkBox(static_cast<float>(clip_.x), static_cast<float>(clip_.y), static_cast<float>(clip_.x + clip_.w) - 1.0f,
            static_cast<float>(clip_.y + clip_.h) - 1.0f, Combine(digest, contextDigest_),
            static_cast<double>(clip_.w) * static_cast<double>(clip_.h));
}

void DamageMap::MarkBox(float left, float top, float right, float bottom, uint64_t digest, double area) {
    const double boxArea = static_cast<double>(right - left) * static_cast<double>(bottom - top);
    // A pixel is drawn when its centre is inside; a pixel of margin keeps rounding from losing an edge.
    left = std::max(left - 1.0f, static_cast<float>(clip_.x));
    top = std::max(top - 1.0f, static_cast<float>(clip_.y));
    // Stopping at the clip's last pixel keeps the indices below inside the grid: on a 100 pixel
    // wide output, right is at most 99, which is column 3 of 4.
    right = std::min(right + 1.0f, static_cast<float>(clip_.x + clip_.w) - 1.0f);
    bottom = std::min(bottom + 1.0f, static_cast<float>(clip_.y + clip_.h) - 1.0f);
    if (left > right || top > bottom) {
        return;
    }
    // The part of the shape inside the clip, taken as the share of its box that the clip keeps.
    const double keptArea = static_cast<double>(right - left) * static_cast<double>(bottom - top);
    // A triangle of area 50 with x from 0 to 10 and y from 20 to 30, under a tall clip 5 wide at x
    // 0, keeps 4 x 12 = 48 of its box of 100 and adds 24. An uncut box adds the full area, and a
    // flat one avoids dividing by zero.
    covered_ += boxArea > keptArea && boxArea > 0.0 ? area * keptArea / boxArea : area;
    const int c0 = static_cast<int>(left) / kCell;
    const int c1 = static_cast<int>(right) / kCell;
    const int r0 = static_cast<int>(top) / kCell;
    const int r1 = static_cast<int>(bottom) / kCell;
    for (int r = r0; r <= r1; ++r) {
        uint64_t* row = cells_.data() + static_cast<size_t>(r) * static_cast<size_t>(columns_);
        for (int column = c0; column <= c1; ++column) {
            row[column] = Combine(row[column], digest);
        }
    }
}

PixelRect DamageMap::Finish() {
    const bool everything = !havePrevious_ || allChanged_ || offscreenDigest_ != previousOffscreen_;
    int changed = 0;
    // The bounds start reversed, so the first changed cell sets both ends.
    int c0 = columns_;
    int c1 = -1;
    int r0 = rows_;
    int r1 = -1;
    for (int r = 0; r < rows_ && !everything; ++r) {
        const size_t start = static_cast<size_t>(r) * static_cast<size_t>(columns_);
        for (int column = 0; column < columns_; ++column) {
            // Untouched cells hold 0, so a cell drawn last frame but not in this one also shows up
            // as changed.
            if (cells_[start + static_cast<size_t>(column)] != previous_[start + static_cast<size_t>(column)]) {
                ++changed;
                c0 = std::min(c0, column);
                c1 = std::max(c1, column);
                r0 = std::min(r0, r);
                r1 = std::max(r1, r);
            }
        }
    }
    // Done before any return, so every outcome leaves this frame as the next comparison. cells_
    // now holds the older digests until Begin clears it.
    previous_.swap(cells_);
    previousOffscreen_ = offscreenDigest_;
    havePrevious_ = true;
    if (everything) {
        return {0, 0, size_.x, size_.y};
    }
    if (changed == 0) {
        return {};
    }
    const int left = c0 * kCell;
    const int top = r0 * kCell;
    // Cuts the last partial cell: with only column 3 changed on a 100 pixel wide output, left is
    // 96 and right is 100, not 128.
    const int right = std::min((c1 + 1) * kCell, size_.x);
    const int bottom = std::min((r1 + 1) * kCell, size_.y);
    return {left, top, right - left, bottom - top};
}

} // namespace engine
