/*
 * Packs small pictures into page textures and checks that the pages hold and release them
 * correctly. The first tests drive a single page directly: regions are placed until it refuses,
 * given back and placed again, and a helper checks that no two overlap. The later tests go one
 * level up, to the store that opens pages on demand and hands out textures, each of which occupies
 * its region until its last holder lets go. The last test fills one renderer's shared store
 * through the text and picture caches together, then empties both.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/texture_atlas.h"
#include "engine/render/texture_page.h"

namespace {

using engine::TexturePage;

// SDL allocates surfaces itself, so they have to go back through SDL_FreeSurface; a plain delete
// would be wrong.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Callers pass Filled(...).get() straight into Place, so the surface dies at the end of that full
// expression. Place therefore has to be done with the pixels by the time it returns.
Surface Filled(int width, int height, uint32_t argb = 0xff336699u, uint32_t format = SDL_PIXELFORMAT_ARGB8888) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    SDL_FillRect(surface.get(), nullptr, argb);
    return surface;
}

// The region with its gutter, which no other region may touch.
SDL_Rect Slot(const SDL_Rect& region) {
    // Moving the corner by g and growing each side by 2 * g keeps the region centred, so the
    // gutter is equally wide on all four sides.
    const int g = TexturePage::kGutter;
    return {region.x - g, region.y - g, region.w + 2 * g, region.h + 2 * g};
}

class TextureAtlasTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests use the device without
    // checking it again.
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(32, 32);
        ASSERT_NE(device, nullptr);
    }

    // Every slot inside the page and apart from the others and from the white patch.
    static void ExpectApart(const std::vector<SDL_Rect>& regions, int side) {
        // The list starts with the white patch, whose slot begins at 0,0, and grows by each
        // checked slot. Every pair is thus compared once, and no slot is compared with itself.
        std::vector<SDL_Rect> slots{
            Slot({TexturePage::kGutter, TexturePage::kGutter, TexturePage::kWhiteSide, TexturePage::kWhiteSide})};
        for (const SDL_Rect& region : regions) {
            const SDL_Rect slot = Slot(region);
            EXPECT_TRUE(slot.x >= 0 && slot.y >= 0 && slot.x + slot.w <= side && slot.y + slot.h <= side)
                << slot.x << "," << slot.y << " " << slot.w << "x" << slot.h;
            for (const SDL_Rect& other : slots) {
                // Slots that merely share an edge do not intersect for SDL, so tight packing
                // passes. The assertion leaves only this helper on failure; the calling test goes
                // on.
                ASSERT_FALSE(SDL_HasIntersection(&slot, &other))
                    << "slot at " << slot.x << "," << slot.y << " overlaps one at " << other.x << "," << other.y;
            }
            slots.push_back(slot);
        }
    }

    // Textures, pages and caches are locals of the test bodies, so they are destroyed before the
    // device whose renderer they use.
    std::unique_ptr<engine::RenderDevice> device;
};

TEST_F(TextureAtlasTest, PageKeepsRegionsApartAndTakesBackWhatIsGivenBack) {
    const auto page = TexturePage::Create(device->Renderer(), 256);
    ASSERT_NE(page, nullptr);
    // Read before the first picture, because a fresh page already holds the white patch and its
    // used height need not be zero.
    const int emptyHeight = page->UsedHeight();
    // Labels and icons of mixed sizes, then one size until the page is full.
    std::vector<SDL_Rect> regions;
    // The 252 wide strip is the tight case: 256 - 252 leaves 4 pixels, so it fits only with a
    // gutter of at most 2 on each side.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{
             {30, 20}, {50, 20}, {10, 60}, {100, 17}, {5, 5}, {252, 3}, {60, 22}, {1, 1}, {40, 58}}) {
        const auto region = page->Place(Filled(w, h).get());
        ASSERT_TRUE(region.has_value()) << w << "x" << h;
        EXPECT_EQ(region->w, w);
        EXPECT_EQ(region->h, h);
        regions.push_back(*region);
    }
    const size_t mixed = regions.size();
    while (const auto region = page->Place(Filled(40, 30).get())) {
        regions.push_back(*region);
    }
    ExpectApart(regions, page->Side());
    // Counts only the 40x30 pictures, which had to share the page with the mixed ones. That makes
    // it a lower bound for the refill of the emptied page below.
    const size_t fullOfOneSize = regions.size() - mixed;
    EXPECT_EQ(page->RegionCount(), static_cast<int>(regions.size()));

    // A region given back in the middle is where the next picture of its size goes.
    const SDL_Rect middle = regions[regions.size() / 2];
    page->Free(middle);
    const auto again = page->Place(Filled(middle.w, middle.h).get());
    ASSERT_TRUE(again.has_value());
    // Because the new region equals the freed one, the list still describes the page exactly, and
    // the loop below gives each region back once.
    EXPECT_TRUE(SDL_RectEquals(&*again, &middle));

    // Emptied, the page holds as many as it held before, whatever sizes came and went.
    for (const SDL_Rect& region : regions) {
        page->Free(region);
    }
    EXPECT_EQ(page->RegionCount(), 0);
    EXPECT_EQ(page->UsedHeight(), emptyHeight);
    std::vector<SDL_Rect> refilled;
    while (const auto region = page->Place(Filled(40, 30).get())) {
        refilled.push_back(*region);
    }
    ExpectApart(refilled, page->Side());
    EXPECT_GE(refilled.size(), fullOfOneSize);

    // A shelf emptied between others is cut to the height of the next picture, its rest left for others.
    const int shelfY = refilled[refilled.size() / 2].y;
    // The predicate also frees the region, which works because erase_if calls it exactly once per
    // element. The list and the page stay in step, so the final overlap check covers just the
    // regions still in place.
    std::erase_if(refilled, [&](const SDL_Rect& r) {
        if (r.y == shelfY) {
            page->Free(r);
        }
        return r.y == shelfY;
    });
    // The page has just refused another 40x30, so room comes from the emptied shelf. Two pictures
    // 8 high must both find a place where one row of 30 high pictures stood.
    const auto low = page->Place(Filled(70, 8).get());
    const auto lower = page->Place(Filled(70, 8).get());
    ASSERT_TRUE(low.has_value() && lower.has_value());
    refilled.push_back(*low);
    refilled.push_back(*lower);
    ExpectApart(refilled, page->Side());
}

TEST_F(TextureAtlasTest, PageRefusesWhatItCannotHold) {
    const auto page = TexturePage::Create(device->Renderer(), 64);
    ASSERT_NE(page, nullptr);
    // With a gutter of 2 the slot would be 61 + 2 * 2 = 65 wide, one more than the page side of
    // 64.
    EXPECT_FALSE(page->Place(Filled(61, 10).get())) << "wider than the page with its gutter";
    EXPECT_FALSE(page->Place(Filled(10, 61).get())) << "taller than the page with its gutter";
    EXPECT_FALSE(page->Place(Filled(8, 8, 0xffffffffu, SDL_PIXELFORMAT_ABGR8888).get())) << "another pixel layout";
    EXPECT_FALSE(page->Place(nullptr));
    EXPECT_EQ(page->RegionCount(), 0);
    // Capture starts only here, so anything logged for the refusals above stays out of the count.
    engine::LogCapture log;
    // The bad call must also leave the region count at 0 and not take it to -1.
    page->Free({40, 40, 4, 4});
    EXPECT_EQ(log.ErrorCount(), 1u) << "a region never handed out";
    EXPECT_EQ(page->RegionCount(), 0);
}

TEST_F(TextureAtlasTest, StoreIsSharedPerRendererAndPagesGoWithTheirLastRegion) {
    const auto store = engine::TextureAtlas::For(device->Renderer());
    ASSERT_TRUE(store->Enabled());
    EXPECT_EQ(engine::TextureAtlas::For(device->Renderer()), store);
    auto other = engine::RenderDevice::CreateHeadless(16, 16);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(engine::TextureAtlas::For(other->Renderer()), store);

    // A store built directly is separate from the shared one, so its page count depends on nothing
    // but the pictures placed here.
    engine::TextureAtlas pages(device->Renderer());
    auto label = pages.Place(Filled(120, 30).get(), false);
    auto icon = pages.Place(Filled(64, 64).get(), true);
    ASSERT_TRUE(label != nullptr && icon != nullptr);
    EXPECT_NE(label->Page(), nullptr);
    // Both pictures lie on one page and so share an SDL texture; only the serial tells them apart.
    EXPECT_EQ(label->Sdl(), icon->Sdl());
    EXPECT_NE(label->Serial(), icon->Serial());
    EXPECT_EQ(label->Width(), 120);
    // Both surfaces are filled with the same opaque colour, so opacity here follows the flag given
    // to Place, not the pixels.
    EXPECT_FALSE(label->IsOpaque());
    EXPECT_TRUE(icon->IsOpaque());
    // The refusal must not open a page either, hence the count of 1 below.
    EXPECT_EQ(pages.Place(Filled(engine::TextureAtlas::kMaxRegionSide + 1, 8).get(), false), nullptr)
        << "too large for a page";
    EXPECT_EQ(pages.PageCount(), 1u);
    label.reset();
    EXPECT_EQ(pages.PageCount(), 1u);
    icon.reset();
    EXPECT_EQ(pages.PageCount(), 0u);
}

TEST_F(TextureAtlasTest, SoftwareRendererAndARefusedPageGiveTexturesOfTheirOwn) {
    // A surface lives in main memory and belongs to no renderer, so one picture serves both halves
    // of the test.
    const Surface picture = Filled(16, 16);
    {
        const Surface screen = Filled(32, 32);
        SDL_Renderer* software = SDL_CreateSoftwareRenderer(screen.get());
        ASSERT_NE(software, nullptr);
        engine::TextureAtlas pages(software);
        EXPECT_FALSE(pages.Enabled());
        // With pages off the picture still loads: no page, yet not the fallback, means a real
        // texture of its own.
        const auto texture = engine::Texture::FromSurface(software, picture.get(), "picture", &pages);
        EXPECT_EQ(texture->Page(), nullptr);
        EXPECT_FALSE(texture->IsFallback());
        SDL_DestroyRenderer(software);
    }
    engine::LogCapture log;
    // A side of 1 << 16 is 65536 pixels. Enabled() is read only after FromSurface has tried to
    // place the picture, since the failed attempt is what this half is about.
    engine::TextureAtlas huge(device->Renderer(), 1 << 16); // larger than any GL texture
    const auto texture = engine::Texture::FromSurface(device->Renderer(), picture.get(), "picture", &huge);
    EXPECT_FALSE(huge.Enabled());
    EXPECT_EQ(texture->Page(), nullptr);
    EXPECT_FALSE(texture->IsFallback());
    EXPECT_GE(log.ErrorCount(), 1u);
    EXPECT_EQ(huge.Place(picture.get(), true), nullptr) << "pages stay off";
}

// Set text and small pictures share the renderer's pages, large ones keep their own textures, and everything the
// caches let go of goes back to the pages, which then go too.
TEST_F(TextureAtlasTest, TextAndPictureCachesFillTheSharedPagesAndGiveThemBack) {
    engine::LogCapture log;
    const auto pages = engine::TextureAtlas::For(device->Renderer());
    engine::TextRenderer text(device->Renderer(), 2);
    engine::TextureCache pictures(device->Renderer());
    engine::TextStyle style;
    auto label = text.Render("Snake curves", style);
    auto icon = pictures.GetSized("sprites/star.svg", 64);
    const auto large = pictures.GetSized("sprites/circle.svg", 600);
    ASSERT_TRUE(label != nullptr && !icon->IsFallback() && !large->IsFallback()) << log.Errors();
    ASSERT_NE(label->Page(), nullptr);
    EXPECT_EQ(icon->Sdl(), label->Sdl());
    EXPECT_EQ(large->Page(), nullptr);
    // The reference is valid only while the page exists, so once the label and icon are released
    // the test asks the store for its page count and leaves this alone.
    const TexturePage& page = *label->Page();
    // The label cache holds two: a third label pushes the first out, which this test still holds.
    text.Render("Tanks", style);
    text.Render("Dogfight", style);
    // Three labels and the star make 4. The first label has left the cache, but its holder keeps
    // the region; the 600 pixel circle has its own texture and does not count.
    EXPECT_EQ(page.RegionCount(), 4);
    // Clearing drops the two cached labels, and clearing the pictures drops only the cache's own
    // hold on the star, so 4 - 2 = 2 regions remain.
    text.ClearCache();
    pictures.Clear();
    EXPECT_EQ(page.RegionCount(), 2) << "the label and the icon held here";
    label.reset();
    icon.reset();
    EXPECT_EQ(pages->PageCount(), 0u);
}

} // namespace
