#pragma once

// Clones one template at its own place at a fixed interval of scaled time, from the scene start on, whatever the
// match does.

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"

namespace game {

class ObjectSpawner : public engine::Component {
public:
    engine::Prefab objectTemplate;
    float maxCooldown = 15;
    bool spawnOnStart = true;

    void OnStart() override;
    void OnUpdate() override;

    /// Clones the template at the spawner's position with no rotation, as a scene root.
    void SpawnObject();

private:
    float currentCooldown = 15;
};

} // namespace game
