#pragma once

#include "engine/scene/component.h"
#include "menus/scene_object.h"

#include <vector>

namespace game {

// The random-game buttons: loads a random entry of its own pool or of one of the menu's two pools. An empty pool or a
// missing pool manager loads nothing and the current scene stays.
class LoadRandomLevel : public engine::Component {
public:
    std::vector<SceneObject> availableScenes;

    void OnStart() override;

    void LoadRandomLevelNow();
    void LoadRandomLevelByManager();
    void LoadRandomLevelAdvancedByManager();

private:
    void LoadPicked(const SceneObject& picked, const char* pool);
};

} // namespace game
