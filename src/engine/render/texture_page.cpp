/*
 * Packs small pictures into one SDL texture on horizontal shelves. Place pads a picture by the
 * gutter, Allocate picks or opens a shelf, TakeFromShelf cuts a stretch from it and Upload writes
 * the pixels. Free reverses the bookkeeping, and MergeEmptyShelves joins emptied shelves and
 * lowers top_. The shelves, their free stretches and top_ have to agree with each other; giving a
 * region back leaves its old pixels in the texture. Create places the white patch while the page
 * is still empty, and WhiteUv relies on that position.
 */
#include "engine/render/texture_page.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Shelf heights come in steps, so that labels of nearly the same height share shelves and a freed shelf fits the
// next picture of about its size.
constexpr int kShelfStep = 8;

// Whole multiples stay as they are: with step 8, 33 gives 40 and 40 gives 40. Value must not be
// negative.
int RoundUp(int value, int step) {
    return (value + step - 1) / step * step;
}

// A shelf this much taller than a picture still takes it; beyond that the picture opens a shelf of its own.
bool ShelfFits(int shelfHeight, int height) {
    // A slot 40 high takes shelves of 40 to 50 rows (a quarter is 10), one 20 high takes 20 to 28,
    // since the step of 8 is then the larger allowance.
    return shelfHeight >= height && shelfHeight <= height + std::max(kShelfStep, height / 4);
}

} // namespace

std::shared_ptr<TexturePage> TexturePage::Create(SDL_Renderer* renderer, int side) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
    if (texture == nullptr) {
        Log::Error(std::string("Texture page could not be created: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The page owns the texture from here on, so the failure return below destroys it through the
    // destructor.
    auto page = std::make_shared<TexturePage>(texture, side);
    uint32_t white[kWhiteSide * kWhiteSide];
    std::fill(std::begin(white), std::end(white), 0xffffffffu);
    SDL_Surface* patch =
        SDL_CreateRGBSurfaceWithFormatFrom(white, kWhiteSide, kWhiteSide, 32, kWhiteSide * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool placed = patch != nullptr && page->Place(patch).has_value();
    // The surface only borrows the white array, so this frees the header and not the pixels. SDL
    // accepts null here.
    SDL_FreeSurface(patch);
    if (!placed) {
        Log::Error("Texture page refused its white patch");
        return nullptr;
    }
    // Place has counted the patch as a region. Its shelf still counts it in used, which keeps that
    // shelf from being emptied or merged when the pictures beside it go.
    page->regions_ = 0;
    return page;
}

TexturePage::TexturePage(SDL_Texture* texture, int side) : texture_(texture), side_(side) {}

TexturePage::~TexturePage() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
}

Vec2 TexturePage::WhiteUv() const {
    // The patch is the first region placed: it sits in the top-left corner inside its gutter.
    const float centre = static_cast<float>(kGutter) + static_cast<float>(kWhiteSide) * 0.5f;
    // The centre is pixel 2 + 4 * 0.5 = 4; on a page of side 1024 that gives 4 / 1024, about
    // 0.0039, on both axes.
    return Vec2{centre, centre} / static_cast<float>(side_);
}

std::optional<SDL_Rect> TexturePage::Place(const SDL_Surface* argb) {
    // Upload copies pixels as 32-bit words without conversion, so another format is turned away
    // here.
    if (argb == nullptr || argb->w <= 0 || argb->h <= 0 || argb->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return std::nullopt;
    }
    const int width = argb->w + 2 * kGutter;
    const int height = argb->h + 2 * kGutter;
    size_t shelf = 0;
    int x = 0;
    // The size test must come before Allocate, which opens a shelf without looking at the width:
    // too wide a picture would leave an empty shelf behind.
    if (width > side_ || height > side_ || !Allocate(width, height, shelf, x)) {
        return std::nullopt;
    }
    const SDL_Rect slot{x, shelves_[shelf].y, width, height};
    // Both counts go up before the upload, so that Free can take them back in the usual way when
    // it fails.
    ++shelves_[shelf].used;
    ++regions_;
    const SDL_Rect region{slot.x + kGutter, slot.y + kGutter, argb->w, argb->h};
    if (!Upload(slot, argb)) {
        Free(region);
        return std::nullopt;
    }
    return region;
}

bool TexturePage::Allocate(int width, int height, size_t& shelfIndex, int& x) {
    const int shelfHeight = RoundUp(height, kShelfStep);
    // The lowest fitting shelf in use wastes the fewest rows.
    size_t best = shelves_.size();
    for (size_t i = 0; i < shelves_.size(); ++i) {
        const Shelf& shelf = shelves_[i];
        // Empty shelves are left to the second search, which may cut them to size. On equal
        // heights the upper shelf wins, as the comparison is strict.
        if (shelf.used > 0 && ShelfFits(shelf.height, height) &&
            std::any_of(shelf.free.begin(), shelf.free.end(), [&](const Span& span) { return span.width >= width; }) &&
            (best == shelves_.size() || shelf.height < shelves_[best].height)) {
            best = i;
        }
    }
    if (best == shelves_.size()) {
        // An emptied shelf between others, cut to size.
        for (size_t i = 0; i < shelves_.size(); ++i) {
            // No upper limit on the height is needed here, because ReshapeEmptyShelf splits off
            // the surplus rows as an empty shelf.
            if (shelves_[i].used == 0 && shelves_[i].height >= shelfHeight &&
                (best == shelves_.size() || shelves_[i].height < shelves_[best].height)) {
                best = i;
            }
        }
        if (best != shelves_.size()) {
            best = ReshapeEmptyShelf(best, shelfHeight);
        }
    }
    if (best == shelves_.size()) {
        // A new shelf below the others.
        const int rows = std::min(shelfHeight, side_ - top_);
        if (rows < height) {
            return false;
        }
        shelves_.push_back({top_, rows, 0, {{0, side_}}});
        top_ += rows;
    }
    shelfIndex = best;
    // This finds a stretch in each case: a shelf in use was checked for one, and an empty or new
    // shelf offers the whole width, which Place has compared with the slot.
    return TakeFromShelf(shelves_[best], width, x);
}

// Takes the leftmost stretch that is wide enough and cuts from its left end: width 36 from {0,
// 1024} yields x 0 and leaves {36, 988}.
bool TexturePage::TakeFromShelf(Shelf& shelf, int width, int& x) {
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
        if (span->width < width) {
            continue;
        }
        x = span->x;
        span->x += width;
        span->width -= width;
        if (span->width == 0) {
            // A stretch of width 0 is dropped, so the list holds only usable ones. The erase
            // invalidates span, hence the immediate return.
            shelf.free.erase(span);
        }
        return true;
    }
    return false;
}

// Keeps the upper rows and inserts the remainder right below, so the list stays sorted and without
// gaps: a shelf at y 100 with 48 rows, cut to 24, leaves an empty one at y 124 with 24.
size_t TexturePage::ReshapeEmptyShelf(size_t index, int height) {
    Shelf& shelf = shelves_[index];
    if (shelf.height > height) {
        const Shelf rest{shelf.y + height, shelf.height - height, 0, {{0, side_}}};
        shelf.height = height;
        // The insert may move the elements, so the shelf reference must not be used after it; the
        // caller gets an index for the same reason.
        shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(index) + 1, rest);
    }
    return index;
}

void TexturePage::Free(const SDL_Rect& region) {
    const SDL_Rect slot{region.x - kGutter, region.y - kGutter, region.w + 2 * kGutter, region.h + 2 * kGutter};
    // Slots start at the top of their shelf, so y alone identifies it. The region must be exactly
    // what Place returned, as its x and width go into the free list unchecked.
    const auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [&](const Shelf& s) { return s.y == slot.y; });
    if (shelf == shelves_.end() || shelf->used == 0) {
        Log::Error("Texture page: a region given back twice or never handed out");
        return;
    }
    --regions_;
    if (--shelf->used == 0) {
        // An empty shelf gets its full width back in one piece, which makes joining single
        // stretches unnecessary. Merging may erase this shelf, so the iterator is dead afterwards.
        shelf->free = {{0, side_}};
        MergeEmptyShelves();
        return;
    }
    auto after = std::lower_bound(shelf->free.begin(), shelf->free.end(), slot.x,
                                  [](const Span& span, int x) { return span.x < x; });
    after = shelf->free.insert(after, {slot.x, slot.w});
    // Joins the stretch with its neighbours where they touch.
    if (after + 1 != shelf->free.end() && after->x + after->width == (after + 1)->x) {
        after->width += (after + 1)->width;
        shelf->free.erase(after + 1);
    }
    if (after != shelf->free.begin() && (after - 1)->x + (after - 1)->width == after->x) {
        (after - 1)->width += after->width;
        shelf->free.erase(after);
    }
}

void TexturePage::MergeEmptyShelves() {
    // The index stays put after a merge, so a run of three or more empty shelves collapses into
    // one.
    for (size_t i = 0; i + 1 < shelves_.size();) {
        if (shelves_[i].used == 0 && shelves_[i + 1].used == 0) {
            shelves_[i].height += shelves_[i + 1].height;
            shelves_.erase(shelves_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    // No two empty shelves are adjacent by now, so removing one at the bottom is enough. Its rows
    // count as untouched again and a new shelf can start there.
    if (!shelves_.empty() && shelves_.back().used == 0) {
        top_ = shelves_.back().y;
        shelves_.pop_back();
    }
}

bool TexturePage::Upload(const SDL_Rect& slot, const SDL_Surface* argb) {
    // Rows and columns of the slot relative to the picture: -1 and h (or w) are the repeated edge, beyond that
    // the transparent ring.
    std::vector<uint32_t> pixels(static_cast<size_t>(slot.w) * static_cast<size_t>(slot.h), 0u);
    const auto* source = static_cast<const uint8_t*>(argb->pixels);
    for (int row = 0; row < slot.h; ++row) {
        const int sourceRow = row - kGutter;
        // For a picture 10 rows high the slot has 14: rows 0 and 13 stay transparent, row 1
        // repeats the first picture row and row 12 the last.
        if (sourceRow < -1 || sourceRow > argb->h) {
            continue;
        }
        // The pitch counts bytes and may exceed the width times 4, so the row is found in bytes
        // before the cast.
        const auto* line = reinterpret_cast<const uint32_t*>(
            source + static_cast<ptrdiff_t>(std::clamp(sourceRow, 0, argb->h - 1)) * argb->pitch);
        uint32_t* target = pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(slot.w);
        target[kGutter - 1] = line[0];
        std::memcpy(target + kGutter, line, static_cast<size_t>(argb->w) * 4);
        target[kGutter + argb->w] = line[argb->w - 1];
    }
    // The slot is written with its gutter, which also replaces whatever an earlier region left
    // there.
    return SDL_UpdateTexture(texture_, &slot, pixels.data(), slot.w * 4) == 0;
}

} // namespace engine
