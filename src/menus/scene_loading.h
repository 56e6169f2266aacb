#pragma once

#include "menus/scene_object.h"

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

/// Asks for a single-scene load by name at the end of the frame; an unknown name is reported by the loader.
void RequestSceneLoad(engine::World& world, const std::string& sceneName);
/// A uniformly drawn entry of pool; false (and nothing drawn) for an empty pool.
bool PickRandomScene(const std::vector<SceneObject>& pool, SceneObject& picked);
/// Drops the entries that name no loadable scene, with one log line each, so that no button leads nowhere.
void DropMissingScenes(engine::World& world, std::vector<SceneObject>& pool, const std::string& owner);

} // namespace game
