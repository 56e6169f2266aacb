// Feeds arbitrary bytes to the asset JSON reader and the scene, prefab and animator-controller loaders.
// The first byte picks the loader; the rest is the file text. Loading must report errors, never crash.
#include "engine/animation/animator_controller.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "registration/game_registration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

const engine::Registry& AllComponents() {
    static const engine::Registry* registry = [] {
        auto* made = new engine::Registry();
        game::RegisterAllComponents(*made);
        return made;
    }();
    return *registry;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Error lines are the expected outcome for most inputs; printing them would only slow the run.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t mode = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (mode) {
    case 0: {
        engine::Json document;
        std::string error;
        engine::ParseJsonWithComments(text, document, error);
        break;
    }
    case 1:
    case 2: {
        engine::World world(AllComponents());
        world.Loader().Validate("fuzz.json", text, mode == 2);
        break;
    }
    default:
        engine::AnimatorController::Parse(text, "fuzz.controller.json");
        break;
    }
    return 0;
}
