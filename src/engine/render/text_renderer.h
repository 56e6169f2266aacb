#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Renderer2D;

/// A stretch of text in one colour.
struct ColorRun {
    std::string text;
    Color color;

    bool operator==(const ColorRun&) const = default;
};

/// Splits text at <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (quotes allowed) and </color>; tags nest.
/// Unknown or broken tags and unmatched </color> stay as plain text; an unclosed tag colours to the end.
/// Neighbouring runs of one colour are merged and empty runs dropped.
std::vector<ColorRun> ParseColorTags(std::string_view text, const Color& baseColor);
/// Looks up a colour name (red, green, blue, yellow, white, black, orange, purple, cyan, magenta, grey, ...),
/// ignoring case; false for an unknown name.
bool TryNamedColor(std::string_view name, Color& out);

/// The largest size in smallest..largest for which fits is true, else smallest; fits must be true up to some size
/// and false above it. Tries largest, then the size guess names (asked once largest did not fit) and a step or two
/// from it, then halves what is left, so that a guess within one settles it in at most four calls of fits (each
/// call at a font size not used before loads that size's glyphs).
int LargestFittingSize(int smallest, int largest, const std::function<bool(int)>& fits,
                       const std::function<int()>& guess);

/// Horizontal placement of lines and of the text block at its anchor.
enum class HAlign { Left, Centre, Right };
/// Vertical placement of the text block at its anchor.
enum class VAlign { Top, Middle, Bottom };

/// How a piece of text is set.
struct TextStyle {
    int pixelSize = 32;           ///< Font size in output pixels, 1..512.
    bool bold = false;            ///< DejaVu Sans Bold instead of the regular face (headings).
    Color color = Color::White(); ///< Colour of text outside colour tags.
    HAlign hAlign = HAlign::Left; ///< Line alignment and the block's horizontal anchor point.
    VAlign vAlign = VAlign::Top;  ///< The block's vertical anchor point.
    float wrapWidth = 0.0f;       ///< Wrap lines longer than this many pixels at spaces; 0 keeps lines whole.
    float lineSpacing = 1.0f;     ///< Multiplies the font's line height.
    bool richText = true;         ///< Parse colour tags; false shows them as written.
};

/// Sets text with SDL2_ttf into cached textures, so a label that does not change costs one textured quad.
class TextRenderer {
public:
    /// Folder of the DejaVu fonts installed by fonts-dejavu-core.
    static constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

    /// Bytes of cached text textures kept across frames by default (EndFrame drops the rest).
    static constexpr size_t kDefaultCacheBudgetBytes = size_t{4} << 20;

    /// The renderer must outlive this object; cacheCapacity bounds the cached text textures (least recently
    /// used are dropped first), budgetBytes their pixels once a frame ends.
    explicit TextRenderer(SDL_Renderer* renderer, size_t cacheCapacity = 256,
                          size_t budgetBytes = kDefaultCacheBudgetBytes);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Replaces the font files (regular and bold); closes open fonts and empties the cache.
    void SetFontFiles(std::string regular, std::string bold);
    /// Size in pixels of the laid-out text block; zero when empty or the font is missing.
    Vec2 Measure(std::string_view text, const TextStyle& style);
    /// The text block as a texture (white tint shows its own colours); null when empty or the font is missing.
    std::shared_ptr<Texture> Render(std::string_view text, const TextStyle& style);
    /// Draws the block so that the point picked by the style's alignment sits at anchor. scale turns pixels into
    /// the renderer's current units; tint multiplies every colour (fades without re-rendering).
    void Draw(Renderer2D& renderer, std::string_view text, Vec2 anchor, const TextStyle& style, float scale = 1.0f,
              const Color& tint = Color::White());
    /// Draws the block aligned inside rect (in the renderer's current units) by the style's alignment.
    void DrawInRect(Renderer2D& renderer, std::string_view text, const Rect& rect, const TextStyle& style,
                    float scale = 1.0f, const Color& tint = Color::White());
    /// Number of cached text textures.
    size_t CachedCount() const { return lru_.size(); }
    /// Pixel bytes of the cached text textures.
    size_t CachedBytes() const { return cachedBytes_; }
    /// Ends a drawn frame: drops least recently used text textures while the cache holds more than its budget,
    /// but none that was drawn since the previous call, and closes least recently used fonts while more than
    /// kKeptFonts are open, but none that set or measured text since the previous call.
    void EndFrame();
    /// Most fonts (face and pixel size) open at once within a frame; the least recently used is closed beyond it.
    static constexpr size_t kMaxOpenFonts = 16;
    /// Fonts kept open across a frame end when the frame did not use them.
    static constexpr size_t kKeptFonts = 4;
    /// Number of font files (face and pixel size) open now; at most kMaxOpenFonts.
    size_t OpenFontCount() const;
    /// Empties the text cache (fonts stay open).
    void ClearCache();

private:
    struct Segment {
        std::string text;
        Color color;
        int x = 0;
    };
    struct Line {
        std::vector<Segment> segments;
        int width = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0;
        int height = 0;
        int lineStep = 0;
    };
    struct CacheEntry {
        std::string key;
        std::shared_ptr<Texture> texture;
        size_t bytes = 0;
        uint64_t lastFrame = 0; // frame_ when last drawn
    };

    struct OpenFont {
        TTF_Font* font = nullptr; // null: the file could not be opened (remembered so it is reported once)
        uint64_t lastUse = 0;
        uint64_t lastFrame = 0; // frame_ when last used
    };
    TTF_Font* Font(int pixelSize, bool bold);
    void CloseLeastUsedFontIfFull();
    void CloseFontsUnusedThisFrame();
    bool LayOut(std::string_view text, const TextStyle& style, Layout& layout);
    bool LayOutAnew(std::string_view text, const TextStyle& style, Layout& layout);
    void CloseFonts();
    void DropLeastRecentlyUsed();

    SDL_Renderer* renderer_;
    std::shared_ptr<TextureAtlas> pages_;
    size_t capacity_;
    size_t budgetBytes_;
    size_t cachedBytes_ = 0;
    uint64_t frame_ = 0;
    bool ttfReady_ = false;
    std::string regularFile_;
    std::string boldFile_;
    std::map<std::pair<bool, int>, OpenFont> fonts_;
    uint64_t fontUses_ = 0;
    std::list<CacheEntry> lru_;
    std::unordered_map<std::string, std::list<CacheEntry>::iterator> index_;
    // The last few layouts made, each under a key of the text and everything in the style that shapes it: a
    // label that fits itself to its box is measured at a few sizes and then set at one of them, which would
    // otherwise lay it out once more.
    struct RecentLayout {
        std::string key;
        Layout layout;
        bool valid = false;
    };
    static constexpr size_t kRecentLayouts = 4;
    std::array<RecentLayout, kRecentLayouts> recentLayouts_;
    size_t nextRecentLayout_ = 0;
};

} // namespace engine
