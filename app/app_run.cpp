#include "app_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/graphics/render_system.h"
#include "engine/host/headless_host.h"
#include "engine/host/presentation.h"
#include "engine/host/window_events.h"
#include "engine/render/picture_prefetch.h"
#include "engine/render/render_device.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "input/autoplay.h"
#include "input/keyboard_seats.h"
#include "input/result_lines.h"
#include "platform/data_dir.h"
#include "platform/services.h"

#include <nlohmann/json.hpp>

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

// Counts the window's drawn and skipped frames and writes them as one diagnostic line every ten seconds, so that a
// picture that never stands still (an animation that never ends) shows in a verbose run.
class FrameTally {
public:
    void Count(const engine::World& world, std::chrono::steady_clock::time_point now) {
        const auto* render = world.FindSystem<engine::RenderSystem>();
        if (render != nullptr) {
            ++(render->LastFrameSkipped() ? skipped_ : drawn_);
        }
        if (now - since_ >= std::chrono::seconds(10)) {
            const engine::DrawStats stats = render != nullptr ? render->LastFrameStats() : engine::DrawStats{};
            engine::Log::Info("Frames in the last 10 s: " + std::to_string(drawn_) + " drawn, " +
                              std::to_string(skipped_) + " skipped; the last drawn one took " +
                              std::to_string(stats.drawCalls) + " draw calls, " + std::to_string(stats.triangles) +
                              " triangles");
            since_ = now;
            drawn_ = skipped_ = 0;
        }
    }

private:
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    int drawn_ = 0;
    int skipped_ = 0;
};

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

constexpr const char* kMenuScene = "MainMenu";

// The SVG pictures the last windowed start's first frame rasterised, in the cache folder.
constexpr const char* kStartPicturesFile = "start-pictures.txt";

// Writes the pictures the first frame rasterised for the next start, when they differ from those prepared, and
// stops the cache noting them.
void NoteStartPictures(engine::TextureCache& textures, const std::vector<engine::SvgRaster>& expected,
                       const std::filesystem::path& file) {
    if (textures.RecordedSvgRasters() != expected &&
        !engine::PicturePrefetch::WriteList(file, textures.RecordedSvgRasters())) {
        engine::Log::Info("Could not write " + file.string());
    }
    textures.RecordSvgRasters(false);
}

// A banner along the bottom of the main menu (clicks pass through it), built from scene text so that it uses the same
// UI components as any scene.
void ShowLoadNotice(engine::World& world, const std::string& failedScene) {
    std::string message = "The game \"" + failedScene + "\" could not be loaded; the log lists what is wrong.";
    const std::string text = nlohmann::json(message).dump();
    const std::string notice = R"({"objects": [{"name": "LoadNotice", "components": [
        {"type": "Canvas", "sortingOrder": 1000},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
      "children": [{"name": "Banner",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 90],
                 "anchoredPosition": [0, 0]},
        "components": [{"type": "Image", "color": "#A3262ACC", "raycastTarget": false}],
        "children": [{"name": "Message",
          "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [-40, 0],
                   "anchoredPosition": [0, 0]},
          "components": [{"type": "Text", "text": )" +
                               text + R"(, "fontSize": 34, "alignment": "MiddleCenter",
                          "raycastTarget": false, "color": "#FFFFFF"}]}]}]}]})";
    world.Loader().LoadSceneText("load-notice", notice);
}

// One summary line after the error lines, which the loader has written as it found them.
void ReportLoadFailure(const engine::World& world, const std::string& scene) {
    engine::Log::Error("Scene \"" + scene + "\" has " + std::to_string(world.SceneLoadErrors().size()) +
                       " load error(s) and was not started");
}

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
        ReportLoadFailure(world, scene);
        return false;
    }
    return true;
}

// The windowed app falls back to the menu, with a banner, when a game cannot be loaded; when the menu itself
// cannot be loaded the app stops.
class MenuFallback {
public:
    explicit MenuFallback(engine::World& world) : world_(world) {
        world.SetSceneLoadFailedHandler([this](const std::string& scene) { OnFailed(scene); });
    }
    ~MenuFallback() { world_.SetSceneLoadFailedHandler(nullptr); }
    MenuFallback(const MenuFallback&) = delete;
    MenuFallback& operator=(const MenuFallback&) = delete;

    /// Handles a failed load of scene; false when there is nothing left to show.
    bool OnFailed(const std::string& scene) {
        ReportLoadFailure(world_, scene);
        if (scene == kMenuScene || !world_.Loader().SceneExists(kMenuScene)) {
            menuBroken_ = true;
            return false;
        }
        failedScene_ = scene;
        world_.LoadScene(kMenuScene);
        return true;
    }
    /// Puts the banner up once the menu is back; call after every frame.
    void AfterFrame() {
        if (!failedScene_.empty() && world_.ActiveSceneName() == kMenuScene) {
            ShowLoadNotice(world_, failedScene_);
            failedScene_.clear();
        }
    }
    bool MenuBroken() const { return menuBroken_; }

private:
    engine::World& world_;
    std::string failedScene_;
    bool menuBroken_ = false;
};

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
    // A scene that fails to load later (a game picked in the menu) ends the headless run the same way.
    bool loadFailed = false;
    world.SetSceneLoadFailedHandler([&world, &loadFailed](const std::string& scene) {
        ReportLoadFailure(world, scene);
        loadFailed = true;
    });
    watcher.Check(world);
    if (autoplayOn) {
        world.GetSystem<game::Autoplay>().Start(options.seed);
    }
    game::ResultLines results;
    for (int frame = 0; frame < options.frames && !loadFailed; ++frame) {
        host->Step(1);
        watcher.Check(world);
        for (const std::string& line : results.Poll(world)) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
        if (platform::GetAppInfo().QuitRequested() || engine::QuitSignalled()) {
            break;
        }
    }
    world.SetSceneLoadFailedHandler(nullptr);
    int exitCode = loadFailed ? 2 : 0;
    if (!options.screenshot.empty() && !loadFailed) {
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
    // The first frame's SVG pictures are rasterised on threads while the window and its GL driver are made. They
    // start once SDL's video runs: its start sets the process's locale for a moment, which threads reading numbers
    // must not see change under them.
    const std::filesystem::path pictureList = platform::CacheDirectory() / kStartPicturesFile;
    const std::vector<engine::SvgRaster> expectedPictures = engine::PicturePrefetch::ReadList(pictureList);
    std::optional<engine::PicturePrefetch> prefetch;
    window.videoStarted = [&prefetch, &expectedPictures] { prefetch.emplace(expectedPictures); };
    std::unique_ptr<engine::RenderDevice> device = engine::RenderDevice::CreateWindowed(window);
    if (device == nullptr) {
        return 1;
    }
    engine::Random::Seed(options.seedGiven ? options.seed : std::random_device{}());
    auto world = std::make_unique<engine::World>(registry);
    engine::AttachPresentation(*world, device.get());
    engine::TextureCache* textures = world->GetSystem<engine::RenderSystem>().Textures();
    if (textures != nullptr) {
        textures->AdoptPrepared(prefetch.has_value() ? prefetch->Take() : engine::PreparedRasters{});
        textures->RecordSvgRasters(true);
    }
    world->GetSystem<game::KeyboardSeats>().SetEnabled(true);
    if (autoplayOn) {
        world->GetSystem<game::Autoplay>().Start(options.seedGiven ? options.seed : std::random_device{}());
    }

    SceneWatcher watcher;
    MenuFallback fallback(*world);
    if (!LoadStartScene(*world, options)) {
        const std::string scene = StartScene(options, *world);
        if (!world->Loader().SceneExists(scene) || scene == kMenuScene || !world->Loader().SceneExists(kMenuScene)) {
            engine::AttachPresentation(*world, nullptr);
            return 2;
        }
        if (!world->LoadSceneNow(kMenuScene)) {
            ReportLoadFailure(*world, kMenuScene);
            engine::AttachPresentation(*world, nullptr);
            return 2;
        }
        ShowLoadNotice(*world, scene);
    }
    watcher.Check(*world);

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    bool running = true;
    bool firstFrame = true;
    FrameTally tally;
    while (running) {
        const Clock::time_point frameStart = Clock::now();
        if (!engine::PumpWindowEvents(*world, *device)) {
            running = false;
        }
        const float elapsed = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        world->Step(std::clamp(elapsed, 0.0f, kLongestFrameSeconds));
        if (textures != nullptr && firstFrame) {
            NoteStartPictures(*textures, expectedPictures, pictureList);
            firstFrame = false;
        }
        if (fallback.MenuBroken()) {
            engine::AttachPresentation(*world, nullptr);
            return 2;
        }
        fallback.AfterFrame();
        watcher.Check(*world);
        tally.Count(*world, Clock::now());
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
    // The world goes with the locals, after the menu fallback (declared later) has let go of it.
    return 0;
}

} // namespace app
