#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "menus/scene_object.h"

#include <vector>

namespace game {

// The menu's two pools of games for the random buttons, simple and advanced. It serves its own scene only; the next
// menu scene brings the next one. Entries that name no scene are left out when it starts.
class RandomLevelManager : public engine::Component {
public:
    static inline engine::Ref<RandomLevelManager> Instance;

    std::vector<SceneObject> availableSimpleScenes;
    std::vector<SceneObject> availableAdvancedScenes;

    void OnStart() override;

    /// A uniformly drawn simple game; an empty name when the pool is empty.
    SceneObject GetRandomSimpleScene() const;
    /// A uniformly drawn advanced game; an empty name when the pool is empty.
    SceneObject GetRandomAdvancedScene() const;
};

} // namespace game
