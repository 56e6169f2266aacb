#pragma once

#include "engine/scene/field_codec.h"

#include <string>
#include <utility>

namespace game {

// A scene name kept in scene data; every list of loadable scenes is an array of it. It reads as its name, so a list
// entry can be handed straight to the scene loader.
class SceneObject {
public:
    SceneObject() = default;
    SceneObject(std::string sceneName) : m_SceneName(std::move(sceneName)) {}
    SceneObject(const char* sceneName) : m_SceneName(sceneName) {}

    operator const std::string&() const { return m_SceneName; }
    const std::string& Name() const { return m_SceneName; }

private:
    friend struct engine::FieldCodec<SceneObject>;
    std::string m_SceneName;
};

} // namespace game

/// A scene reference is written as the scene's name, or as {"m_SceneName": name}.
template <> struct engine::FieldCodec<game::SceneObject> {
    static bool Read(const Json& value, game::SceneObject& out, LoadContext& ctx) {
        const Json* name = &value;
        if (value.is_object() && value.contains("m_SceneName")) {
            name = &value["m_SceneName"];
        }
        if (!name->is_string()) {
            ctx.Error("expected a scene name, found " + JsonTypeName(*name));
            return false;
        }
        out.m_SceneName = name->get<std::string>();
        return true;
    }
    static void Remap(game::SceneObject&, const RefRemap&) {}
};
