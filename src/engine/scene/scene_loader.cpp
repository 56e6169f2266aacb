/*
 * Turns scene and prefab JSON into objects of a world and collects one error line per problem
 * instead of stopping at the first. Text is parsed into a document, and a BuildContext then walks
 * it recursively, creating objects, filling component fields and instantiating prefabs. References
 * are queued during the walk with the scope they were written in, and ResolveAll looks them up
 * once the objects they may name exist. Building happens between BeginBatch and EndBatch of the
 * world, so a failed scene can be destroyed before the batch ends. Parsed prefabs and built
 * templates are kept per path in the loader and shared by later loads.
 */
#include "engine/scene/scene_loader.h"

#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {

// An empty file counts as read: inserting an empty stream buffer sets the fail bit on buffer, not
// on in, so out becomes empty and the result is true. When the file cannot be opened, out keeps
// its old content.
bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

namespace {

/// Raised by the parser callback when the document nests deeper than kMaxJsonDepth.
struct TooDeep {
    int depth;
};

} // namespace

// Each failure ends in a catch block that fills error, then falls through to the reset of out at
// the end, so a caller that gets false finds a null value there and not what it passed in.
bool ParseJsonWithComments(const std::string& text, Json& out, std::string& error) {
    // The callback sees every value as it opens, so a document nested too deeply stops before it is built.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        // The outermost value opens at depth 0. With a limit of 256, containers at depths 0 to 255
        // pass, and one opening at depth 256, the 257th level, is refused.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            throw TooDeep{depth};
        }
        // Returning false would drop the value from the result without an error, so the callback
        // accepts everything it does not throw for.
        return true;
    };
    try {
        // The two flags let the parser throw on bad syntax, which the catch blocks below rely on,
        // and make it skip comments.
        out = Json::parse(text, limitDepth, true, true);
        return true;
    } catch (const TooDeep&) {
        error = "values are nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const Json::exception& e) {
        // Parse errors, and numbers out of a double's range (out_of_range 406), among others.
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("cannot be read: ") + e.what();
    }
    out = Json();
    return false;
}

namespace {

// The namespace in which references are looked up. A file has one and each prefab instance gets
// its own, so two instances of one prefab can use the same ids without clashing. The object
// pointers do not own anything.
struct Scope {
    std::map<std::string, Object*> ids;
    Object* root = nullptr;          // prefab scope: the instance root; scene scope: null
    std::vector<Object*> sceneRoots; // scene scope: the roots this file created
};

} // namespace

/// Builds objects from JSON and resolves references once the whole tree exists.
class BuildContext : public LoadContext {
public:
    // The first scope belongs to the file itself. It is current whenever no prefab instance is
    // being built, so CurrentScope yields it after the outermost BuildObject returns.
    BuildContext(SceneLoader& loader, World& world, std::string file)
        : LoadContext(world.GetRegistry(), std::move(file)), loader_(loader), world_(world) {
        scopes_.push_back(std::make_unique<Scope>());
        scope_ = scopes_.back().get();
    }

    // Scope, file and pointer are captured now because the walk has moved on by the time
    // ResolveAll runs; without them a reference inside a prefab would be looked up, and reported,
    // as if it stood in the outer file.
    void DeferReference(const std::string& path, std::function<void(Object*)> resolve) override {
        deferred_.push_back({scope_, path, File(), Pointer(), std::move(resolve)});
    }

    Object* LoadTemplate(const std::string& path) override { return loader_.LoadTemplate(path); }

    // Does nothing unless validation switched the check on. An empty path means no asset and
    // passes. A relative path is taken from the asset root and an absolute one as it stands. The
    // error_code overload makes a failed query count as a missing file instead of throwing.
    void CheckAssetPath(const std::string& path) override {
        if (!checkAssets_ || path.empty()) {
            return;
        }
        const std::filesystem::path file(path);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(
                file.is_absolute() ? file : std::filesystem::path(world_.AssetRoot()) / file, ec)) {
            Error("asset file '" + path + "' does not exist");
        }
    }
    /// Validation also checks that the files the data names exist.
    void SetCheckAssets(bool check) { checkAssets_ = check; }

    Object* BuildObject(const Json& description, Transform* parent);
    /// Objects built under this parent count as the file's roots (validation builds under a holder).
    void SetTopLevelParent(Transform* parent) { topLevelParent_ = parent; }
    void ResolveAll();
    Scope& CurrentScope() { return *scope_; }

private:
    // A reference waiting for ResolveAll, with the place it was written at for the error line.
    struct Deferred {
        Scope* scope;
        std::string path;
        std::string file;
        std::string pointer;
        std::function<void(Object*)> resolve;
    };

    Object* BuildObjectAtDepth(const Json& description, Transform* parent);
    Object* InstantiatePrefab(const Json& description, Transform* parent);
    void ApplyHeader(Object& object, const Json& description, bool isInstance);
    void ApplyTransform(Object& object, const Json& description);
    void ApplyRect(Object& object, const Json& description);
    void AddComponents(Object& object, const Json& list);
    void ReadFields(Component& component, const ComponentInfo& info, const Json& description, bool skipHeaderKeys);
    void ApplyOverrides(Object& root, const Json& overrides);
    Object* Resolve(const Scope& scope, const std::string& path) const;

    SceneLoader& loader_;
    World& world_;
    bool checkAssets_ = false;
    // Held by pointer so that a scope keeps its address when the vector grows, and kept until the
    // context ends, because deferred_ entries still point at scopes of prefab instances that are
    // long finished.
    std::vector<std::unique_ptr<Scope>> scopes_;
    Scope* scope_ = nullptr;
    std::vector<Deferred> deferred_;
    // Paths of the prefabs being built right now, outermost first. If a includes b and b includes
    // a again, the second a is found here and refused.
    std::vector<std::string> prefabStack_;
    Transform* topLevelParent_ = nullptr;
    // Number of BuildObject calls in progress. It runs on through prefab instances, which is what
    // bounds the recursion across files.
    int depth_ = 0;
};

namespace {

/// Deepest chain of objects one load builds, counting objects inside prefab instances.
constexpr int kMaxObjectDepth = 256;

// Keys accepted on plain objects and prefab instances alike. A key handled by the builder must be
// listed here too, or it is reported as unknown.
const std::set<std::string> kObjectKeys = {"name", "id",         "tag",      "layer",  "active",    "transform",
                                           "rect", "components", "children", "prefab", "overrides", "comment"};

Object* FindPath(Object& from, const std::string& path) {
    Transform* found = from.GetTransform().Find(path);
    return found != nullptr ? &found->GetObject() : nullptr;
}

} // namespace

Object* BuildContext::BuildObject(const Json& description, Transform* parent) {
    // Each file's nesting is bounded by the JSON reader; this bounds chains of prefabs too, so building recurses
    // at most this deep.
    if (depth_ >= kMaxObjectDepth) {
        Error("objects are nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    // A prefab instance takes two levels, one for its description and one for the root of the
    // prefab, because InstantiatePrefab comes back through BuildObject.
    ++depth_;
    Object* built = BuildObjectAtDepth(description, parent);
    --depth_;
    return built;
}

// Returns null when the description is not an object or its prefab cannot be built. Other problems
// are recorded and the object is still returned, so one load reports as many errors as it can.
// Every Push needs its Pop on each path, since the pushed keys form the JSON pointer in error
// lines.
Object* BuildContext::BuildObjectAtDepth(const Json& description, Transform* parent) {
    if (!description.is_object()) {
        Error("expected an object, found " + JsonTypeName(description));
        return nullptr;
    }
    // An unknown key is reported but does not stop the build; the rest of the description is still
    // read.
    for (auto it = description.begin(); it != description.end(); ++it) {
        if (kObjectKeys.count(it.key()) == 0) {
            Push(it.key());
            Error("unknown key '" + it.key() + "'");
            Pop();
        }
    }
    if (description.contains("prefab")) {
        return InstantiatePrefab(description, parent);
    }
    std::string name = "Object";
    if (description.contains("name")) {
        Push("name");
        FieldCodec<std::string>::Read(description["name"], name, *this);
        Pop();
    }
    Object& object = world_.CreateObject(name, parent);
    // Roots are recorded for two uses: Resolve starts scene paths from them, and BuildSceneText
    // destroys them when a load fails. In a normal load both parents are null; in scene validation
    // the parent is the holder, so its direct children count as roots.
    if (parent == topLevelParent_ || parent == nullptr) {
        scope_->sceneRoots.push_back(&object);
    }
    ApplyHeader(object, description, false);
    if (description.contains("components")) {
        Push("components");
        AddComponents(object, description["components"]);
        Pop();
    }
    if (description.contains("children")) {
        Push("children");
        if (!description["children"].is_array()) {
            Error("expected an array of objects");
        } else {
            for (size_t i = 0; i < description["children"].size(); ++i) {
                Push(i);
                BuildObject(description["children"][i], &object.GetTransform());
                Pop();
            }
        }
        Pop();
    }
    return &object;
}

// Applies the keys shared by plain objects, prefab instances and overrides. Keys that are absent
// leave the object as it is, so an instance keeps whatever its prefab set. The name is read only
// for instances, because a plain object received its name when it was created.
void BuildContext::ApplyHeader(Object& object, const Json& description, bool isInstance) {
    if (isInstance && description.contains("name")) {
        Push("name");
        FieldCodec<std::string>::Read(description["name"], object.name, *this);
        Pop();
    }
    // The id goes into the current scope. For a prefab instance that is the scope of the
    // surrounding file, as InstantiatePrefab has switched back by then, so the file can refer to
    // the instance by this id.
    if (description.contains("id")) {
        Push("id");
        std::string id;
        if (FieldCodec<std::string>::Read(description["id"], id, *this)) {
            // A duplicate is an error, yet the later object takes over the id, so references still
            // resolve and the load can go on to find further problems.
            if (scope_->ids.count(id) != 0) {
                Error("id '" + id + "' is used twice");
            }
            scope_->ids[id] = &object;
        }
        Pop();
    }
    if (description.contains("tag")) {
        Push("tag");
        FieldCodec<std::string>::Read(description["tag"], object.tag, *this);
        Pop();
    }
    if (description.contains("layer")) {
        Push("layer");
        FieldCodec<int>::Read(description["layer"], object.layer, *this);
        Pop();
    }
    if (description.contains("active")) {
        Push("active");
        bool active = true;
        if (FieldCodec<bool>::Read(description["active"], active, *this)) {
            object.SetActive(active);
        }
        Pop();
    }
    if (description.contains("transform")) {
        Push("transform");
        ApplyTransform(object, description["transform"]);
        Pop();
    }
    if (description.contains("rect")) {
        Push("rect");
        ApplyRect(object, description["rect"]);
        Pop();
    }
}

// Changes only the parts that are named: an instance giving just a position keeps the rotation and
// scale of its prefab. A part whose value cannot be read is left unchanged as well.
void BuildContext::ApplyTransform(Object& object, const Json& description) {
    if (!description.is_object()) {
        Error("expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    Transform& transform = object.GetTransform();
    for (auto it = description.begin(); it != description.end(); ++it) {
        Push(it.key());
        if (it.key() == "position") {
            Vec3 position = transform.LocalPosition();
            if (FieldCodec<Vec3>::Read(it.value(), position, *this)) {
                transform.SetLocalPosition(position);
            }
        } else if (it.key() == "rotation") {
            Quat rotation;
            if (FieldCodec<Quat>::Read(it.value(), rotation, *this)) {
                transform.SetLocalRotation(rotation);
            }
        } else if (it.key() == "scale") {
            Vec3 scale(1);
            // A single number scales all axes, so 2 gives (2, 2, 2). It is range-checked first
            // because JSON numbers are doubles and may not fit a float.
            if (it.value().is_number() && !FitsFloat(it.value())) {
                Error("number out of range");
            } else if (it.value().is_number()) {
                scale = Vec3(it.value().get<float>());
                transform.SetLocalScale(scale);
            } else if (FieldCodec<Vec3>::Read(it.value(), scale, *this)) {
                // Two numbers describe a flat scale and z is set to 1, so [2, 3] gives (2, 3, 1).
                if (it.value().is_array() && it.value().size() == 2) {
                    scale.z = 1;
                }
                transform.SetLocalScale(scale);
            }
        } else {
            Error("unknown transform key '" + it.key() + "'");
        }
        Pop();
    }
}

// The rect is stored in a component looked up by its registered name. One that is already there,
// for example from the prefab, is updated in place, so fields not named keep their values;
// otherwise a new one is created.
void BuildContext::ApplyRect(Object& object, const Json& description) {
    const ComponentInfo* info = GetRegistry().Find("RectTransform");
    if (info == nullptr) {
        Error("rect transforms are not available (no RectTransform type registered)");
        return;
    }
    Component* rect = nullptr;
    for (const auto& c : object.Components()) {
        if (info->isInstance(*c)) {
            rect = c.get();
        }
    }
    if (rect == nullptr) {
        std::unique_ptr<Component> fresh = info->create();
        rect = fresh.get();
        // Fields are filled before the component is attached, so the object receives it already
        // configured. The header keys are not skipped here: in a rect, a key such as \"type\" is
        // treated as a field name.
        ReadFields(*rect, *info, description, false);
        object.AddComponentInstance(std::move(fresh), info, info->hookMask);
        return;
    }
    ReadFields(*rect, *info, description, false);
}

// Passes each value to the reader registered for its key. Fields not mentioned keep what the
// component already holds, which are the defaults for a new component and the prefab's values for
// an override. With skipHeaderKeys, the keys that the caller handles or that carry no data are
// passed over instead of being reported as unknown fields.
void BuildContext::ReadFields(Component& component, const ComponentInfo& info, const Json& description,
                              bool skipHeaderKeys) {
    if (!description.is_object()) {
        Error("expected an object of fields");
        return;
    }
    for (auto it = description.begin(); it != description.end(); ++it) {
        const std::string& key = it.key();
        if (skipHeaderKeys && (key == "type" || key == "enabled" || key == "comment")) {
            continue;
        }
        Push(key);
        if (const FieldInfo* field = info.FindField(key)) {
            field->read(component, it.value(), *this);
        } else {
            Error("component '" + info.name + "' has no field '" + key + "'");
        }
        Pop();
    }
}

// Attaches components in list order. A faulty entry is reported and skipped while the others are
// still added; each early exit must pop the index it pushed, or later errors would point to the
// wrong place.
void BuildContext::AddComponents(Object& object, const Json& list) {
    if (!list.is_array()) {
        Error("expected an array of components");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Push(i);
        const Json& description = list[i];
        if (!description.is_object() || !description.contains("type") || !description["type"].is_string()) {
            Error("expected {\"type\": \"ComponentName\", ...}");
            Pop();
            continue;
        }
        const std::string type = description["type"].get<std::string>();
        const ComponentInfo* info = GetRegistry().Find(type);
        if (info == nullptr) {
            Push("type");
            Error("unknown component '" + type + "'");
            // Two pops: this one removes \"type\", the next one the list index.
            Pop();
            Pop();
            continue;
        }
        // The component is configured while this function still owns it and is attached
        // afterwards. The raw pointer stays usable because only ownership moves, not the
        // component.
        std::unique_ptr<Component> component = info->create();
        Component* raw = component.get();
        if (description.contains("enabled")) {
            Push("enabled");
            bool enabled = true;
            if (FieldCodec<bool>::Read(description["enabled"], enabled, *this)) {
                raw->SetEnabled(enabled);
            }
            Pop();
        }
        ReadFields(*raw, *info, description, true);
        object.AddComponentInstance(std::move(component), info, info->hookMask);
        Pop();
    }
}

// Builds the prefab in a scope of its own, then returns to the outer scope and applies what the
// instance adds: header, overrides, components and children, in that order. Overrides come before
// the additions, so their paths are matched against the prefab's own objects and components.
Object* BuildContext::InstantiatePrefab(const Json& description, Transform* parent) {
    Push("prefab");
    if (!description["prefab"].is_string()) {
        Error("expected a prefab path");
        Pop();
        return nullptr;
    }
    const std::string path = description["prefab"].get<std::string>();
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
        Error("prefab '" + path + "' includes itself");
        Pop();
        return nullptr;
    }
    std::string error;
    // The pointer leads into the loader's cache. Map entries do not move on insertion, so it stays
    // valid while nested prefabs are added during the build below.
    const Json* prefab = loader_.PrefabJson(path, error);
    if (prefab == nullptr) {
        Error(error);
        Pop();
        return nullptr;
    }
    Pop();

    // The prefab's own objects resolve their references inside the instance, and report errors in the prefab file.
    Scope* outer = scope_;
    scopes_.push_back(std::make_unique<Scope>());
    scope_ = scopes_.back().get();
    prefabStack_.push_back(path);
    const std::string outerFile = File();
    // Pointers in error lines start from the top of the prefab document while it is built; the
    // outer pointer is kept aside and put back afterwards.
    std::vector<std::string> outerPointer = SwapPointer({});
    SwapFile(path);
    Object* root = BuildObject(*prefab, parent);
    SwapFile(outerFile);
    SwapPointer(std::move(outerPointer));
    // Setting the root after the build is early enough, because references in this scope are not
    // looked up before ResolveAll.
    if (root != nullptr) {
        scope_->root = root;
    }
    prefabStack_.pop_back();
    scope_ = outer;
    // Checked only after stack, scope, file and pointer are restored, so a failed prefab leaves
    // the context ready for the next sibling.
    if (root == nullptr) {
        return nullptr;
    }
    // BuildObject recorded the root in the prefab's scope, if at all; the surrounding file has to
    // list it too in order to find it by name and to discard it on failure.
    if (parent == topLevelParent_ || parent == nullptr) {
        scope_->sceneRoots.push_back(root);
    }
    ApplyHeader(*root, description, true);
    if (description.contains("overrides")) {
        Push("overrides");
        ApplyOverrides(*root, description["overrides"]);
        Pop();
    }
    if (description.contains("components")) {
        Push("components");
        AddComponents(*root, description["components"]);
        Pop();
    }
    // These children belong to the surrounding file: their ids and references use the outer scope
    // although they hang below the prefab's root.
    if (description.contains("children")) {
        Push("children");
        if (description["children"].is_array()) {
            for (size_t i = 0; i < description["children"].size(); ++i) {
                Push(i);
                BuildObject(description["children"][i], &root->GetTransform());
                Pop();
            }
        } else {
            Error("expected an array of objects");
        }
        Pop();
    }
    return root;
}

// Each key is a path of names below the instance root, and the empty key means the root itself. A
// path that matches nothing is an error for that entry only.
void BuildContext::ApplyOverrides(Object& root, const Json& overrides) {
    if (!overrides.is_object()) {
        Error("expected {\"Child/Path\": {...}}");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        Push(it.key());
        Object* target = it.key().empty() ? &root : FindPath(root, it.key());
        if (target == nullptr) {
            Error("the prefab has no object at '" + it.key() + "'");
            Pop();
            continue;
        }
        const Json& change = it.value();
        if (!change.is_object()) {
            Error("expected an object of changes");
            Pop();
            continue;
        }
        for (auto c = change.begin(); c != change.end(); ++c) {
            const std::string& key = c.key();
            if (key == "components") {
                Push("components");
                if (!c.value().is_object()) {
                    Error("expected {\"ComponentType\": {field: value}}");
                } else {
                    for (auto comp = c.value().begin(); comp != c.value().end(); ++comp) {
                        Push(comp.key());
                        const ComponentInfo* info = GetRegistry().Find(comp.key());
                        Component* existing = nullptr;
                        if (info != nullptr) {
                            // The first matching component is the one changed. Overrides do not
                            // add components; a missing one is reported.
                            for (const auto& owned : target->Components()) {
                                if (info->isInstance(*owned)) {
                                    existing = owned.get();
                                    break;
                                }
                            }
                        }
                        if (info == nullptr) {
                            Error("unknown component '" + comp.key() + "'");
                        } else if (existing == nullptr) {
                            Error("object '" + target->name + "' has no component '" + comp.key() + "'");
                        } else {
                            // ReadFields skips \"enabled\", so it is applied here before the
                            // fields.
                            if (comp.value().is_object() && comp.value().contains("enabled") &&
                                comp.value()["enabled"].is_boolean()) {
                                existing->SetEnabled(comp.value()["enabled"].get<bool>());
                            }
                            ReadFields(*existing, *info, comp.value(), true);
                        }
                        Pop();
                    }
                }
                Pop();
            } else if (key == "name" || key == "tag" || key == "layer" || key == "active" || key == "transform" ||
                       key == "rect") {
                // Wrapping the single key in an object lets ApplyHeader do the work. It pushes the
                // key itself, so no Push is needed here, and the wrapper does not show in error
                // pointers.
                Json header = Json::object();
                header[key] = c.value();
                ApplyHeader(*target, header, true);
            } else {
                Push(key);
                Error("unknown override key '" + key + "'");
                Pop();
            }
        }
        Pop();
    }
}

// Knows three forms. \"#door\" looks up the id door in this scope. In a prefab, \".\" is the
// instance root and other paths start below it, without its name. In a scene, the first name
// selects a root and the rest is followed from there. Returns null when nothing matches.
Object* BuildContext::Resolve(const Scope& scope, const std::string& path) const {
    if (path[0] == '#') {
        auto it = scope.ids.find(path.substr(1));
        return it == scope.ids.end() ? nullptr : it->second;
    }
    if (scope.root != nullptr) {
        if (path == ".") {
            return scope.root;
        }
        return FindPath(*scope.root, path);
    }
    // For \"Canvas/Panel/Title\", first is \"Canvas\" and \"Panel/Title\" is searched below it.
    // Without a slash, find yields npos and substr keeps the whole path.
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    // Several roots may share a name. They are tried in creation order, and one that lacks the
    // rest of the path does not end the search.
    for (Object* root : scope.sceneRoots) {
        if (root->name == first && !root->IsDestroyed()) {
            if (slash == std::string::npos) {
                return root;
            }
            if (Object* found = FindPath(*root, path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

// Must run after the whole tree is built, so that a reference can name an object that appears
// later in the file. An unresolved reference becomes an error and its resolver is not called.
void BuildContext::ResolveAll() {
    // Index loop: resolving an event entry may defer its argument reference.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Copied, not referenced: the resolver may append to deferred_, which can reallocate the
        // vector while this entry is still in use.
        Deferred entry = deferred_[i];
        Object* target = Resolve(*entry.scope, entry.path);
        if (target == nullptr) {
            const std::string current = File();
            SwapFile(entry.file);
            ErrorAt(entry.pointer, "reference '" + entry.path + "' names no object");
            SwapFile(current);
            continue;
        }
        const std::string current = File();
        // Errors raised by the resolver should name the file that holds the reference, which may
        // be a prefab and not the file being loaded.
        SwapFile(entry.file);
        entry.resolve(target);
        SwapFile(current);
    }
    deferred_.clear();
}

SceneLoader::SceneLoader(World& world) : world_(world) {}

SceneLoader::~SceneLoader() = default;

// Inline scenes are checked first, as in LoadScene. For files this only tests that a regular file
// is there; its content is not parsed, so loading can still fail. Names containing \"..\" or a
// slash are refused without looking at the disk.
bool SceneLoader::SceneExists(const std::string& name) const {
    if (inlineScenes_.count(name) != 0) {
        return true;
    }
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(world_.AssetRoot() + "/scenes/" + name + ".json", ec);
}

std::vector<std::string> SceneLoader::SceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload, a missing scenes folder gives an empty range and therefore an
    // empty list. Subfolders are not searched, and the iteration order is unspecified, hence the
    // sort below.
    for (const auto& entry : std::filesystem::directory_iterator(world_.AssetRoot() + "/scenes", ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An inline scene hides a file of the same name. The label serves both as the path below the asset
// root and as the file name in error lines.
bool SceneLoader::LoadScene(const std::string& name) {
    if (auto it = inlineScenes_.find(name); it != inlineScenes_.end()) {
        return LoadSceneText(name + ".json", it->second);
    }
    const std::string label = "scenes/" + name + ".json";
    std::string text;
    if (!ReadTextFile(world_.AssetRoot() + "/" + label, text)) {
        lastErrors_ = {label + ":/: cannot be read"};
        Log::Error(lastErrors_.back());
        return false;
    }
    return LoadSceneText(label, text);
}

// Shared by loading, which passes no parent and discards on errors, and by validation, which
// passes its holder and removes everything itself. Malformed JSON returns before the batch opens
// and is not logged here; other errors are logged and returned.
std::vector<std::string> SceneLoader::BuildSceneText(const std::string& fileLabel, const std::string& text,
                                                     Transform* parent, bool discardOnErrors, bool checkAssets) {
    Json document;
    std::string parseError;
    if (!ParseJsonWithComments(text, document, parseError)) {
        return {fileLabel + ":/: malformed JSON: " + parseError};
    }
    BuildContext ctx(*this, world_, fileLabel);
    ctx.SetTopLevelParent(parent);
    ctx.SetCheckAssets(checkAssets);
    world_.BeginBatch();
    // A wrong document shape is recorded without returning, so that control still reaches the
    // EndBatch matching the BeginBatch above.
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        ctx.Error("a scene is {\"objects\": [...]}");
    } else {
        ctx.Push("objects");
        for (size_t i = 0; i < document["objects"].size(); ++i) {
            ctx.Push(i);
            ctx.BuildObject(document["objects"][i], parent);
            ctx.Pop();
        }
        ctx.Pop();
    }
    // Must come before the error check, since references that name no object count as errors and
    // also discard the scene.
    ctx.ResolveAll();
    for (const std::string& line : ctx.Errors()) {
        Log::Error(line);
    }
    if (discardOnErrors && !ctx.Errors().empty()) {
        // Still inside the batch, so no hook of the half-built scene has run and none runs now.
        for (Object* root : ctx.CurrentScope().sceneRoots) {
            if (!root->IsDestroyed()) {
                world_.DestroyImmediate(*root);
            }
        }
    }
    world_.EndBatch();
    return ctx.Errors();
}

bool SceneLoader::LoadSceneText(const std::string& fileLabel, const std::string& text) {
    lastErrors_ = BuildSceneText(fileLabel, text, nullptr, true);
    // Only the malformed JSON line still needs logging here; BuildSceneText has already logged the
    // others.
    if (!lastErrors_.empty() && lastErrors_.front().find(":/: malformed JSON") != std::string::npos) {
        Log::Error(lastErrors_.front());
    }
    return lastErrors_.empty();
}

std::vector<std::string> SceneLoader::Validate(const std::string& fileLabel, const std::string& text, bool isPrefab) {
    // Everything is built under an inactive holder so that no component hook runs, then thrown away.
    Object& holder = world_.CreateObject("__validation");
    holder.SetActive(false);
    std::vector<std::string> errors;
    // A prefab file holds one object, which becomes the scope's root so that \".\" and relative
    // paths resolve as they do in an instance. A parse error skips the build but still reaches the
    // removal of the holder.
    if (isPrefab) {
        Json document;
        std::string parseError;
        if (!ParseJsonWithComments(text, document, parseError)) {
            errors.push_back(fileLabel + ":/: malformed JSON: " + parseError);
        } else {
            BuildContext ctx(*this, world_, fileLabel);
            ctx.SetCheckAssets(true);
            world_.BeginBatch();
            if (Object* root = ctx.BuildObject(document, &holder.GetTransform())) {
                ctx.CurrentScope().root = root;
            }
            ctx.ResolveAll();
            world_.EndBatch();
            errors = ctx.Errors();
        }
    } else {
        // Nothing is discarded inside the call, because destroying the holder below removes the
        // objects built under it.
        errors = BuildSceneText(fileLabel, text, &holder.GetTransform(), false, true);
    }
    world_.DestroyImmediate(holder);
    return errors;
}

// Only documents that passed the path check and parsed are cached, so the lookup can come first.
// Failures are not remembered and the file is read again next time. A cached document is reused
// even if the file has changed since.
const Json* SceneLoader::PrefabJson(const std::string& path, std::string& error) {
    if (auto it = prefabCache_.find(path); it != prefabCache_.end()) {
        return &it->second;
    }
    if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/')) {
        error = "prefab path '" + path + "' must stay inside the asset folder";
        return nullptr;
    }
    std::string text;
    if (!ReadTextFile(world_.AssetRoot() + "/" + path, text)) {
        error = "prefab '" + path + "' cannot be read";
        return nullptr;
    }
    Json document;
    std::string parseError;
    if (!ParseJsonWithComments(text, document, parseError)) {
        error = "prefab '" + path + "' is malformed JSON: " + parseError;
        return nullptr;
    }
    // The address of a map entry does not change when others are added, so callers may keep the
    // pointer across further calls.
    return &prefabCache_.emplace(path, std::move(document)).first->second;
}

Object* SceneLoader::LoadTemplate(const std::string& path) {
    // The entry may outlive its object. If the reference no longer yields one, the template is
    // built again and the entry is replaced below.
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (Object* existing = it->second.Get()) {
            return existing;
        }
    }
    std::string error;
    const Json* document = PrefabJson(path, error);
    if (document == nullptr) {
        Log::Error(path + ":/: " + error);
        return nullptr;
    }
    BuildContext ctx(*this, world_, path);
    // A field naming a prefab can bring control here in the middle of a scene load, in which case
    // this batch opens and closes inside the scene's own.
    world_.BeginBatch();
    Object* root = ctx.BuildObject(*document, &world_.TemplateRoot().GetTransform());
    if (root != nullptr) {
        ctx.CurrentScope().root = root;
    }
    ctx.ResolveAll();
    // Errors do not discard a template: as long as a root was built, it is stored and returned.
    // The lines are appended to lastErrors_, so those of earlier template loads are kept.
    for (const std::string& line : ctx.Errors()) {
        Log::Error(line);
    }
    lastErrors_.insert(lastErrors_.end(), ctx.Errors().begin(), ctx.Errors().end());
    world_.EndBatch();
    if (root != nullptr) {
        templates_[path] = root->GetRef();
    }
    return root;
}

// Accepts null for no prefab, a path ending in .json for a template file, and other text as a
// reference to an object. For \"prefabs/x.json\", 14 characters long, the comparison starts at
// position 9. A bare \".json\" has no file name and is treated as a reference.
bool FieldCodec<Prefab>::Read(const Json& value, Prefab& out, LoadContext& ctx) {
    if (value.is_null()) {
        out = Prefab{};
        return true;
    }
    if (!value.is_string()) {
        ctx.Error("expected a prefab path or an object reference, found " + JsonTypeName(value));
        return false;
    }
    const std::string text = value.get<std::string>();
    if (text.size() > 5 && text.compare(text.size() - 5, 5, ".json") == 0) {
        Object* source = ctx.LoadTemplate(text);
        if (source == nullptr) {
            ctx.Error("prefab '" + text + "' could not be loaded");
            return false;
        }
        out.source = Ref<Object>(source);
        return true;
    }
    // The callback writes to out through a reference and may run as late as ResolveAll, so out
    // must stay at its address until then.
    return ReadObjectReference(value, ctx, [&out](Object* object) { out.source = Ref<Object>(object); });
}

} // namespace engine
