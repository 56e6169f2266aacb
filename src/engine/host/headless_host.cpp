/*
 * Owns a world and advances it by a fixed frame time, with the random generator seeded and the
 * audio backend set to silent at construction, so that runs can be repeated.
 */
#include "engine/host/headless_host.h"

#include "engine/audio/audio_system.h"
#include "engine/core/random.h"

#include <cmath>

namespace engine {

HeadlessHost::HeadlessHost(const Registry& registry, HeadlessOptions options)
    : options_(std::move(options)), world_(std::make_unique<World>(registry)) {
    Random::Seed(options_.seed);
    if (!options_.assetRoot.empty()) {
        world_->SetAssetRoot(options_.assetRoot);
    }
    // Without a sound card the mix advances only with the fixed frames, so playback positions are repeatable.
    world_->GetSystem<AudioSystem>().UseBackend(AudioBackend::Silent);
}

HeadlessHost::~HeadlessHost() = default;

bool HeadlessHost::LoadScene(const std::string& name) {
    return world_->LoadSceneNow(name);
}

bool HeadlessHost::LoadSceneJson(const std::string& jsonText, const std::string& name) {
    return world_->LoadSceneFromText(name, jsonText);
}

void HeadlessHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        world_->Step(options_.frameSeconds);
    }
}

void HeadlessHost::StepSeconds(double seconds) {
    // Rounds up to whole frames: 0.02 s at 1/60 s is 1.2, so 2 frames. Subtracting 1e-6 keeps a
    // quotient of 60.0000005 from costing a 61st frame.
    const int frames = static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-6));
    Step(frames);
}

// The condition is tested before each step and once more after the last, so maxFrames 0 still
// tests it once.
bool HeadlessHost::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        world_->Step(options_.frameSeconds);
    }
    return condition();
}

} // namespace engine
