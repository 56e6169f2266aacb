/*
 * Records a frame's clears and triangle batches and redraws just the parts of the screen that
 * differ from the previous frame. BeginFrame empties current_, SetClip, Clear and AddGeometry fill
 * it, and Present compares its items with those of previous_ by hash. Differences set tiles in
 * dirty_, BuildRects merges these into rects_, and Redraw replays the items that reach into them.
 * The frames are then swapped, so what was drawn becomes the next reference. Pixels outside the
 * dirty tiles are kept, so an item's hash has to cover whatever can alter its picture.
 */
#include "engine/render/frame_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/software_rasterizer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// A word-at-a-time mix: fast enough to run over every vertex of every frame, and 64 bits leave collisions to chance.
class Hasher {
public:
    // Clears seed with 1 and shapes with their texture key, so the same words under another
    // texture give another digest.
    explicit Hasher(uint64_t seed) : state_(seed ^ 0x9E3779B97F4A7C15ull) {}
    void Add(uint64_t word) {
        // Shifted copies of the state go into the sum, which makes the result depend on the order
        // of the words and not just on their set.
        state_ ^= word + 0x9E3779B97F4A7C15ull + (state_ << 6) + (state_ >> 2);
        state_ *= 0xBF58476D1CE4E5B9ull;
    }
    void AddColor(const Color& color) {
        uint32_t bits[4];
        std::memcpy(bits, &color, sizeof bits);
        Add(static_cast<uint64_t>(bits[0]) | static_cast<uint64_t>(bits[1]) << 32);
        Add(static_cast<uint64_t>(bits[2]) | static_cast<uint64_t>(bits[3]) << 32);
    }
    void AddVertex(const SDL_Vertex& v) {
        // The copy below takes exactly five 32-bit words; a larger or padded vertex would leave
        // bytes out of the hash or bring undefined ones in.
        static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex is two points and a colour");
        uint32_t words[5];
        std::memcpy(words, &v, sizeof words);
        Add(static_cast<uint64_t>(words[0]) | static_cast<uint64_t>(words[1]) << 32);
        Add(static_cast<uint64_t>(words[2]) | static_cast<uint64_t>(words[3]) << 32);
        Add(words[4]);
    }
    // Multiplication carries changes upwards only, so the high bits are folded back into the low
    // ones at the end.
    uint64_t Value() const { return state_ ^ (state_ >> 31); }

private:
    uint64_t state_;
};

// Right and bottom edges are exclusive, so rectangles that merely touch do not meet: 0..16 and
// 16..32 give x0 = x1 = 16 and no result. An empty input gives none either.
std::optional<PixelRect> Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// How many items after position from the first one with hash comes, looking a short way only; 0 when not found.
template <typename Item> size_t StepsAhead(const std::vector<Item>& items, size_t from, uint64_t hash) {
    // Bounds the cost of a mismatch to 48 comparisons per list. The search starts at 1 because the
    // caller has already compared the items at the current positions.
    constexpr size_t kLookAhead = 48;
    for (size_t k = 1; k <= kLookAhead && from + k < items.size(); ++k) {
        if (items[from + k].hash == hash) {
            return k;
        }
    }
    return 0;
}

bool Empty(const PixelRect& rect) {
    return rect.w <= 0 || rect.h <= 0;
}

// Packs a clip into one word for hashing, 16 bits per field: {16, 32, 100, 50} becomes
// 0x0010002000640032. The casts to unsigned 16 bits keep a negative x or y from spreading its sign
// over the neighbouring fields.
uint64_t RectWord(const std::optional<PixelRect>& rect) {
    if (!rect) {
        return 0xFFFFFFFFFFFFFFFFull;
    }
    return (static_cast<uint64_t>(static_cast<uint16_t>(rect->x)) << 48) |
           (static_cast<uint64_t>(static_cast<uint16_t>(rect->y)) << 32) |
           (static_cast<uint64_t>(static_cast<uint16_t>(rect->w)) << 16) | static_cast<uint16_t>(rect->h);
}

} // namespace

void FrameRecorder::Frame::Reset(int w, int h) {
    width = w;
    height = h;
    // Clearing keeps the capacity of the lists, so the two frames that Present swaps back and
    // forth soon stop allocating.
    commands.clear();
    items.clear();
    vertices.clear();
    indices.clear();
}

FrameRecorder::~FrameRecorder() {
    // A recorder that goes away between BeginFrame and Present still has its hold on texture
    // destruction, which must be given back here.
    if (recording_) {
        Texture::ReleaseDestruction();
    }
}

void FrameRecorder::BeginFrame(int width, int height) {
    // Present releases once, so a second BeginFrame without a Present in between must not hold
    // again. It just drops what was recorded so far.
    if (!recording_) {
        Texture::HoldDestruction();
    }
    current_.Reset(width, height);
    clip_.reset();
    recording_ = true;
}

void FrameRecorder::SetClip(const PixelRect* clip) {
    if (clip == nullptr) {
        clip_.reset();
    } else {
        clip_ = *clip;
    }
}

void FrameRecorder::Clear(const Color& color) {
    // A clear over nothing but clears makes them pointless.
    if (std::all_of(current_.commands.begin(), current_.commands.end(), [](const Command& c) { return c.clear; })) {
        // Vertices and indices need no clearing here: AddGeometry adds a command whenever it adds
        // vertices, so with nothing but clears recorded both lists are still empty.
        current_.commands.clear();
        current_.items.clear();
    }
    Command command;
    command.clear = true;
    command.color = color;
    Item item;
    Hasher hasher(1);
    // The output size is not part of the hash, because Present compares it separately and redraws
    // everything when it differs.
    hasher.AddColor(color);
    item.hash = hasher.Value();
    // Covers the whole output, so a changed clear colour dirties all tiles. The vertex and index
    // counts stay 0, which lets a clear pass through AddToBatch like a shape without geometry.
    item.bounds = {0, 0, current_.width, current_.height};
    item.command = static_cast<int>(current_.commands.size());
    current_.commands.push_back(command);
    current_.items.push_back(item);
}

// Stores the batch as one command and its shapes as one item each, the unit in which frames are
// compared. Texture and pixels are kept as pointers and first used in Present, so both must stay
// valid until then. The ranges in shapes must lie within vertices and indices; they are not
// checked here.
void FrameRecorder::AddGeometry(SDL_Texture* texture, const MipChain* pixels, uint64_t textureKey, SDL_BlendMode blend,
                                std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                                std::span<const RecordedShape> shapes) {
    const PixelRect output{0, 0, current_.width, current_.height};
    // A batch clipped away entirely leaves no trace. If it was visible in the last frame, its old
    // items find no match and dirty the tiles they covered.
    const std::optional<PixelRect> area = clip_ ? Intersect(*clip_, output) : std::optional<PixelRect>(output);
    if (!area || vertices.empty() || indices.empty()) {
        return;
    }
    Command command;
    command.clip = clip_;
    command.texture = texture;
    command.pixels = pixels;
    command.blend = blend;
    // Taken before the vertices are appended, so it is the position the batch's first vertex is
    // about to get. The index values are stored unchanged and stay relative to it.
    command.firstVertex = static_cast<int>(current_.vertices.size());
    command.vertexCount = static_cast<int>(vertices.size());
    const int commandIndex = static_cast<int>(current_.commands.size());
    const int indexBase = static_cast<int>(current_.indices.size());
    current_.commands.push_back(command);
    current_.vertices.insert(current_.vertices.end(), vertices.begin(), vertices.end());
    current_.indices.insert(current_.indices.end(), indices.begin(), indices.end());

    for (const RecordedShape& shape : shapes) {
        if (shape.indexCount <= 0 || shape.vertexCount <= 0) {
            continue;
        }
        // The hash takes in texture content, blend mode, copy flag, clip, vertex bits and indices.
        // Positions are hashed as they are, so a shape that moves counts as changed.
        Hasher hasher(textureKey);
        hasher.Add(static_cast<uint64_t>(blend) << 32 | static_cast<uint32_t>(shape.drawnAsCopy));
        hasher.Add(RectWord(clip_));
        // Bounds cover the finite vertices: a vertex that is not a number draws nothing, the others still do.
        float minX = std::numeric_limits<float>::infinity();
        // The limits start inverted, minimum at plus and maximum at minus infinity. The first
        // finite vertex replaces them; without one, minX stays above maxX and the shape gets an
        // empty rectangle.
        float minY = minX;
        float maxX = -minX;
        float maxY = -minX;
        for (int v = shape.firstVertex; v < shape.firstVertex + shape.vertexCount; ++v) {
            const SDL_Vertex& vertex = vertices[static_cast<size_t>(v)];
            hasher.AddVertex(vertex);
            if (std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y)) {
                minX = std::min(minX, vertex.position.x);
                maxX = std::max(maxX, vertex.position.x);
                minY = std::min(minY, vertex.position.y);
                maxY = std::max(maxY, vertex.position.y);
            }
        }
        for (int i = shape.firstIndex; i < shape.firstIndex + shape.indexCount; ++i) {
            // Made relative to the shape's own first vertex, so the hash does not depend on where
            // the shape sits in the batch: indices 8, 9, 10 with firstVertex 8 hash as 0, 1, 2.
            // Otherwise one shape inserted early would change the hash of those behind it.
            hasher.Add(static_cast<uint32_t>(indices[static_cast<size_t>(i)] - shape.firstVertex));
        }
        // A pixel is touched when its centre is covered; one pixel of margin absorbs any rounding of the rasteriser.
        constexpr float kLimit = 1e6f;
        // Clamping comes before the cast because converting a float outside the range of int is
        // undefined. With the margin, x from 10.2 to 20.7 gives low 9 and high 22, a width of 13.
        const auto low = [&](float value) {
            return static_cast<int>(std::floor(std::clamp(value, -kLimit, kLimit))) - 1;
        };
        const auto high = [&](float value) {
            return static_cast<int>(std::ceil(std::clamp(value, -kLimit, kLimit))) + 1;
        };
        const PixelRect touched = minX <= maxX
                                      ? PixelRect{low(minX), low(minY), high(maxX) - low(minX), high(maxY) - low(minY)}
                                      : PixelRect{};
        Item item;
        item.hash = hasher.Value();
        // An item with empty bounds is still recorded and takes part in the matching, but it
        // dirties no tile and is not drawn.
        item.bounds = Intersect(touched, *area).value_or(PixelRect{});
        item.command = commandIndex;
        // Item ranges point into the frame's shared lists, while the index values found there
        // still count from the command's first vertex. AddToBatch has to bridge the two.
        item.firstVertex = command.firstVertex + shape.firstVertex;
        item.vertexCount = shape.vertexCount;
        item.firstIndex = indexBase + shape.firstIndex;
        item.indexCount = shape.indexCount;
        item.drawnAsCopy = shape.drawnAsCopy;
        current_.items.push_back(item);
    }
}

// Turns pixel bounds into inclusive tile indices, cut to the grid that Present has set up. The
// last pixel decides the last tile: x 10 with width 10 ends at pixel 19 and gives tiles 0 to 1,
// while x 0 with width 16 gives tile 0 alone.
FrameRecorder::TileSpan FrameRecorder::TilesUnder(const PixelRect& bounds) const {
    if (Empty(bounds)) {
        // Needs its own case: division rounds towards zero, so an empty rectangle at 0 would give
        // (0 + 0 - 1) / 16 = 0 and claim the first tile. The ends at -1 make the callers' loops
        // run zero times.
        return {0, 0, -1, -1};
    }
    return {std::max(bounds.x / kTileSize, 0), std::max(bounds.y / kTileSize, 0),
            std::min((bounds.x + bounds.w - 1) / kTileSize, tilesX_ - 1),
            std::min((bounds.y + bounds.h - 1) / kTileSize, tilesY_ - 1)};
}

void FrameRecorder::MarkDirty(const PixelRect& bounds) {
    const TileSpan tiles = TilesUnder(bounds);
    for (int ty = tiles.y0; ty <= tiles.y1 && tiles.x0 <= tiles.x1; ++ty) {
        std::fill_n(dirty_.begin() + ty * tilesX_ + tiles.x0, tiles.x1 - tiles.x0 + 1, uint8_t{1});
    }
}

int FrameRecorder::DirtyTilesUnder(const PixelRect& bounds, int& tileCount) const {
    const TileSpan tiles = TilesUnder(bounds);
    int dirty = 0;
    tileCount = 0;
    for (int ty = tiles.y0; ty <= tiles.y1; ++ty) {
        for (int tx = tiles.x0; tx <= tiles.x1; ++tx) {
            dirty += TileDirty(tx, ty) ? 1 : 0;
            ++tileCount;
        }
    }
    return dirty;
}

bool FrameRecorder::AnyTileDirty(const PixelRect& bounds) const {
    const TileSpan tiles = TilesUnder(bounds);
    for (int ty = tiles.y0; ty <= tiles.y1; ++ty) {
        for (int tx = tiles.x0; tx <= tiles.x1; ++tx) {
            if (TileDirty(tx, ty)) {
                return true;
            }
        }
    }
    return false;
}

// Walks this frame's items alongside the last frame's. Items that match in order are unchanged; a short run of
// items that appeared or vanished is skipped over; anything else counts as changed. Every unmatched item, from
// either frame, dirties the tiles under it. An order change therefore always shows up as a change, because
// matching never goes back in the last frame.
void FrameRecorder::MarkChanges() {
    // Both item lists must stem from outputs of the same size, since the old bounds are marked in
    // the present tile grid. Present skips this walk when the size differs.
    const std::vector<Item>& now = current_.items;
    const std::vector<Item>& before = previous_.items;
    size_t i = 0;
    size_t j = 0;
    auto changed = [&](const Item& item) {
        // Only items of this frame pass through here and are counted; items that vanished dirty
        // their tiles without adding to changedItems.
        MarkDirty(item.bounds);
        ++stats_.changedItems;
    };
    while (i < now.size() && j < before.size()) {
        if (now[i].hash == before[j].hash) {
            ++i;
            ++j;
            continue;
        }
        // With A B C before and A X B C now, the walk stops at B against X. X is not found ahead
        // in the old list, B is one step ahead in the new one, so X alone is marked and B and C
        // match again.
        const size_t gone = StepsAhead(before, j, now[i].hash);
        const size_t added = StepsAhead(now, i, before[j].hash);
        // When both searches succeed the order has changed, and the shorter skip wins. For A B
        // turned into B A both are 1: the old A is marked as gone, B matches, and the new A is
        // left over and marked too.
        if (gone != 0 && (added == 0 || gone <= added)) {
            for (size_t k = 0; k < gone; ++k) {
                MarkDirty(before[j + k].bounds);
            }
            j += gone;
        } else if (added != 0) {
            for (size_t k = 0; k < added; ++k) {
                changed(now[i + k]);
            }
            i += added;
        } else {
            // Neither item turns up nearby, so one is taken to have replaced the other, and both
            // the new and the old place are marked.
            changed(now[i]);
            MarkDirty(before[j].bounds);
            ++i;
            ++j;
        }
    }
    for (; i < now.size(); ++i) {
        changed(now[i]);
    }
    for (; j < before.size(); ++j) {
        MarkDirty(before[j].bounds);
    }
}

// A shape drawn as a scaled copy must be redrawn whole or not at all; growing the dirty area over such shapes can
// reach further ones, hence the repeat.
void FrameRecorder::GrowAroundCopies() {
    // The loop ends because a pass that reports growth has turned at least one clean tile dirty,
    // and tiles are not cleaned again here.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Item& item : current_.items) {
            int tileCount = 0;
            const int dirty = item.drawnAsCopy ? DirtyTilesUnder(item.bounds, tileCount) : 0;
            // With no dirty tile the shape can stay as it is, and with all of them dirty there is
            // nothing to add; only a partly dirty shape makes the area grow.
            if (dirty > 0 && dirty < tileCount) {
                MarkDirty(item.bounds);
                grown = true;
            }
        }
    }
}

// Merges dirty tiles into rectangles: runs along each tile row, then runs of equal extent on consecutive rows.
void FrameRecorder::BuildRects() {
    rects_.clear();
    // Holds the rectangles that reached the previous tile row, as indices into rects_, because
    // push_back may move the elements.
    std::vector<size_t> open;
    std::vector<size_t> nextOpen;
    for (int ty = 0; ty < tilesY_; ++ty) {
        nextOpen.clear();
        for (int tx = 0; tx < tilesX_;) {
            if (!TileDirty(tx, ty)) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < tilesX_ && TileDirty(tx, ty)) {
                ++tx;
            }
            // With tiles 2 to 4 dirty in rows 1 and 2, row 1 gives {32, 16, 48, 16} and row 2
            // extends it to a height of 32. A dirty tile belongs to one run only, so the
            // rectangles do not overlap and no translucent shape is blended twice on a pixel.
            const PixelRect run{start * kTileSize, ty * kTileSize, (tx - start) * kTileSize, kTileSize};
            auto above = std::find_if(open.begin(), open.end(),
                                      [&](size_t r) { return rects_[r].x == run.x && rects_[r].w == run.w; });
            if (above != open.end()) {
                rects_[*above].h += kTileSize;
                nextOpen.push_back(*above);
            } else {
                rects_.push_back(run);
                nextOpen.push_back(rects_.size() - 1);
            }
        }
        // A rectangle that was not extended in this row drops out of the list here, so a later row
        // cannot continue it across a gap.
        std::swap(open, nextOpen);
    }
    const PixelRect output{0, 0, current_.width, current_.height};
    for (PixelRect& rect : rects_) {
        // The last tiles can reach past the output: a width of 100 makes 7 tiles, or 112 pixels,
        // which is cut back to 100.
        rect = Intersect(rect, output).value_or(PixelRect{});
    }
    std::erase_if(rects_, Empty);
}

void FrameRecorder::Present(SDL_Renderer* renderer, SDL_Surface* screen) {
    // Without a BeginFrame there is neither a frame to draw nor a hold to release, so the call
    // does nothing.
    if (!recording_) {
        return;
    }
    recording_ = false;
    stats_ = {};
    stats_.items = static_cast<int>(current_.items.size());
    const bool sameSize = previous_.width == current_.width && previous_.height == current_.height;
    // Rounds up so that a partial tile at the right or bottom edge is covered: (100 + 15) / 16 =
    // 7.
    tilesX_ = (current_.width + kTileSize - 1) / kTileSize;
    tilesY_ = (current_.height + kTileSize - 1) / kTileSize;
    dirty_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 0);
    bool full = !valid_ || !sameSize;
    if (!full) {
        MarkChanges();
        GrowAroundCopies();
        const auto dirtyTiles = std::count(dirty_.begin(), dirty_.end(), uint8_t{1});
        // Shapes are drawn anew for each rectangle they reach into, so beyond this share a single
        // pass is used. Of 100 tiles, 56 dirty ones are enough.
        full = static_cast<float>(dirtyTiles) > kFullRedrawShare * static_cast<float>(dirty_.size());
    } else {
        stats_.changedItems = stats_.items;
    }
    if (full) {
        // The tiles must be set as well as the rectangle, because Redraw leaves out items without
        // a dirty tile under them.
        std::fill(dirty_.begin(), dirty_.end(), uint8_t{1});
        rects_.assign(1, PixelRect{0, 0, current_.width, current_.height});
    } else {
        BuildRects();
    }
    stats_.fullRedraw = full;
    Redraw(renderer, screen);
    // The swap has to follow Redraw, which reads current_. The older frame's buffers are reused at
    // the next BeginFrame.
    std::swap(previous_, current_);
    valid_ = true;
    // Held textures may go only after drawing. previous_ still contains pointers to them, but
    // MarkChanges reads nothing but its items' hashes and bounds.
    Texture::ReleaseDestruction();
}

void FrameRecorder::Redraw(SDL_Renderer* renderer, SDL_Surface* screen) {
    // Writing pixels directly needs the exact 32-bit layout and a surface no smaller than the
    // output, as the rectangles reach up to its edges. In any other case, a null screen included,
    // the drawing goes through the renderer.
    const bool ownPixels = screen != nullptr && screen->format->format == SDL_PIXELFORMAT_ARGB8888 &&
                           screen->w >= current_.width && screen->h >= current_.height;
    if (ownPixels) {
        // Whatever SDL still has queued lands first, and its writes must not overtake ours.
        SDL_RenderFlush(renderer);
        if (SDL_MUSTLOCK(screen)) {
            SDL_LockSurface(screen);
        }
    }
    SDL_Surface* target = ownPixels ? screen : nullptr;
    // The list only grows, so the buffers inside the batches are reused from frame to frame.
    // Entries beyond rects_.size() may hold old data and are not read.
    if (batches_.size() < rects_.size()) {
        batches_.resize(rects_.size());
    }
    for (size_t r = 0; r < rects_.size(); ++r) {
        batches_[r].segments.clear();
        batches_[r].vertices.clear();
        batches_[r].indices.clear();
    }
    // Items are handed out in recorded order, so within each rectangle later shapes still cover
    // earlier ones. An item that spans several rectangles is copied into each of their batches.
    for (const Item& item : current_.items) {
        if (!AnyTileDirty(item.bounds)) {
            continue;
        }
        for (size_t r = 0; r < rects_.size(); ++r) {
            if (Intersect(item.bounds, rects_[r])) {
                AddToBatch(batches_[r], item);
            }
        }
    }
    for (size_t r = 0; r < rects_.size(); ++r) {
        DrawRect(renderer, target, rects_[r], batches_[r]);
        stats_.dirtyPixels += static_cast<long>(rects_[r].w) * rects_[r].h;
    }
    stats_.dirtyRects = static_cast<int>(rects_.size());
    // DrawThroughSdl leaves its last clip set on the renderer, which would otherwise cut off
    // whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
    if (ownPixels && SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
}

void FrameRecorder::AddToBatch(RectBatch& batch, const Item& item) {
    // Items arrive grouped by command, so comparing with the last segment is enough to give a
    // command at most one segment per rectangle.
    if (batch.segments.empty() || batch.segments.back().command != item.command) {
        batch.segments.push_back(
            {item.command, static_cast<int>(batch.vertices.size()), static_cast<int>(batch.indices.size()), 0});
    }
    Segment& segment = batch.segments.back();
    const Command& command = current_.commands[static_cast<size_t>(item.command)];
    // Indices are relative to the command's first vertex; in the batch they count from the segment's.
    const int shift =
        static_cast<int>(batch.vertices.size()) - segment.firstVertex - (item.firstVertex - command.firstVertex);
    // The shift above must be worked out before this insert, as it uses the old vertex count. With
    // the command at vertex 100, the item at 108, the segment at 20 and 24 vertices in the batch,
    // it is 24 - 20 - 8 = -4: index 8 becomes 4, which is batch vertex 24.
    batch.vertices.insert(batch.vertices.end(), current_.vertices.begin() + item.firstVertex,
                          current_.vertices.begin() + item.firstVertex + item.vertexCount);
    for (int i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) {
        batch.indices.push_back(current_.indices[static_cast<size_t>(i)] + shift);
    }
    segment.indexCount += item.indexCount;
}

void FrameRecorder::DrawRect(SDL_Renderer* renderer, SDL_Surface* screen, const PixelRect& rect,
                             const RectBatch& batch) {
    // SDL gives the pitch in bytes, while the target counts in pixels of four bytes. Without a
    // screen the target stays empty and is not used below.
    const PixelTarget target =
        screen != nullptr ? PixelTarget{static_cast<uint32_t*>(screen->pixels), screen->pitch / 4, screen->w, screen->h}
                          : PixelTarget{};
    for (size_t s = 0; s < batch.segments.size(); ++s) {
        const Segment& segment = batch.segments[s];
        const Command& command = current_.commands[static_cast<size_t>(segment.command)];
        // The dirty rectangle already lies within the output, so only the command's clip is left
        // to apply. Clear leaves that unset and fills the whole rectangle.
        const std::optional<PixelRect> area = command.clip ? Intersect(rect, *command.clip) : rect;
        if (!area) {
            continue;
        }
        // Segments do not store a vertex count; their vertices end where the next segment's begin,
        // or at the end of the list.
        const int vertexEnd =
            s + 1 < batch.segments.size() ? batch.segments[s + 1].firstVertex : static_cast<int>(batch.vertices.size());
        const SDL_Vertex* vertices = batch.vertices.data() + segment.firstVertex;
        const int* indices = batch.indices.data() + segment.firstIndex;
        if (screen != nullptr && command.clear) {
            SoftwareRasterizer::FillRect(target, *area,
                                         static_cast<uint32_t>(ChannelToByte(command.color.a)) << 24 |
                                             static_cast<uint32_t>(ChannelToByte(command.color.r)) << 16 |
                                             static_cast<uint32_t>(ChannelToByte(command.color.g)) << 8 |
                                             ChannelToByte(command.color.b));
            continue;
        }
        // Untextured shapes and textures with their pixels at hand are drawn here; a texture
        // without them can be drawn by SDL alone.
        if (screen != nullptr && (command.texture == nullptr || command.pixels != nullptr)) {
            SoftwareRasterizer::DrawTriangles(target, *area, vertices, indices, segment.indexCount, command.pixels,
                                              command.blend);
            continue;
        }
        DrawThroughSdl(renderer, *area, command, vertices, vertexEnd - segment.firstVertex, indices,
                       segment.indexCount);
        // SDL queues its draws, while the next segment may write pixels at once. Flushing keeps
        // the recorded order; without direct writes the queue keeps it by itself.
        if (screen != nullptr) {
            SDL_RenderFlush(renderer);
        }
    }
}

void FrameRecorder::DrawThroughSdl(SDL_Renderer* renderer, const PixelRect& area, const Command& command,
                                   const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    const SDL_Rect clip{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer, &clip);
    if (command.clear) {
        // Without blending the colour replaces what is there, alpha included. SDL_RenderClear
        // would not do, as it ignores the clip and would wipe the pixels that are to be kept.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, ChannelToByte(command.color.r), ChannelToByte(command.color.g),
                               ChannelToByte(command.color.b), ChannelToByte(command.color.a));
        SDL_RenderFillRect(renderer, &clip);
        return;
    }
    // SDL takes the blend mode from the texture for textured geometry and from the renderer's draw
    // state for the rest, so it must be set in the matching place.
    if (command.texture != nullptr) {
        SDL_SetTextureBlendMode(command.texture, command.blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer, command.blend);
    }
    SDL_RenderGeometry(renderer, command.texture, vertices, vertexCount, indices, indexCount);
}

} // namespace engine
