/*
 * Small helpers around scene names: one passes a load request to the world, the others filter a
 * list of scenes and draw from it.
 */
#include "menus/scene_loading.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace game {

void RequestSceneLoad(engine::World& world, const std::string& sceneName) {
    world.LoadScene(sceneName);
}

bool PickRandomScene(const std::vector<SceneObject>& pool, SceneObject& picked) {
    if (pool.empty()) {
        return false;
    }
    // Three entries have indices 0 to 2, so this relies on Range leaving out its upper bound.
    const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
    picked = pool[static_cast<size_t>(index)];
    return true;
}

void DropMissingScenes(engine::World& world, std::vector<SceneObject>& pool, const std::string& owner) {
    const auto missing = [&world, &owner](const SceneObject& entry) {
        if (world.Loader().SceneExists(entry.Name())) {
            return false;
        }
        engine::Log::Info(owner + ": scene \"" + entry.Name() + "\" does not exist and is left out");
        return true;
    };
    // Kept entries stay in order; the pool can end up empty, which PickRandomScene answers with
    // false.
    pool.erase(std::remove_if(pool.begin(), pool.end(), missing), pool.end());
}

} // namespace game
