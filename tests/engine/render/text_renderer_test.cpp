#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/screen_capture.h"
#include "engine/render/text_renderer.h"

namespace {

class TextRendererTest : public testing::Test {
protected:
    void SetUp() override {
        device = engine::RenderDevice::CreateHeadless(64, 64);
        ASSERT_NE(device, nullptr);
    }
    std::unique_ptr<engine::RenderDevice> device;
};

TEST_F(TextRendererTest, TagsDoNotTakeSpaceAndWrappingAddsLines) {
    engine::LogCapture log;
    engine::TextRenderer text(device->Renderer());
    engine::TextStyle style;
    style.pixelSize = 20;
    const engine::Vec2 plain = text.Measure("hello world", style);
    ASSERT_GT(plain.x, 0.0f) << log.Errors();
    EXPECT_EQ(text.Measure("hello <color=red>world</color>", style), plain);
    style.wrapWidth = plain.x * 0.75f;
    const engine::Vec2 wrapped = text.Measure("hello world", style);
    EXPECT_LT(wrapped.x, plain.x);
    EXPECT_GT(wrapped.y, plain.y * 1.5f);
    engine::TextStyle narrow;
    narrow.wrapWidth = 1;
    EXPECT_EQ(text.Measure("a b c", narrow), text.Measure("a\nb\nc", {}))
        << "a word wider than the wrap width still gets a line of its own";
}

TEST_F(TextRendererTest, ALayoutIsReusedOnlyForTheSameTextAndStyle) {
    // Each style differs from the base in one thing that shapes the block; measured right after the base, it must
    // measure as it does in a renderer that never saw the base.
    const std::string sample = "two <color=red>words</color> and more";
    engine::TextStyle base;
    base.pixelSize = 18;
    struct Case {
        const char* name;
        void (*change)(engine::TextStyle&);
    };
    const Case cases[] = {
        {"size", [](engine::TextStyle& s) { s.pixelSize = 24; }},
        {"bold", [](engine::TextStyle& s) { s.bold = true; }},
        {"wrap", [](engine::TextStyle& s) { s.wrapWidth = 60.0f; }},
        {"line spacing",
         [](engine::TextStyle& s) {
             s.wrapWidth = 60.0f;
             s.lineSpacing = 2.0f;
         }},
        {"tags as text", [](engine::TextStyle& s) { s.richText = false; }},
    };
    engine::TextRenderer reused(device->Renderer());
    for (const Case& c : cases) {
        engine::TextStyle changed = base;
        c.change(changed);
        engine::TextRenderer fresh(device->Renderer());
        const engine::Vec2 expected = fresh.Measure(sample, changed);
        reused.Measure(sample, base);
        EXPECT_EQ(reused.Measure(sample, changed), expected) << c.name;
        EXPECT_NE(expected, fresh.Measure(sample, base)) << c.name << " should change the block";
    }
}

TEST_F(TextRendererTest, LabelsAreCachedWithALeastRecentlyUsedBound) {
    engine::TextRenderer text(device->Renderer(), 2);
    const engine::TextStyle style;
    const auto first = text.Render("one", style);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text.Render("one", style), first);
    text.Render("two", style);
    text.Render("one", style);
    text.Render("three", style);
    EXPECT_EQ(text.CachedCount(), 2u);
    EXPECT_EQ(text.Render("one", style), first) << "recently used entries survive";
    engine::TextStyle red = style;
    red.color = engine::Color::FromBytes(255, 0, 0);
    EXPECT_NE(text.Render("one", red), first);
    EXPECT_EQ(text.Render("", style), nullptr);
}

TEST_F(TextRendererTest, FrameEndsDropTextBeyondTheByteBudgetButNotWhatTheFrameDrew) {
    engine::TextRenderer text(device->Renderer(), 256, 1); // a budget of one byte: only the frame's own text stays
    engine::TextStyle style;
    const auto title = text.Render("Title", style);
    for (int size = 20; size < 30; ++size) { // a label growing in an animation, one size per frame
        style.pixelSize = size;
        text.Render("Growing", style);
        EXPECT_EQ(text.Render("Title", {}), title);
        text.EndFrame();
        EXPECT_EQ(text.CachedCount(), 2u) << "size " << size;
    }
    text.EndFrame();
    EXPECT_EQ(text.CachedCount(), 0u);
    EXPECT_EQ(text.CachedBytes(), 0u);
}

TEST_F(TextRendererTest, OpenFontsAreCappedAcrossASweepOfSizes) {
    engine::LogCapture log;
    engine::TextRenderer text(device->Renderer());
    engine::TextStyle style;
    for (int size = 8; size < 108; ++size) { // a window resize sweep sets every label at each size in turn
        style.pixelSize = size;
        style.bold = size % 2 == 0;
        ASSERT_GT(text.Measure("sweep", style).x, 0.0f) << log.Errors();
    }
    EXPECT_EQ(text.OpenFontCount(), engine::TextRenderer::kMaxOpenFonts);
    style.pixelSize = 8;
    style.bold = true;
    EXPECT_GT(text.Measure("reopened", style).x, 0.0f) << "a closed size opens again when it is needed";
    EXPECT_EQ(text.OpenFontCount(), engine::TextRenderer::kMaxOpenFonts);
}

TEST_F(TextRendererTest, FrameEndsCloseFontsTheFrameDidNotUseOnceAFewAreOpen) {
    engine::LogCapture log;
    engine::TextRenderer text(device->Renderer());
    engine::TextStyle style;
    // The label set at a size, drawn at the corner of the cleared surface and read back.
    const auto pixelsOf = [&](int size) {
        style.pixelSize = size;
        const auto texture = text.Render("Whats new", style);
        if (texture == nullptr) {
            return engine::PixelImage{};
        }
        SDL_Renderer* renderer = device->Renderer();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect where{0, 0, texture->Width(), texture->Height()};
        SDL_Rect source;
        texture->SourceRect(source);
        SDL_RenderCopy(renderer, texture->Sdl(), &source, &where);
        return engine::ReadPixels(renderer);
    };
    const engine::PixelImage before = pixelsOf(40);
    ASSERT_FALSE(before.Empty()) << log.Errors();
    // A panel growing in, one size per frame, while a steady label at size 20 is measured every frame.
    for (int size = 41; size < 60; ++size) {
        style.pixelSize = size;
        text.Measure("growing", style);
        style.pixelSize = 20;
        text.Measure("steady", style);
        text.EndFrame();
        EXPECT_LE(text.OpenFontCount(), engine::TextRenderer::kKeptFonts) << "size " << size;
    }
    // A frame that uses more sizes than are kept keeps them all until a later frame does without them.
    for (int size = 8; size < 8 + 2 * static_cast<int>(engine::TextRenderer::kKeptFonts); ++size) {
        style.pixelSize = size;
        text.Measure("many", style);
    }
    text.EndFrame();
    EXPECT_EQ(text.OpenFontCount(), 2 * engine::TextRenderer::kKeptFonts);
    text.EndFrame();
    EXPECT_EQ(text.OpenFontCount(), engine::TextRenderer::kKeptFonts);
    text.ClearCache();
    EXPECT_EQ(pixelsOf(40).rgba, before.rgba) << "text set at a closed and reopened size looks the same";
}

TEST_F(TextRendererTest, MissingFontWritesOneErrorAndSkipsText) {
    engine::LogCapture log;
    engine::TextRenderer text(device->Renderer());
    text.SetFontFiles("/nonexistent/regular.ttf", "/nonexistent/bold.ttf");
    engine::Renderer2D renderer(device->Renderer());
    engine::TextStyle style;
    text.Draw(renderer, "score", {0, 0}, style);
    style.pixelSize = 40;
    text.Draw(renderer, "score", {0, 0}, style);
    EXPECT_EQ(text.Measure("score", style), engine::Vec2(0, 0));
    EXPECT_EQ(renderer.PendingCalls(), 0);
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_TRUE(log.ContainsSubstring("/nonexistent/regular.ttf"));
}

// Every fitting size of a range against every guess, good and bad: the answer is always the largest size that
// fits (or the smallest size when none does), and a guess within one of it settles the search in four tries.
TEST(LargestFittingSize, FindsTheLargestFittingSizeWhateverTheGuess) {
    struct Range {
        int smallest;
        int largest;
    };
    for (const Range range : {Range{1, 1}, Range{4, 5}, Range{10, 80}, Range{30, 12}}) {
        const int top = std::max(range.smallest, range.largest);
        for (int limit = range.smallest - 1; limit <= top + 1; ++limit) {
            const int expected = std::clamp(limit, range.smallest, top);
            for (int guess = range.smallest - 3; guess <= top + 3; ++guess) {
                int tries = 0;
                const int found = engine::LargestFittingSize(
                    range.smallest, range.largest,
                    [&](int size) {
                        ++tries;
                        return size <= limit;
                    },
                    [&] { return guess; });
                ASSERT_EQ(found, expected) << "sizes " << range.smallest << ".." << range.largest << ", fits up to "
                                           << limit << ", guess " << guess;
                if (std::abs(guess - expected) <= 1 && expected > range.smallest) {
                    EXPECT_LE(tries, 4) << "fits up to " << limit << ", guess " << guess;
                }
            }
        }
    }
}

} // namespace
