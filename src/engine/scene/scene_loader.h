#pragma once

#include "engine/scene/field_codec.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;
class Object;
class Transform;

/// Reads scene files (assets/scenes/<Name>.json) and prefab files (assets/prefabs/...) into a world.
///
/// A scene is {"objects": [object, ...]}. An object is {"name", "id", "tag", "layer", "active", "transform":
/// {"position", "rotation" (Euler degrees or a number for z), "scale"}, "rect": {RectTransform fields}, "components":
/// [{"type": "Name", "enabled": bool, field: value, ...}], "children": [object, ...]}. A prefab instance is
/// {"prefab": "prefabs/x.json", the same header keys, "overrides": {"Child/Path": {"active", "name", "tag", "layer",
/// "transform", "components": {"Type": {field: value}}}}, "components": [...], "children": [...]}; a prefab file holds
/// one object. References are "#id" (ids are per file or prefab instance) or a path of names from a root of the file.
/// JSON comments are allowed. Every problem is one error line "file:json-pointer: message"; loading goes on.
class SceneLoader {
public:
    explicit SceneLoader(World& world);
    ~SceneLoader();

    /// True when a scene of that name can be loaded.
    bool SceneExists(const std::string& name) const;
    /// Builds scene name into the world; false when anything was wrong, and then nothing of it stays (no hook ran).
    bool LoadScene(const std::string& name);
    /// Builds a scene from JSON text; fileLabel names it in error lines.
    bool LoadSceneText(const std::string& fileLabel, const std::string& text);
    /// The stored template for a prefab path relative to the asset root, loaded once; null with an error line.
    Object* LoadTemplate(const std::string& path);
    /// Makes a scene loadable by name from text instead of a file (tests).
    void AddInlineScene(const std::string& name, std::string text) { inlineScenes_[name] = std::move(text); }
    /// Every problem of a scene (isPrefab false) or prefab file, without running any hook; nothing stays built.
    std::vector<std::string> Validate(const std::string& fileLabel, const std::string& text, bool isPrefab);
    /// Error lines of the last scene or template load.
    const std::vector<std::string>& LastErrors() const { return lastErrors_; }
    /// Names of the scene files under the asset root, sorted.
    std::vector<std::string> SceneNames() const;

    /// Parsed prefab JSON (cached); null with an error when unreadable.
    const Json* PrefabJson(const std::string& path, std::string& error);

private:
    friend class BuildContext;
    std::vector<std::string> BuildSceneText(const std::string& fileLabel, const std::string& text, Transform* parent,
                                            bool discardOnErrors, bool checkAssets = false);

    World& world_;
    std::map<std::string, std::string> inlineScenes_;
    std::map<std::string, Json> prefabCache_;
    std::map<std::string, Ref<Object>> templates_;
    std::vector<std::string> lastErrors_;
};

/// Reads a whole file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& out);
/// Deepest nesting of arrays and objects an asset may have; deeper documents are rejected unread.
inline constexpr int kMaxJsonDepth = 256;
/// Parses JSON that may contain comments; never throws; false with a message (including line and column) on bad syntax.
bool ParseJsonWithComments(const std::string& text, Json& out, std::string& error);

} // namespace engine
