#pragma once

// Switches objects off one by one, each after its own delay in game time (hints, intro pieces).

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <vector>

namespace game {

class WaitAndDisableObjects : public engine::Component {
public:
    /// An object and the scaled seconds after start at which it is switched off.
    struct ObjectsAndTime {
        engine::Ref<engine::Object> o;
        float t = 0;
    };

    std::vector<ObjectsAndTime> objectsToDisable;

    void OnStart() override;

private:
    engine::Routine WaitAndDisable(engine::Ref<engine::Object> o, float t);
};

} // namespace game

namespace engine {

/// An entry is written as {"o": object reference, "t": seconds}.
template <> struct FieldCodec<game::WaitAndDisableObjects::ObjectsAndTime> {
    static bool Read(const Json& value, game::WaitAndDisableObjects::ObjectsAndTime& out, LoadContext& ctx);
    static void Remap(game::WaitAndDisableObjects::ObjectsAndTime& entry, const RefRemap& remap) {
        remap.Apply(entry.o);
    }
};

} // namespace engine
