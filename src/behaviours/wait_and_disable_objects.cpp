/*
 * Starts one coroutine per entry, so the delays run side by side instead of adding up; the codec
 * below reads those entries from scene data.
 */
#include "behaviours/wait_and_disable_objects.h"

#include "behaviours/scene_data_fault.h"
#include "engine/scene/object.h"

namespace game {

void WaitAndDisableObjects::OnStart() {
    for (const ObjectsAndTime& entry : objectsToDisable) {
        StartRoutine(WaitAndDisable(entry.o, entry.t));
    }
}

// Both parameters are taken by value, so the coroutine keeps its own copies across the wait.
engine::Routine WaitAndDisableObjects::WaitAndDisable(engine::Ref<engine::Object> o, float t) {
    co_await engine::WaitForSeconds(t);
    // Resolved only after the wait, because the object may have gone in the meantime.
    engine::Object* object = o.Get();
    if (object == nullptr) {
        ThrowMissingPart("objectsToDisable entry");
    }
    object->SetActive(false);
}

} // namespace game

namespace engine {

bool FieldCodec<game::WaitAndDisableObjects::ObjectsAndTime>::Read(const Json& value,
                                                                   game::WaitAndDisableObjects::ObjectsAndTime& out,
                                                                   LoadContext& ctx) {
    if (!value.is_object()) {
        ctx.Error("expected an object {\"o\": reference, \"t\": seconds}, found " + JsonTypeName(value));
        return false;
    }
    // A missing key is no error and leaves that field of out as it was.
    bool ok = true;
    if (value.contains("o")) {
        ctx.Push("o");
        ok = FieldCodec<Ref<Object>>::Read(value["o"], out.o, ctx) && ok;
        ctx.Pop();
    }
    if (value.contains("t")) {
        ctx.Push("t");
        // Read stands before ok, so t is still read when o has failed.
        ok = FieldCodec<float>::Read(value["t"], out.t, ctx) && ok;
        ctx.Pop();
    }
    return ok;
}

} // namespace engine
