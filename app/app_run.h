#pragma once

#include <string>

#include "engine/host/app_options.h"

namespace engine {
class Registry;
class World;
} // namespace engine

namespace app {

/// Runs the headless app: software drawing of options.width x options.height, fixed 1/60 s frames, then the
/// screenshot. Returns the process exit code.
int RunHeadless(const engine::Registry& registry, const engine::AppOptions& options);
/// Runs the windowed app until the window closes or a quit is requested. Returns the process exit code.
int RunWindowed(const engine::Registry& registry, const engine::AppOptions& options);
/// Demo mode (--autoplay): the autoplay driver plays every seat of every scene.
void SetAutoplay(bool on);
/// The scene to start: options.scene, else MainMenu when it exists, else Showcase.
std::string StartScene(const engine::AppOptions& options, engine::World& world);

} // namespace app
