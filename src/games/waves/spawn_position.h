#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace game {

// A place where a spawner or a game puts one object; mySpawnedObject names the object that occupies it. A marker
// whose object was destroyed, or that names none, is free again.
class SpawnPosition : public engine::Component {
public:
    engine::Ref<engine::Object> mySpawnedObject;

    /// True while mySpawnedObject names an object that still exists.
    bool HasSpawnedObject() const;
};

} // namespace game
