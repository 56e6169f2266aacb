/*
 * Filters two scene pools at start, then offers itself as the shared instance that draws random
 * scenes from them.
 */
#include "menus/random_level_manager.h"

#include "menus/scene_loading.h"

namespace game {

void RandomLevelManager::OnStart() {
    DropMissingScenes(GetWorld(), availableSimpleScenes, "RandomLevelManager");
    DropMissingScenes(GetWorld(), availableAdvancedScenes, "RandomLevelManager");
    // A live earlier instance keeps its place; a later one takes over only when the reference is
    // null.
    if (Instance.Get() == nullptr) {
        Instance = RefTo(this);
    }
}

SceneObject RandomLevelManager::GetRandomSimpleScene() const {
    SceneObject picked;
    PickRandomScene(availableSimpleScenes, picked);
    return picked;
}

SceneObject RandomLevelManager::GetRandomAdvancedScene() const {
    SceneObject picked;
    PickRandomScene(availableAdvancedScenes, picked);
    return picked;
}

} // namespace game
