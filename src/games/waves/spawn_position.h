#pragma once

// A spawn-position marker: a place that holds at most one spawned object. A destroyed or absent object leaves the
// marker free.

#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Object;
}

namespace game {

class SpawnPosition : public engine::Component {
public:
    engine::Ref<engine::Object> mySpawnedObject;

    /// True while the object occupying the marker still exists.
    bool HasSpawnedObject() const { return mySpawnedObject.Get() != nullptr; }
};

} // namespace game
