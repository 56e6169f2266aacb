/*
 * Picks a random scene from its own pool or from a pool of the shared RandomLevelManager, and
 * sends each pick through one function that loads it or logs an empty pool. Its own pool is
 * filtered once at start.
 */
#include "menus/load_random_level.h"

#include "engine/core/log.h"
#include "menus/random_level_manager.h"
#include "menus/scene_loading.h"

namespace game {

void LoadRandomLevel::OnStart() {
    DropMissingScenes(GetWorld(), availableScenes, "LoadRandomLevel");
}

void LoadRandomLevel::LoadRandomLevelNow() {
    SceneObject picked;
    PickRandomScene(availableScenes, picked);
    LoadPicked(picked, "its own");
}

void LoadRandomLevel::LoadRandomLevelByManager() {
    // Looked up on each call, since the instance belongs to its scene and may be null.
    const RandomLevelManager* manager = RandomLevelManager::Instance.Get();
    if (manager == nullptr) {
        engine::Log::Info("LoadRandomLevel: no RandomLevelManager in this scene");
        return;
    }
    LoadPicked(manager->GetRandomSimpleScene(), "the simple");
}

void LoadRandomLevel::LoadRandomLevelAdvancedByManager() {
    const RandomLevelManager* manager = RandomLevelManager::Instance.Get();
    if (manager == nullptr) {
        engine::Log::Info("LoadRandomLevel: no RandomLevelManager in this scene");
        return;
    }
    LoadPicked(manager->GetRandomAdvancedScene(), "the advanced");
}

void LoadRandomLevel::LoadPicked(const SceneObject& picked, const char* pool) {
    // An empty name is how a pick reports that there was nothing to draw.
    if (picked.Name().empty()) {
        engine::Log::Info(std::string("LoadRandomLevel: ") + pool + " pool of scenes is empty");
        return;
    }
    RequestSceneLoad(GetWorld(), picked);
}

} // namespace game
