#pragma once

#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

#include <memory>
#include <string>

namespace engine {

/// Settings of a run without window or sound.
struct HeadlessOptions {
    float frameSeconds = 1.0f / 60.0f; ///< fixed real time per frame
    uint32_t seed = 12345;             ///< seed of the shared random generator
    std::string assetRoot;             ///< empty: the default asset folder
};

/// A world driven frame by frame with a fixed frame time and a seeded generator: the test API and the headless app.
class HeadlessHost {
public:
    HeadlessHost(const Registry& registry, HeadlessOptions options = {});
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    ~HeadlessHost();

    World& GetWorld() { return *world_; }
    /// Replaces the scene with a scene file by name now; false on errors or an unknown name.
    bool LoadScene(const std::string& name);
    /// Replaces the scene with inline JSON now; false on errors.
    bool LoadSceneJson(const std::string& jsonText, const std::string& name = "Inline");
    /// Runs frames of the fixed frame time.
    void Step(int frames = 1);
    /// Runs frames until at least seconds of real time have passed.
    void StepSeconds(double seconds);
    /// Runs frames until condition holds or maxFrames ran; true when it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames);
    float FrameSeconds() const { return options_.frameSeconds; }

private:
    HeadlessOptions options_;
    std::unique_ptr<World> world_;
};

} // namespace engine
