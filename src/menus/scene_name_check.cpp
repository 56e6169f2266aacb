/*
 * Collects the names of the scene files, then walks each readable JSON document under prefabs and
 * scenes and reports references to other names. The walk recurses through arrays and objects and
 * extends a pointer string on the way, so a problem can say where it was found. At each object it
 * tests for component fields and for event bindings, and both tests end in CheckName.
 */
#include "menus/scene_name_check.h"

#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace game {

namespace {

// Fields of the scene-flow components that hold scene names (one name or a list).
struct SceneField {
    // The component type as written in the JSON, compared exactly, so a renamed component or field
    // needs its row here changed too.
    const char* component;
    const char* field;
};
constexpr SceneField kSceneFields[] = {
    {"LevelManager", "availableGameLevels"},
    {"LoadRandomLevel", "availableScenes"},
    {"RandomLevelManager", "availableSimpleScenes"},
    {"RandomLevelManager", "availableAdvancedScenes"},
    {"HideIfSceneMissing", "scenes"},
    {"WaitAndLoadLevel", "levelToLoad"},
};
// Operations whose argument is a scene name.
constexpr SceneField kSceneCalls[] = {{"LoadLevel", "LoadLevelNow"}, {"LoadLevel", "WaitAndLoadLevel"}};

// Holds the known names and appends to the caller's problem list, which must outlive it because
// only a reference is kept.
class Checker {
public:
    Checker(std::set<std::string> scenes, std::vector<std::string>& problems)
        : scenes_(std::move(scenes)), problems_(problems) {}

    // Visits value and everything below it depth first. The pointer is empty at the root and grows
    // by "/key" or "/index", for example "/objects/2/scenes/0".
    void Walk(const engine::Json& value, const std::string& label, const std::string& pointer) {
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                Walk(value[i], label, pointer + "/" + std::to_string(i));
            }
            return;
        }
        if (!value.is_object()) {
            return;
        }
        // An object with a "type" string is taken as a component whose fields sit beside that key.
        if (value.contains("type") && value["type"].is_string()) {
            CheckFields(value["type"].get<std::string>(), value, label, pointer);
        }
        CheckBinding(value, label, pointer);
        for (const auto& [key, child] : value.items()) {
            // Prefab overrides name components by type: {"components": {"LevelManager": {fields}}}.
            if (key == "components" && child.is_object()) {
                for (const auto& [type, fields] : child.items()) {
                    CheckFields(type, fields, label, pointer + "/components/" + type);
                }
            }
            // Goes on into the children even after a match, because event bindings can be nested
            // inside a component's fields.
            Walk(child, label, pointer + "/" + key);
        }
    }

private:
    // Accepts both written forms of a scene reference, the bare string and the m_SceneName object.
    // A value that is neither is passed over without a problem.
    void CheckName(const engine::Json& name, const std::string& label, const std::string& pointer) {
        const engine::Json* text = &name;
        if (name.is_object() && name.contains("m_SceneName")) {
            text = &name["m_SceneName"];
        }
        if (text->is_string() && scenes_.count(text->get<std::string>()) == 0) {
            problems_.push_back(label + ":" + pointer + ": no scene named \"" + text->get<std::string>() + "\"");
        }
    }

    void CheckFields(const std::string& type, const engine::Json& fields, const std::string& label,
                     const std::string& pointer) {
        if (!fields.is_object()) {
            return;
        }
        // There is no early exit after a match, since one type can have several rows, as
        // RandomLevelManager does.
        for (const SceneField& known : kSceneFields) {
            if (type != known.component || !fields.contains(known.field)) {
                continue;
            }
            const engine::Json& value = fields[known.field];
            const std::string at = pointer + "/" + known.field;
            // A list gets one check per entry with its index in the pointer; a single value is
            // checked under the field's own pointer.
            if (value.is_array()) {
                for (size_t i = 0; i < value.size(); ++i) {
                    CheckName(value[i], label, at + "/" + std::to_string(i));
                }
            } else {
                CheckName(value, label, at);
            }
        }
    }

    void CheckBinding(const engine::Json& entry, const std::string& label, const std::string& pointer) {
        // All three keys must be present before the lookups below, which read a const object and
        // cannot add a missing key.
        if (!entry.contains("call") || !entry.contains("component") || !entry.contains("arg")) {
            return;
        }
        // Component and operation must match in the same row; the same operation name on another
        // component is not a scene load.
        const bool loads = std::any_of(std::begin(kSceneCalls), std::end(kSceneCalls), [&](const SceneField& call) {
            return entry["component"] == call.component && entry["call"] == call.field;
        });
        if (loads) {
            CheckName(entry["arg"], label, pointer + "/arg");
        }
    }

    std::set<std::string> scenes_;
    std::vector<std::string>& problems_;
};

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting keeps the order of the reported problems stable
    // between runs.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::vector<std::string> UnknownSceneNames(const std::string& assetRoot) {
    const std::filesystem::path root(assetRoot);
    std::set<std::string> scenes;
    std::error_code error;
    // Only files directly in scenes supply names, while JsonFiles also descends into subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(root / "scenes", error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // The stem is the name without its extension: "Menu.json" gives "Menu".
            scenes.insert(entry.path().stem().string());
        }
    }
    std::vector<std::string> problems;
    Checker checker(scenes, problems);
    // The set of names is complete before this loop starts, so a scene may refer to one that is
    // checked later.
    for (const char* folder : {"prefabs", "scenes"}) {
        for (const std::filesystem::path& file : JsonFiles(root / folder)) {
            std::string text;
            engine::Json document;
            std::string parseError;
            if (engine::ReadTextFile(file.string(), text) &&
                engine::ParseJsonWithComments(text, document, parseError)) {
                // The label is the path relative to the asset root with forward slashes, so
                // messages look the same on each platform.
                checker.Walk(document, std::filesystem::relative(file, root).generic_string(), "");
            }
        }
    }
    return problems;
}

} // namespace game
