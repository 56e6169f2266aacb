/*
 * Turns strings with optional colour tags into cached textures and draws them as sprites. Text is
 * split into coloured runs, broken into measured lines, set glyph by glyph onto one transparent
 * surface, and uploaded as a texture. Drawing finds that texture by a key of text and style, so an
 * unchanged label skips all those steps. A frame counter stamps textures and fonts as they are
 * used; EndFrame compares the stamps to decide what may go, so it has to be called once per drawn
 * frame. Fonts, textures and recent layouts are kept separately, and any of them may be dropped
 * and made again from the text and style.
 */
#include "engine/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/render/renderer2d.h"
#include "engine/render/texture_atlas.h"

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

// Names must be lower case, because TryNamedColor lowers the name it is given before comparing.
// The table is scanned from the front, so its order does not matter for correctness.
constexpr std::array<NamedColor, 24> kNamedColors{{
    {"aqua", 0, 255, 255},     {"black", 0, 0, 0},      {"blue", 0, 0, 255},          {"brown", 165, 42, 42},
    {"cyan", 0, 255, 255},     {"darkblue", 0, 0, 160}, {"fuchsia", 255, 0, 255},     {"gray", 128, 128, 128},
    {"green", 0, 128, 0},      {"grey", 128, 128, 128}, {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},
    {"magenta", 255, 0, 255},  {"maroon", 128, 0, 0},   {"navy", 0, 0, 128},          {"olive", 128, 128, 0},
    {"orange", 255, 165, 0},   {"pink", 255, 192, 203}, {"purple", 128, 0, 128},      {"red", 255, 0, 0},
    {"silver", 192, 192, 192}, {"teal", 0, 128, 128},   {"white", 255, 255, 255},     {"yellow", 255, 255, 0},
}};

// Extends the last run when the colour is the same, so two neighbouring runs always differ in
// colour and no run is empty.
void Append(std::vector<ColorRun>& runs, std::string_view text, const Color& color) {
    if (text.empty()) {
        return;
    }
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
        return;
    }
    runs.push_back({std::string(text), color});
}

// The prefix must already be lower case, since only the text is lowered. at must not exceed
// text.size(), or the unsigned subtraction would wrap round and let the loop read past the end.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Strips one pair of double quotes, then reads a leading # as hex and anything else as a colour
// name. A single quote mark alone is too short to be a pair and is looked up as it stands.
bool ParseColorValue(std::string_view value, Color& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value[0] == '#') {
        return Color::TryParseHex(std::string(value), out);
    }
    return TryNamedColor(value, out);
}

// The text with the style's fields as raw bytes in front, as a cache key: looked up for every label of every frame,
// so the style goes in as bytes, not as text. A layout does not depend on the alignment, which then stays out.
std::string TextKey(std::string_view text, const TextStyle& style, bool withAlignment) {
    // The members add up to 20 bytes with no padding between or after them; unused fills the last
    // byte with a known zero. A padding byte would hold an arbitrary value and make equal styles
    // give different keys.
    struct StyleBytes {
        int pixelSize;
        float wrapWidth;
        float lineSpacing;
        uint8_t color[4];
        // 0 stands for a key made without alignment, so the real alignments are shifted to start
        // at 1. The vertical alignment is left out altogether: it moves the drawn block but does
        // not change its pixels.
        uint8_t hAlign;
        uint8_t bold;
        uint8_t richText;
        uint8_t unused = 0;
    } bytes{style.pixelSize,
            style.wrapWidth,
            style.lineSpacing,
            {ChannelToByte(style.color.r), ChannelToByte(style.color.g), ChannelToByte(style.color.b),
             ChannelToByte(style.color.a)},
            static_cast<uint8_t>(withAlignment ? static_cast<int>(style.hAlign) + 1 : 0),
            static_cast<uint8_t>(style.bold),
            static_cast<uint8_t>(style.richText)};
    std::string key;
    key.reserve(text.size() + sizeof bytes);
    key.append(reinterpret_cast<const char*>(&bytes), sizeof bytes);
    key.append(text);
    return key;
}

} // namespace

// Leaves out untouched when the name is unknown.
bool TryNamedColor(std::string_view name, Color& out) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const NamedColor& named : kNamedColors) {
        if (named.name == lower) {
            out = Color::FromBytes(named.r, named.g, named.b);
            return true;
        }
    }
    return false;
}

// Scans for tags while plainStart marks the first character not yet put into a run. Only an
// accepted tag emits the pending text and moves plainStart past itself, so rejected tags stay in
// the output as written. The top of the stack is the colour in force.
std::vector<ColorRun> ParseColorTags(std::string_view text, const Color& baseColor) {
    std::vector<ColorRun> runs;
    std::vector<Color> stack{baseColor};
    size_t plainStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        // Without a further '>' no later tag can be complete, so the rest is plain text.
        const size_t close = text.find('>', at);
        if (close == std::string_view::npos) {
            break;
        }
        const bool opening = StartsWithNoCase(text, at, "<color=");
        const bool closing = StartsWithNoCase(text, at, "</color>") && close == at + 7;
        Color parsed;
        // Another '<' before the '>' means this one is no tag: in "<color=<color=red>" the first
        // is kept as text and the second is parsed. find gives npos, the largest value, when there
        // is no other '<', which passes too. In "a<color=red>b", at is 1 and close is 11, so the
        // value is the 3 characters from 8, "red".
        if (opening && text.find('<', at + 1) > close && ParseColorValue(text.substr(at + 7, close - at - 7), parsed)) {
            Append(runs, text.substr(plainStart, at - plainStart), stack.back());
            stack.push_back(parsed);
        } else if (closing && stack.size() > 1) {
            // The text before the closing tag still has the inner colour, so it is emitted before
            // the pop. The size check keeps the base colour on the stack, so back() is always
            // valid.
            Append(runs, text.substr(plainStart, at - plainStart), stack.back());
            stack.pop_back();
        } else {
            // Steps over the '<' alone, so that a real tag further inside the rejected stretch is
            // still found.
            ++at;
            continue;
        }
        at = close + 1;
        plainStart = at;
    }
    Append(runs, text.substr(plainStart), stack.back());
    return runs;
}

// Narrows low..high until they meet. smallest is returned without being tested when nothing larger
// fits, so the caller cannot take the result as proof that it fits. For 10..40 with a true answer
// of 23 and a guess of 22, it tests 40, 22, 23 and 24, then returns 23.
int LargestFittingSize(int smallest, int largest, const std::function<bool(int)>& fits,
                       const std::function<int()>& guess) {
    int low = smallest;
    int high = std::max(smallest, largest);
    // Throughout: low fits or is the smallest size, and no size above high fits.
    if (low < high) {
        if (fits(high)) {
            return high;
        }
        --high;
    }
    if (low < high) {
        // low needs no test and high is still open, so the guess is forced into low + 1..high; a
        // wild guess costs extra calls but cannot spoil the answer.
        const int probe = std::clamp(guess(), low + 1, high);
        // From the guess, a step or two towards the answer, then halving what is left.
        if (fits(probe)) {
            low = probe;
            for (int step = 0; step < 2 && low < high; ++step) {
                if (!fits(low + 1)) {
                    return low;
                }
                ++low;
            }
        } else {
            high = probe - 1;
            for (int step = 0; step < 2 && low < high; ++step) {
                if (fits(high)) {
                    return high;
                }
                --high;
            }
        }
    }
    while (low < high) {
        // Rounds up so that the range shrinks each time. With low 22 and high 23, rounding down
        // would give 22, and setting low to it would loop for ever.
        const int mid = (low + high + 1) / 2;
        if (fits(mid)) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    return low;
}

// A capacity of 0 is raised to 1, so the newest text survives the trimming in Render. If SDL_ttf
// does not start, Font returns null from then on, Measure gives zero and Render gives null.
TextRenderer::TextRenderer(SDL_Renderer* renderer, size_t cacheCapacity, size_t budgetBytes)
    : renderer_(renderer), pages_(TextureAtlas::For(renderer)), capacity_(std::max<size_t>(cacheCapacity, 1)),
      budgetBytes_(budgetBytes), regularFile_(std::string(kFontFolder) + "DejaVuSans.ttf"),
      boldFile_(std::string(kFontFolder) + "DejaVuSans-Bold.ttf") {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        Log::Error(std::string("Text could not start: ") + TTF_GetError());
    }
}

// Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last. It is called only
// to match a TTF_Init that succeeded.
TextRenderer::~TextRenderer() {
    ClearCache();
    CloseFonts();
    if (ttfReady_) {
        TTF_Quit();
    }
}

// The cache and font keys do not name the file, so anything kept from the old files would be
// served as if it came from the new ones. Closing the fonts also forgets failed openings, so the
// new files are tried afresh.
void TextRenderer::SetFontFiles(std::string regular, std::string bold) {
    ClearCache();
    CloseFonts();
    regularFile_ = std::move(regular);
    boldFile_ = std::move(bold);
}

void TextRenderer::CloseFonts() {
    for (auto& [key, open] : fonts_) {
        if (open.font != nullptr) {
            TTF_CloseFont(open.font);
        }
    }
    fonts_.clear();
}

// index_ holds iterators into lru_, so the two are emptied together. An emptied layout slot cannot
// match by accident: its key is empty, while a real key holds at least the style bytes. Textures
// that callers still share stay alive.
void TextRenderer::ClearCache() {
    lru_.clear();
    index_.clear();
    cachedBytes_ = 0;
    recentLayouts_ = {};
}

// Finds or opens the font for a face and size, and marks it used for both closing rules. The
// pointer belongs to fonts_ and may be closed by a later call that opens another size or by
// EndFrame, so it should not be kept.
TTF_Font* TextRenderer::Font(int pixelSize, bool bold) {
    if (!ttfReady_) {
        return nullptr;
    }
    const int size = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(bold, size);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        found->second.lastUse = ++fontUses_;
        found->second.lastFrame = frame_;
        return found->second.font;
    }
    // Makes room before opening, so the number of open fonts does not pass the limit even for a
    // moment.
    CloseLeastUsedFontIfFull();
    const std::string& file = bold ? boldFile_ : regularFile_;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font == nullptr) {
        // One line per file is enough; the failure is remembered so later frames stay quiet.
        const bool reported = std::any_of(fonts_.begin(), fonts_.end(), [&](const auto& entry) {
            return entry.first.first == bold && entry.second.font == nullptr;
        });
        if (!reported) {
            Log::Error("Font could not be opened: " + file + ": " + TTF_GetError());
        }
    }
    fonts_[key] = OpenFont{font, ++fontUses_, frame_};
    return font;
}

size_t TextRenderer::OpenFontCount() const {
    return static_cast<size_t>(
        std::count_if(fonts_.begin(), fonts_.end(), [](const auto& entry) { return entry.second.font != nullptr; }));
}

// Entries for files that failed to open hold no font, so they are neither counted nor removed.
// With 16 fonts open one is closed, leaving 15 and room for the new one. Unlike the closing at
// frame end, this may take a font the current frame has used.
void TextRenderer::CloseLeastUsedFontIfFull() {
    // Each size of each face is one open font file with its glyph cache; a resize sweep would otherwise keep one
    // per size it passed through. Cached text textures do not refer to the font, so closing one is safe.
    size_t open = 0;
    auto oldest = fonts_.end();
    for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
        if (it->second.font == nullptr) {
            continue;
        }
        ++open;
        if (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse) {
            oldest = it;
        }
    }
    if (open >= kMaxOpenFonts && oldest != fonts_.end()) {
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

void TextRenderer::CloseFontsUnusedThisFrame() {
    // A label that grows or shrinks in an animation, or a best-fit label searching its size, opens a font at every
    // pixel size it passes through, each with its own glyph cache (a few hundred kB at menu sizes). Set text lives
    // on in the cached textures, so a size that the frame did not use is closed once a few are open; the next
    // label at that size opens it again and sets the same pixels.
    while (OpenFontCount() > kKeptFonts) {
        auto oldest = fonts_.end();
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            if (it->second.font != nullptr && it->second.lastFrame != frame_ &&
                (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        // All the open fonts were used in this frame, so they stay even though they are more than
        // kKeptFonts.
        if (oldest == fonts_.end()) {
            return;
        }
        TTF_CloseFont(oldest->second.font);
        fonts_.erase(oldest);
    }
}

// Answers from the few recent layouts or makes a new one. Alignment is not in the key, so labels
// that differ only in alignment share a layout. Failures are remembered as well, through valid.
bool TextRenderer::LayOut(std::string_view text, const TextStyle& style, Layout& layout) {
    std::string key = TextKey(text, style, false);
    for (const RecentLayout& recent : recentLayouts_) {
        if (recent.key == key) {
            layout = recent.layout;
            return recent.valid;
        }
    }
    // The slots are refilled in turn, so the layout made longest ago is replaced; a hit does not
    // renew its slot.
    RecentLayout& made = recentLayouts_[nextRecentLayout_];
    nextRecentLayout_ = (nextRecentLayout_ + 1) % kRecentLayouts;
    made.valid = LayOutAnew(text, style, made.layout);
    made.key = std::move(key);
    layout = made.layout;
    return made.valid;
}

// Works in two passes: first the runs are cut into words and spaces and spread over lines, then
// each line is joined into one segment per stretch of colour and measured. Returns false when
// there is nothing to draw, which includes text made only of newlines, since its width is 0.
bool TextRenderer::LayOutAnew(std::string_view text, const TextStyle& style, Layout& layout) {
    layout = {};
    if (text.empty()) {
        return false;
    }
    TTF_Font* font = Font(style.pixelSize, style.bold);
    if (font == nullptr) {
        return false;
    }
    const std::vector<ColorRun> runs =
        style.richText ? ParseColorTags(text, style.color) : std::vector<ColorRun>{{std::string(text), style.color}};

    auto measure = [font](const std::string& piece) {
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, piece.c_str(), &w, &h);
        return w;
    };
    struct Token {
        std::string text;
        Color color;
        int width = 0;
        bool space = false;
    };
    const bool wrapping = style.wrapWidth > 0.0f;
    std::vector<std::vector<Token>> lines(1);
    std::vector<int> widths(1, 0);
    // True while the current line was started by wrapping and not by a newline. Spaces at the
    // start of a wrapped line are dropped, while those after a written newline stay as
    // indentation.
    bool wrapped = false;
    for (const ColorRun& run : runs) {
        size_t at = 0;
        while (at < run.text.size()) {
            const char c = run.text[at];
            if (c == '\n') {
                lines.emplace_back();
                widths.push_back(0);
                wrapped = false;
                ++at;
                continue;
            }
            const bool space = c == ' ';
            size_t end = at;
            // Takes the longest stretch of either spaces or other characters. In UTF-8 no byte of
            // a longer character equals a space or newline, so a character is not cut in two.
            while (end < run.text.size() && run.text[end] != '\n' && (run.text[end] == ' ') == space) {
                ++end;
            }
            Token token{run.text.substr(at, end - at), run.color, 0, space};
            at = end;
            if (space && wrapped && lines.back().empty()) {
                continue;
            }
            if (!wrapping) {
                lines.back().push_back(std::move(token));
                continue;
            }
            // Words are measured only to find where lines break; each line is measured whole below.
            token.width = measure(token.text);
            // Only a word can start a new line, and only when the line already holds something, so
            // a word wider than wrapWidth gets a line to itself and is not broken. With a
            // wrapWidth of 100, words of 50 and 55 and a space of 6 come to 111: the space is
            // removed, the first line ends at 50 and the second word starts the next.
            if (!space && !lines.back().empty() && static_cast<float>(widths.back() + token.width) > style.wrapWidth) {
                while (!lines.back().empty() && lines.back().back().space) {
                    widths.back() -= lines.back().back().width;
                    lines.back().pop_back();
                }
                lines.emplace_back();
                widths.push_back(0);
                wrapped = true;
            }
            widths.back() += token.width;
            lines.back().push_back(std::move(token));
        }
    }

    for (size_t i = 0; i < lines.size(); ++i) {
        Line line;
        for (Token& token : lines[i]) {
            // Words of one colour are joined again so that they are measured and drawn as one
            // string, which gives the same spacing in both.
            if (!line.segments.empty() && line.segments.back().color == token.color) {
                line.segments.back().text += token.text;
            } else {
                line.segments.push_back({std::move(token.text), token.color, 0});
            }
        }
        int x = 0;
        for (Segment& segment : line.segments) {
            segment.x = x;
            x += measure(segment.text);
        }
        line.width = x;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.lineStep = static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * style.lineSpacing));
    // The last line needs its full font height but no step after it. With a font height and line
    // skip of 38 and a lineSpacing of 1.5, the step is 57 and three lines take 38 + 2 * 57 = 152
    // pixels.
    layout.height = TTF_FontHeight(font) + layout.lineStep * static_cast<int>(layout.lines.size() - 1);
    return layout.width > 0 && layout.height > 0;
}

// Makes no texture, but leaves its layout among the recent ones, where a Render of the same text
// and style soon after finds it.
Vec2 TextRenderer::Measure(std::string_view text, const TextStyle& style) {
    Layout layout;
    if (!LayOut(text, style, layout)) {
        return {0.0f, 0.0f};
    }
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

std::shared_ptr<Texture> TextRenderer::Render(std::string_view text, const TextStyle& style) {
    if (text.empty()) {
        return nullptr;
    }
    const std::string key = TextKey(text, style, true);
    auto found = index_.find(key);
    if (found != index_.end()) {
        // Moving the entry to the front keeps lru_ in order of use. splice leaves list iterators
        // valid, so index_ needs no change.
        lru_.splice(lru_.begin(), lru_, found->second);
        found->second->lastFrame = frame_;
        return found->second->texture;
    }

    Layout layout;
    if (!LayOut(text, style, layout)) {
        return nullptr;
    }
    // LayOut may have answered from a recent layout whose font has since been closed, so the font
    // is asked for again here.
    TTF_Font* font = Font(style.pixelSize, style.bold);
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (block == nullptr) {
        Log::Error(std::string("Text surface could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 0, 0, 0, 0));
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const Line& line = layout.lines[i];
        // Lines are shifted within the widest one: in a block 100 wide, a centred line of 61
        // starts at 19 and a right-aligned one at 39.
        int offset = 0;
        if (style.hAlign == HAlign::Centre) {
            offset = (layout.width - line.width) / 2;
        } else if (style.hAlign == HAlign::Right) {
            offset = layout.width - line.width;
        }
        for (const Segment& segment : line.segments) {
            SDL_Color fg{ChannelToByte(segment.color.r), ChannelToByte(segment.color.g), ChannelToByte(segment.color.b),
                         ChannelToByte(segment.color.a)};
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, segment.text.c_str(), fg);
            if (glyphs == nullptr) {
                continue;
            }
            // Segments sit side by side, so copying (instead of blending onto the transparent block) keeps the
            // glyph edges' own alpha.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect where{offset + segment.x, layout.lineStep * static_cast<int>(i), glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, block, &where);
            SDL_FreeSurface(glyphs);
        }
    }
    std::shared_ptr<Texture> texture = Texture::FromSurface(renderer_, block, "text", pages_.get());
    SDL_FreeSurface(block);

    const size_t bytes = static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4;
    lru_.push_front({key, texture, bytes, frame_});
    index_[key] = lru_.begin();
    cachedBytes_ += bytes;
    // The count limit applies at once, even to texts drawn in this frame, while the byte budget
    // waits for EndFrame. The new entry is at the front and capacity_ is at least 1, so it is not
    // the one dropped.
    while (lru_.size() > capacity_) {
        DropLeastRecentlyUsed();
    }
    return texture;
}

// Needs a cache that is not empty. The index entry goes first, because its key is read from the
// list entry that pop_back destroys.
void TextRenderer::DropLeastRecentlyUsed() {
    cachedBytes_ -= lru_.back().bytes;
    index_.erase(lru_.back().key);
    lru_.pop_back();
}

// A hit moves its entry to the front and stamps it, so stamps never grow towards the back. Once
// the last entry belongs to this frame, the others do too, and the loop can stop.
void TextRenderer::EndFrame() {
    // Text that grows or shrinks in an animation leaves a texture at every pixel size it passed through; they are
    // dropped here once the cache outgrows its budget. What the frame just drawn still needs stays, however large.
    while (cachedBytes_ > budgetBytes_ && !lru_.empty() && lru_.back().lastFrame != frame_) {
        DropLeastRecentlyUsed();
    }
    CloseFontsUnusedThisFrame();
    // Comes last, because both clean-ups compare stamps with the number of the frame just drawn.
    ++frame_;
}

void TextRenderer::Draw(Renderer2D& renderer, std::string_view text, Vec2 anchor, const TextStyle& style, float scale,
                        const Color& tint) {
    const std::shared_ptr<Texture> texture = Render(text, style);
    if (texture == nullptr) {
        return;
    }
    SpriteDesc sprite;
    sprite.texture = texture.get();
    sprite.position = anchor;
    sprite.size = texture->Size() * scale;
    // The pivot is the point of the block that lands on the anchor, as a fraction of its size. Its
    // y runs upwards, so the top edge is 1 and the bottom edge 0.
    sprite.pivot.x = style.hAlign == HAlign::Left ? 0.0f : style.hAlign == HAlign::Centre ? 0.5f : 1.0f;
    sprite.pivot.y = style.vAlign == VAlign::Top ? 1.0f : style.vAlign == VAlign::Middle ? 0.5f : 0.0f;
    sprite.tint = tint;
    renderer.DrawSprite(sprite);
}

// Uses rect only to find the anchor; it neither wraps nor shrinks the text, so wrapWidth and scale
// must already suit the box.
void TextRenderer::DrawInRect(Renderer2D& renderer, std::string_view text, const Rect& rect, const TextStyle& style,
                              float scale, const Color& tint) {
    Vec2 anchor;
    anchor.x = style.hAlign == HAlign::Left     ? rect.x
               : style.hAlign == HAlign::Centre ? rect.x + rect.w * 0.5f
                                                : rect.x + rect.w;
    // rect.y is the lower edge when y points up and the upper edge otherwise. For y 10 and h 40,
    // the top is 50 with y up and 10 with y down; the middle is 30 in both.
    const float top = renderer.IsYUp() ? rect.y + rect.h : rect.y;
    const float bottom = renderer.IsYUp() ? rect.y : rect.y + rect.h;
    anchor.y = style.vAlign == VAlign::Top ? top : style.vAlign == VAlign::Middle ? rect.y + rect.h * 0.5f : bottom;
    Draw(renderer, text, anchor, style, scale, tint);
}

} // namespace engine
