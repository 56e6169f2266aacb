/*
 * Counts a cooldown down each frame and clones the template when it runs out, with an optional
 * first clone on start.
 */
#include "games/waves/object_spawner.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace game {

void ObjectSpawner::OnStart() {
    currentCooldown = maxCooldown;
    if (spawnOnStart) {
        SpawnObject();
    }
}

void ObjectSpawner::OnUpdate() {
    currentCooldown -= GetTime().deltaTime;
    if (currentCooldown <= 0) {
        // The overshoot is dropped, so a long frame yields one clone, not several.
        currentCooldown = maxCooldown;
        SpawnObject();
    }
}

void ObjectSpawner::SpawnObject() {
    const engine::Object* source = objectTemplate.Get();
    // A missing template is reported as a scene data fault.
    if (source == nullptr) {
        ThrowMissingPart("objectTemplate");
    }
    GetWorld().Clone(*source, GetTransform().Position(), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace game
