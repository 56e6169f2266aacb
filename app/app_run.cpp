#include "app_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/host/window_events.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "input/autoplay.h"
#include "input/keyboard_seats.h"
#include "input/result_lines.h"
#include "platform/services.h"

namespace app {

namespace {

// Longest real frame time fed to the world, so a stall (window drag, breakpoint) does not jump the game ahead.
constexpr float kLongestFrameSeconds = 0.1f;

// Frame rate of a window whose display does not say its own.
constexpr int kDefaultRefreshRate = 60;
// Frame rate while the picture stands still: the loop only looks for input and change, so a slower pace costs at
// most a frame of this length before the first change shows.
constexpr int kStillFrameRate = 30;

bool autoplayOn = false;

// Frames per second the windowed loop draws at most: the world's target frame rate when set, else the display's
// refresh rate. Vsync would hold the loop there too, but not every display waits (Xvfb, some drivers), and a loop
// that draws as fast as it can keeps a core busy even on a menu that stands still.
int FrameRateCap(engine::World& world, const engine::RenderDevice& device) {
    const int target = world.GetTime().targetFrameRate;
    if (world.GetSystem<engine::RenderSystem>().LastFrameSkipped()) {
        return target > 0 ? std::min(target, kStillFrameRate) : kStillFrameRate;
    }
    if (target > 0) {
        return target;
    }
    const int refreshRate = device.DisplayRefreshRate();
    return refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
}

// Prints one line whenever the world's active scene changes.
class SceneWatcher {
public:
    void Check(const engine::World& world) {
        if (world.ActiveSceneName() != last_) {
            last_ = world.ActiveSceneName();
            engine::Log::Info("Scene loaded: " + last_);
        }
    }

private:
    std::string last_;
};

bool LoadStartScene(engine::World& world, const engine::AppOptions& options) {
    const std::string scene = StartScene(options, world);
    if (!world.Loader().SceneExists(scene)) {
        std::string names;
        for (const std::string& name : world.Loader().SceneNames()) {
            names += names.empty() ? name : ", " + name;
        }
        engine::Log::Error("Unknown scene \"" + scene + "\"; scenes: " + (names.empty() ? "none" : names));
        return false;
    }
    if (!world.LoadSceneNow(scene)) {
        engine::Log::Error("Scene \"" + scene + "\" could not be loaded");
        return false;
    }
    return true;
}

} // namespace

void SetAutoplay(bool on) {
    autoplayOn = on;
}

std::string StartScene(const engine::AppOptions& options, engine::World& world) {
    if (!options.scene.empty()) {
        return options.scene;
    }
    return world.Loader().SceneExists("MainMenu") ? "MainMenu" : "Showcase";
}

int RunHeadless(const engine::Registry& registry, const engine::AppOptions& options) {
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::CreateHeadless(options.width, options.height);
    if (device == nullptr) {
        engine::Log::Error("Could not create a " + std::to_string(options.width) + "x" +
                           std::to_string(options.height) + " drawing surface");
        return 1;
    }
    engine::HeadlessOptions hostOptions;
    hostOptions.seed = options.seed;
    auto host = std::make_unique<engine::HeadlessHost>(registry, hostOptions);
    engine::World& world = host->GetWorld();
    engine::RenderSystem& render = world.GetSystem<engine::RenderSystem>();
    engine::AttachPresentation(world, device.get());

    SceneWatcher watcher;
    if (!LoadStartScene(world, options)) {
        engine::AttachPresentation(world, nullptr);
        return 2;
    }
    watcher.Check(world);
    if (autoplayOn) {
        world.GetSystem<game::Autoplay>().Start(options.seed);
    }
    game::ResultLines results;
    for (int frame = 0; frame < options.frames; ++frame) {
        host->Step(1);
        watcher.Check(world);
        for (const std::string& line : results.Poll(world)) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        if (platform::GetAppInfo().QuitRequested()) {
            break;
        }
    }
    int exitCode = 0;
    if (!options.screenshot.empty()) {
        const engine::PixelImage picture = render.CaptureFrame();
        if (picture.Empty() || !engine::SavePng(picture, options.screenshot)) {
            engine::Log::Error("Could not write the screenshot " + options.screenshot);
            exitCode = 1;
        } else {
            engine::Log::Info("Screenshot written to " + options.screenshot);
        }
    }
    engine::AttachPresentation(world, nullptr);
    host.reset();
    return exitCode;
}

int RunWindowed(const engine::Registry& registry, const engine::AppOptions& options) {
    engine::WindowOptions window;
    window.title = "Party Games";
    if (options.sizeGiven) {
        window.width = options.width;
        window.height = options.height;
    }
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::CreateWindowed(window);
    if (device == nullptr) {
        return 1;
    }
    engine::Random::Seed(options.seedGiven ? options.seed : std::random_device{}());
    auto world = std::make_unique<engine::World>(registry);
    engine::AttachPresentation(*world, device.get());
    world->GetSystem<game::KeyboardSeats>().SetEnabled(true);
    if (autoplayOn) {
        world->GetSystem<game::Autoplay>().Start(options.seedGiven ? options.seed : std::random_device{}());
    }

    SceneWatcher watcher;
    if (!LoadStartScene(*world, options)) {
        engine::AttachPresentation(*world, nullptr);
        return 2;
    }
    watcher.Check(*world);

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool running = true;
    while (running) {
        const Clock::time_point frameStart = Clock::now();
        if (!engine::PumpWindowEvents(*world, *device)) {
            running = false;
        }
        const float elapsed = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        world->Step(std::clamp(elapsed, 0.0f, kLongestFrameSeconds));
        watcher.Check(*world);
        if (platform::GetAppInfo().QuitRequested()) {
            running = false;
        }
        const auto budget = std::chrono::duration<double>(1.0 / FrameRateCap(*world, *device));
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) {
            std::this_thread::sleep_for(budget - spent);
        }
    }
    engine::AttachPresentation(*world, nullptr);
    world.reset();
    return 0;
}

} // namespace app
