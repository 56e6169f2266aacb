/*
 * Checks the software rasterizer by drawing triangles into a small canvas in memory and looking at
 * the resulting pixels. Most tests make a single DrawTriangles call and compare pixels with values
 * worked out by hand. The two clipping tests draw the same triangles once whole and once in pieces
 * and expect equal canvases. Pixels are 32-bit values with alpha in the top byte, then red, green
 * and blue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/render/software_rasterizer.h"

namespace {

using engine::PixelRect;
using engine::PixelTarget;
using engine::SoftwareRasterizer;

constexpr int kSide = 16;

struct Canvas {
    explicit Canvas(uint32_t fill = 0xFF000000u) : pixels(kSide * kSide, fill) {}
    // The target points into the canvas's own vector, so it must not be used after the canvas is
    // gone.
    PixelTarget Target() { return {pixels.data(), kSide, kSide, kSide}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * kSide + x)]; }
    std::vector<uint32_t> pixels;
};

SDL_Vertex Vertex(float x, float y, SDL_Color color, float u = 0, float v = 0) {
    return {{x, y}, color, {u, v}};
}

constexpr PixelRect kWhole{0, 0, kSide, kSide};

TEST(SoftwareRasterizerTest, TrianglesSharingAnEdgeDrawEachPixelOnce) {
    // A translucent quad split along its diagonal: a pixel drawn twice would come out brighter.
    Canvas canvas;
    const SDL_Color half{255, 255, 255, 128};
    const std::array<SDL_Vertex, 4> quad{Vertex(1.3f, 2.1f, half), Vertex(14.2f, 1.7f, half),
                                         Vertex(13.6f, 14.4f, half), Vertex(2.2f, 13.1f, half)};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    SoftwareRasterizer::DrawTriangles(canvas.Target(), kWhole, quad.data(), indices.data(), 6, nullptr,
                                      SDL_BLENDMODE_BLEND);
    for (uint32_t pixel : canvas.pixels) {
        // White at alpha 128 over black gives 0x80 in each channel. A second layer would bring it
        // to about 0xC0, so an overlap along the shared edge is caught, whichever pixel it hits.
        EXPECT_TRUE(pixel == 0xFF000000u || pixel == 0xFF808080u) << std::hex << pixel;
    }
    // The loop would also accept an empty canvas, so one pixel inside the quad has to be covered
    // and one outside untouched.
    EXPECT_EQ(canvas.At(8, 8), 0xFF808080u);
    EXPECT_EQ(canvas.At(0, 0), 0xFF000000u);
}

TEST(SoftwareRasterizerTest, DrawingThroughClipsGivesThePixelsOfTheWholeTriangle) {
    const std::array<SDL_Vertex, 3> triangle{Vertex(0.4f, 0.7f, {255, 0, 0, 255}),
                                             Vertex(15.5f, 5.2f, {0, 255, 0, 255}),
                                             Vertex(4.8f, 15.9f, {0, 0, 255, 200})};
    const std::array<int, 3> indices{0, 1, 2};
    Canvas whole;
    SoftwareRasterizer::DrawTriangles(whole.Target(), kWhole, triangle.data(), indices.data(), 3, nullptr,
                                      SDL_BLENDMODE_BLEND);
    Canvas pieces;
    // The three clips cover the canvas without gap or overlap: columns 0 to 6 in full height, then
    // columns 7 to 15 split at row 5. An overlap would blend the translucent part twice.
    for (const PixelRect& clip : {PixelRect{0, 0, 7, 16}, PixelRect{7, 0, 9, 5}, PixelRect{7, 5, 9, 11}}) {
        SoftwareRasterizer::DrawTriangles(pieces.Target(), clip, triangle.data(), indices.data(), 3, nullptr,
                                          SDL_BLENDMODE_BLEND);
    }
    EXPECT_EQ(whole.pixels, pieces.pixels);
}

TEST(SoftwareRasterizerTest, TexturedPiecesReadTheTexelsOfTheWhole) {
    // A checker on a quad with edges between pixels, where every pixel centre sits close to a texel boundary.
    std::vector<uint32_t> checker(16 * 16);
    for (size_t i = 0; i < checker.size(); ++i) {
        checker[i] = ((i % 16) + (i / 16)) % 2 == 0 ? 0xFFFFFFFFu : 0xFF202020u;
    }
    const engine::MipChain chain(checker.data(), 16, 16, 16);
    const SDL_Color white{255, 255, 255, 255};
    // Fifteen pixels show 16 texels. The pixel centre at 1.5 reads at 1 / 15 * 16, about 1.07,
    // just past the border between texels 0 and 1, so a small rounding difference caused by a clip
    // could pick another texel.
    const std::array<SDL_Vertex, 4> quad{Vertex(0.5f, 0.5f, white, 0, 0), Vertex(15.5f, 0.5f, white, 1, 0),
                                         Vertex(15.5f, 15.5f, white, 1, 1), Vertex(0.5f, 15.5f, white, 0, 1)};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    Canvas whole;
    SoftwareRasterizer::DrawTriangles(whole.Target(), kWhole, quad.data(), indices.data(), 6, &chain,
                                      SDL_BLENDMODE_BLEND);
    Canvas pieces;
    for (int x = 0; x < kSide; x += 3) {
        // Columns start at 0, 3 and so on up to 15, where the width is cut to 16 - 15 = 1 to stay
        // on the canvas.
        const PixelRect column{x, 0, std::min(3, kSide - x), kSide};
        SoftwareRasterizer::DrawTriangles(pieces.Target(), column, quad.data(), indices.data(), 6, &chain,
                                          SDL_BLENDMODE_BLEND);
    }
    EXPECT_EQ(whole.pixels, pieces.pixels);
}

TEST(SoftwareRasterizerTest, BlendModesFollowSdlsEquations) {
    struct Case {
        SDL_BlendMode mode;
        SDL_Color source;
        uint32_t expected; // over a 0xFF406080 background
    };
    const std::array<Case, 5> cases{{
        {SDL_BLENDMODE_NONE, {10, 20, 30, 40}, 0x280A141Eu},
        {SDL_BLENDMODE_BLEND, {255, 255, 255, 255}, 0xFFFFFFFFu},
        {SDL_BLENDMODE_BLEND, {0, 0, 0, 128}, 0xFF203040u},
        {SDL_BLENDMODE_ADD, {255, 0, 0, 128}, 0xFFC06080u},
        {SDL_BLENDMODE_MOD, {128, 255, 0, 255}, 0xFF206000u},
    }};
    for (const Case& c : cases) {
        Canvas canvas(0xFF406080u);
        // The long edge runs where x + y = 39, beyond the far corner of the canvas, so the
        // triangle covers every pixel.
        const std::array<SDL_Vertex, 3> triangle{Vertex(-1, -1, c.source), Vertex(40, -1, c.source),
                                                 Vertex(-1, 40, c.source)};
        const std::array<int, 3> indices{0, 1, 2};
        SoftwareRasterizer::DrawTriangles(canvas.Target(), kWhole, triangle.data(), indices.data(), 3, nullptr, c.mode);
        EXPECT_EQ(canvas.At(3, 3), c.expected) << "blend mode " << c.mode;
    }
}

TEST(SoftwareRasterizerTest, TexturesAreSampledAtTheNearestTexelAndTinted) {
    // A 2 x 1 texture, red then blue, stretched over the canvas and tinted half green.
    const std::array<uint32_t, 2> texels{0xFFFF0000u, 0xFF0000FFu};
    const engine::MipChain chain(texels.data(), 2, 2, 1);
    // Neither texel has any green, so halving it changes nothing, and red and blue have to come
    // through at full strength.
    const SDL_Color tint{255, 128, 255, 255};
    const std::array<SDL_Vertex, 4> quad{Vertex(0, 0, tint, 0, 0), Vertex(16, 0, tint, 1, 0),
                                         Vertex(16, 16, tint, 1, 1), Vertex(0, 16, tint, 0, 1)};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    Canvas canvas;
    SoftwareRasterizer::DrawTriangles(canvas.Target(), kWhole, quad.data(), indices.data(), 6, &chain,
                                      SDL_BLENDMODE_BLEND);
    // Pixel 3 has its centre at 3.5 / 16 = 0.22, in the red half, and pixel 12 at 0.78, in the
    // blue half.
    EXPECT_EQ(canvas.At(3, 5), 0xFFFF0000u);
    EXPECT_EQ(canvas.At(12, 5), 0xFF0000FFu);
    // The second level halves the width to 1, and the height is 1 already, so the chain ends
    // there.
    EXPECT_EQ(chain.LevelCount(), 2);
    EXPECT_EQ(chain.Level(1).width, 1);
}

TEST(SoftwareRasterizerTest, DegenerateAndNonFiniteTrianglesDrawNothing) {
    Canvas canvas;
    const SDL_Color white{255, 255, 255, 255};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first three points lie on one diagonal and enclose no area; the second triangle has a
    // corner that is not a number. White without blending would show on the black canvas at any
    // pixel written.
    const std::array<SDL_Vertex, 6> bad{Vertex(1, 1, white),   Vertex(8, 8, white), Vertex(15, 15, white),
                                        Vertex(nan, 1, white), Vertex(8, 8, white), Vertex(1, 15, white)};
    const std::array<int, 6> indices{0, 1, 2, 3, 4, 5};
    SoftwareRasterizer::DrawTriangles(canvas.Target(), kWhole, bad.data(), indices.data(), 6, nullptr,
                                      SDL_BLENDMODE_NONE);
    for (uint32_t pixel : canvas.pixels) {
        EXPECT_EQ(pixel, 0xFF000000u);
    }
}

} // namespace
