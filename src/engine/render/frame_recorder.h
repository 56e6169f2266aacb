#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/render_types.h"

namespace engine {

class MipChain;

/// One shape handed over by the 2D batch: its vertices and indices (relative to the batch's first vertex).
struct RecordedShape {
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int indexCount = 0;
    /// SDL's software renderer draws such a quad as a scaled copy, whose sampling shifts when it is clipped; it is
    /// therefore only ever redrawn whole.
    bool drawnAsCopy = false;
};

/// What the last Present did, for tests and benchmarks.
struct PresentStats {
    bool fullRedraw = false; ///< Everything was drawn again.
    int dirtyRects = 0;      ///< Rectangles redrawn.
    long dirtyPixels = 0;    ///< Pixels inside them.
    int items = 0;           ///< Shapes and clears in the frame.
    int changedItems = 0;    ///< Of those, new or changed since the last frame.
};

/// Keeps the picture of a software-drawn screen from one frame to the next and redraws only what changed.
///
/// A frame's clears and shapes are recorded instead of drawn. Present compares them, shape by shape, with the last
/// frame's: a shape that is new, changed, gone or drawn in another order marks the screen tiles under it (then and
/// now) as dirty, and only those tiles are cleared and drawn again, each shape clipped to them. The screen's pixels
/// outside the dirty tiles are left as they are, which is only right when nothing else draws to the screen; any
/// doubt (a new size, a lost window surface) calls for Invalidate, after which the next frame is drawn whole.
class FrameRecorder {
public:
    /// Side of the square tiles the screen is divided into for redrawing.
    static constexpr int kTileSize = 16;
    /// Above this share of dirty tiles the whole screen is drawn in one pass.
    static constexpr float kFullRedrawShare = 0.55f;

    FrameRecorder() = default;
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    /// Starts recording a frame for an output of width x height pixels. Textures destroyed from now until Present
    /// stay usable for the recorded commands.
    void BeginFrame(int width, int height);
    /// Clip for later shapes (screen pixels), or none.
    void SetClip(const PixelRect* clip);
    /// Fills the whole output with color (a clear ignores the clip).
    void Clear(const Color& color);
    /// Records one batch: shapes over vertices and indices, all drawn with texture and blend. textureKey names the
    /// texture's current content (it changes when the texture's pixels do).
    /// pixels, when given, is the texture's content in 32-bit ARGB, which lets the recorder draw it itself.
    void AddGeometry(SDL_Texture* texture, const MipChain* pixels, uint64_t textureKey, SDL_BlendMode blend,
                     std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                     std::span<const RecordedShape> shapes);
    /// Draws what changed since the last frame: into screen with the software rasteriser where it can (screen in
    /// 32-bit ARGB, textures with pixels), else through the renderer, whose target screen must be.
    void Present(SDL_Renderer* renderer, SDL_Surface* screen);
    /// Makes the next frame draw everything.
    void Invalidate() { valid_ = false; }
    /// True between BeginFrame and Present, except while paused.
    bool Recording() const { return recording_ && !paused_; }
    /// Pauses recording while something other than the screen is drawn to; later draws go straight to SDL.
    void SetPaused(bool paused) { paused_ = paused; }
    /// Figures of the last Present.
    const PresentStats& LastStats() const { return stats_; }

private:
    struct Item {
        uint64_t hash = 0;
        PixelRect bounds; ///< Pixels the item may touch, within the output and its clip; empty w/h = none.
        int command = 0;
        int firstVertex = 0; ///< Into the frame's vertex list (clears: unused).
        int vertexCount = 0;
        int firstIndex = 0; ///< Into the frame's index list, relative to the command's first vertex.
        int indexCount = 0;
        bool drawnAsCopy = false;
    };
    struct Command {
        bool clear = false;
        Color color; ///< Clear colour.
        std::optional<PixelRect> clip;
        SDL_Texture* texture = nullptr;
        const MipChain* pixels = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int firstVertex = 0; ///< Into the frame's vertex list; indices are relative to it.
        int vertexCount = 0;
    };
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<Command> commands;
        std::vector<Item> items;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Reset(int w, int h);
    };
    struct Segment {
        int command = 0;
        int firstVertex = 0; ///< Into the rectangle's own lists.
        int firstIndex = 0;
        int indexCount = 0;
    };
    // What one dirty rectangle redraws: for each command in turn, only the shapes that reach into it, with their
    // vertices copied out so that SDL is handed no more vertices than it draws.
    struct RectBatch {
        std::vector<Segment> segments;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    void MarkChanges();
    // Tiles by inclusive index; none when x1 < x0.
    struct TileSpan {
        int x0, y0, x1, y1;
    };
    TileSpan TilesUnder(const PixelRect& bounds) const;
    void MarkDirty(const PixelRect& bounds);
    bool TileDirty(int tx, int ty) const { return dirty_[static_cast<size_t>(ty * tilesX_ + tx)] != 0; }
    bool AnyTileDirty(const PixelRect& bounds) const;
    // How many of the tiles under bounds are dirty; tileCount receives how many tiles there are.
    int DirtyTilesUnder(const PixelRect& bounds, int& tileCount) const;
    void GrowAroundCopies();
    void BuildRects();
    void Redraw(SDL_Renderer* renderer, SDL_Surface* screen);
    void AddToBatch(RectBatch& batch, const Item& item);
    void DrawRect(SDL_Renderer* renderer, SDL_Surface* screen, const PixelRect& rect, const RectBatch& batch);
    static void DrawThroughSdl(SDL_Renderer* renderer, const PixelRect& area, const Command& command,
                               const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    Frame current_;
    Frame previous_;
    std::optional<PixelRect> clip_;
    bool recording_ = false;
    bool paused_ = false;
    bool valid_ = false;
    int tilesX_ = 0;
    int tilesY_ = 0;
    std::vector<uint8_t> dirty_;
    std::vector<PixelRect> rects_;
    std::vector<RectBatch> batches_; ///< One per dirty rectangle.
    PresentStats stats_;
};

} // namespace engine
