// Cost of the 2D batch against hand-prepared SDL_RenderGeometry for one busy frame: 5,000 tinted, rotated sprites
// and 2,000 rounded UI images at 1920x1080 on a headless device, i.e. SDL's GL renderer on Mesa's llvmpipe when no
// GPU is there. Every frame waits for the driver to finish drawing. Wall time and the CPU time of all threads (the
// driver draws on several) are both reported; prints batched / raw for each at the end (goal <= 1.3).
#include "support/frame_budget.h"
#include "support/ratio_reporter.h"
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/renderer2d.h"
#include "engine/render/texture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSprites = 5000;
constexpr int kImages = 2000;

struct Scene {
    std::unique_ptr<engine::RenderDevice> device;
    std::unique_ptr<engine::TextureCache> textures;
    std::shared_ptr<engine::Texture> spriteTexture;
    std::shared_ptr<engine::Texture> imageTexture;
    std::vector<engine::SpriteDesc> sprites;
    std::vector<std::pair<engine::Rect, engine::Color>> images;
};

Scene MakeScene() {
    Scene scene;
    scene.device = engine::RenderDevice::CreateHeadless(kWidth, kHeight);
    scene.textures = std::make_unique<engine::TextureCache>(scene.device->Renderer());
    scene.spriteTexture = scene.textures->GetSized("sprites/circle.svg", 32);
    scene.imageTexture = scene.textures->GetSized("sprites/square_rounded.svg", 64);
    std::mt19937 random(7);
    auto range = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    for (int i = 0; i < kSprites; ++i) {
        engine::SpriteDesc sprite;
        sprite.texture = scene.spriteTexture.get();
        sprite.position = {range(0, kWidth), range(0, kHeight)};
        const float side = range(20, 40);
        sprite.size = {side, side};
        sprite.rotationDegrees = range(0, 360);
        sprite.tint = {range(0.3f, 1), range(0.3f, 1), range(0.3f, 1), 1};
        scene.sprites.push_back(sprite);
    }
    for (int i = 0; i < kImages; ++i) {
        const engine::Rect rect{range(0, kWidth - 80), range(0, kHeight - 50), range(40, 80), range(30, 50)};
        scene.images.emplace_back(rect, engine::Color{range(0.5f, 1), range(0.5f, 1), range(0.5f, 1), 0.9f});
    }
    return scene;
}

// Reading one pixel back makes the GL driver finish the frame, so its drawing is part of the time measured.
void WaitForDrawing(SDL_Renderer* renderer) {
    const SDL_Rect corner{0, 0, 1, 1};
    uint32_t pixel = 0;
    SDL_RenderReadPixels(renderer, &corner, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

// Frame cost as a share of a 120 Hz frame, wall and CPU time, from what the benchmark measured.
void ReportBudget(benchmark::State& state, double wallSeconds, double cpuSeconds) {
    constexpr double kBudgetSeconds = 1.0 / 120.0;
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["of_120Hz_budget_pct"] = 100.0 * wallSeconds / frames / kBudgetSeconds;
    state.counters["cpu_of_120Hz_budget_pct"] = 100.0 * cpuSeconds / frames / kBudgetSeconds;
}

// Wall and process CPU seconds of a whole benchmark run.
class RunClock {
public:
    RunClock() : wallStart_(std::chrono::steady_clock::now()), cpuStart_(bench::ProcessCpuSeconds()) {}
    double Wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count(); }
    double Cpu() const { return bench::ProcessCpuSeconds() - cpuStart_; }

private:
    std::chrono::steady_clock::time_point wallStart_;
    double cpuStart_;
};

Scene& SharedScene() {
    static Scene scene = MakeScene();
    return scene;
}

void BM_BatchedSprites(benchmark::State& state) {
    Scene& scene = SharedScene();
    SDL_Renderer* sdl = scene.device->Renderer();
    engine::Renderer2D renderer(sdl);
    const RunClock clock;
    for (auto _ : state) {
        scene.device->Clear(engine::Color::Black());
        for (const engine::SpriteDesc& sprite : scene.sprites) {
            renderer.DrawSprite(sprite);
        }
        for (const auto& [rect, tint] : scene.images) {
            renderer.DrawImage(*scene.imageTexture, rect, tint);
        }
        renderer.Flush();
        SDL_RenderFlush(sdl);
        WaitForDrawing(sdl);
    }
    ReportBudget(state, clock.Wall(), clock.Cpu());
    state.counters["calls/frame"] =
        static_cast<double>(renderer.Stats().drawCalls) / static_cast<double>(state.iterations());
}

// The same quads written once by hand into vertex arrays, so each frame is only the two SDL calls.
void BM_RawGeometry(benchmark::State& state) {
    Scene& scene = SharedScene();
    SDL_Renderer* sdl = scene.device->Renderer();
    std::vector<SDL_Vertex> spriteVertices;
    std::vector<SDL_Vertex> imageVertices;
    std::vector<int> spriteIndices;
    std::vector<int> imageIndices;
    auto addQuad = [](std::vector<SDL_Vertex>& vertices, std::vector<int>& indices, const engine::Vec2(&corners)[4],
                      SDL_Color color) {
        const int base = static_cast<int>(vertices.size());
        const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            vertices.push_back({{corners[i].x, corners[i].y}, color, {uvs[i][0], uvs[i][1]}});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    for (const engine::SpriteDesc& sprite : scene.sprites) {
        const float radians = sprite.rotationDegrees * 3.14159265f / 180.0f;
        const float cs = std::cos(radians);
        const float sn = std::sin(radians);
        const float h = sprite.size.x * 0.5f;
        engine::Vec2 corners[4];
        const engine::Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (int i = 0; i < 4; ++i) {
            corners[i] = {sprite.position.x + local[i].x * cs - local[i].y * sn,
                          sprite.position.y - (local[i].x * sn + local[i].y * cs)};
        }
        addQuad(spriteVertices, spriteIndices, corners, engine::ToSdlColor(sprite.tint));
    }
    for (const auto& [rect, tint] : scene.images) {
        const engine::Vec2 corners[4] = {
            {rect.x, rect.y + rect.h}, {rect.x + rect.w, rect.y + rect.h}, {rect.x + rect.w, rect.y}, {rect.x, rect.y}};
        addQuad(imageVertices, imageIndices, corners, engine::ToSdlColor(tint));
    }
    SDL_SetTextureBlendMode(scene.spriteTexture->Sdl(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(scene.imageTexture->Sdl(), SDL_BLENDMODE_BLEND);
    const RunClock clock;
    for (auto _ : state) {
        scene.device->Clear(engine::Color::Black());
        SDL_RenderGeometry(sdl, scene.spriteTexture->Sdl(), spriteVertices.data(),
                           static_cast<int>(spriteVertices.size()), spriteIndices.data(),
                           static_cast<int>(spriteIndices.size()));
        SDL_RenderGeometry(sdl, scene.imageTexture->Sdl(), imageVertices.data(), static_cast<int>(imageVertices.size()),
                           imageIndices.data(), static_cast<int>(imageIndices.size()));
        SDL_RenderFlush(sdl);
        WaitForDrawing(sdl);
    }
    ReportBudget(state, clock.Wall(), clock.Cpu());
}

// Process CPU time counts the driver's drawing threads too; real time decides how many iterations run.
BENCHMARK(BM_BatchedSprites)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_RawGeometry)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return bench::RunAndPrintRatio(argc, argv, "BM_BatchedSprites", "BM_RawGeometry", "batched / raw", "goal <= 1.3");
}
