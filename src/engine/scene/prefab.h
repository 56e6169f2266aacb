#pragma once

#include "engine/scene/field_codec.h"
#include "engine/scene/handle.h"

#include <string>

namespace engine {

class Object;

/// A template to clone: a stored prefab ("prefabs/shell.json") or an object of the scene used as a source.
struct Prefab {
    Ref<Object> source;

    /// The source object, or null when the template is missing or was destroyed.
    Object* Get() const { return source.Get(); }
    explicit operator bool() const { return source.Get() != nullptr; }
};

/// A template field is written as a prefab path ending in ".json" or as a reference to a scene object.
template <> struct FieldCodec<Prefab> {
    static bool Read(const Json& value, Prefab& out, LoadContext& ctx);
    // A template stays the same template in a clone, unless it lives inside the cloned tree.
    static void Remap(Prefab& prefab, const RefRemap& remap) { remap.Apply(prefab.source); }
};

} // namespace engine
