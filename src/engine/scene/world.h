#pragma once

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/object.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/time.h"
#include "engine/scene/world_system.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Registry;
class SceneLoader;

/// The host: owns the objects of the running scene (and those that survive loads), runs the frame, finds things.
class World {
public:
    /// registry describes the component types scene files may use; it must outlive the world.
    explicit World(const Registry& registry);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    const Registry& GetRegistry() const { return registry_; }
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    RoutineScheduler& Routines() { return routines_; }

    /// Creates an active object at the root (or under parent) with an identity transform.
    Object& CreateObject(std::string name = "Object", Transform* parent = nullptr);
    /// Destroys an object and its descendants at the end of the frame; hooks stop at once.
    void Destroy(Object& object);
    /// Destroys one component at the end of the frame.
    void Destroy(Component& component);
    /// Destroys an object and its descendants now; memory is reclaimed at the end of the frame.
    void DestroyImmediate(Object& object);
    /// Destroys an object after seconds of scaled time (0: at the end of this frame).
    void Destroy(Object& object, float delaySeconds);
    /// Marks a root object (and so its subtree) to survive scene loads; a child's root is marked instead.
    void DontDestroyOnLoad(Object& object);

    /// Clones a template or a live object at a world position and rotation, optionally under a parent. The clone's
    /// create hooks run inside this call, its start hooks before its first update.
    Object& Clone(const Object& source, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    /// Clones keeping the source's local pose, under parent (or at the root).
    Object& Clone(const Object& source, Transform* parent = nullptr);

    /// First component of type T on an active object with the component enabled, in creation order.
    template <typename T> T* FindFirst() const;
    /// Every component of type T, in creation order; inactive ones too when includeInactive (templates never).
    template <typename T> std::vector<T*> FindAll(bool includeInactive = false) const;
    /// Every component of type T including those on stored templates.
    template <typename T> std::vector<T*> FindAllIncludingTemplates() const;
    /// First active object with this tag, or null.
    Object* FindWithTag(const std::string& tag) const;
    /// Every active object with this tag.
    std::vector<Object*> FindAllWithTag(const std::string& tag) const;
    /// First active object with this name, or null.
    Object* FindByName(const std::string& name) const;
    /// Root objects in order (templates excluded).
    std::vector<Object*> Roots() const;

    /// Runs one frame of realDeltaSeconds of real time.
    void Step(float realDeltaSeconds);
    /// Asks for a scene to be loaded by name at the end of the frame; unknown names log a line and load nothing.
    void LoadScene(const std::string& name);
    /// Name of the scene loaded last ("" before any).
    const std::string& ActiveSceneName() const { return activeSceneName_; }
    /// Replaces the scene now (used by hosts and tests between frames). A scene with load errors is not started:
    /// nothing of it stays and false is returned, with the error lines in SceneLoadErrors().
    bool LoadSceneNow(const std::string& name);
    /// Error lines of the last scene load that failed ("" lines never; empty after a good load).
    const std::vector<std::string>& SceneLoadErrors() const { return sceneLoadErrors_; }
    /// Called when a scene asked for with LoadScene fails to load (the world is then empty but for survivors).
    void SetSceneLoadFailedHandler(std::function<void(const std::string& scene)> handler) {
        loadFailed_ = std::move(handler);
    }
    /// Loads a scene from JSON text now under a given name (tests and tools).
    bool LoadSceneFromText(const std::string& name, const std::string& jsonText);
    /// Folder that holds scenes/ and prefabs/.
    void SetAssetRoot(std::string root);
    const std::string& AssetRoot() const { return assetRoot_; }
    SceneLoader& Loader();

    /// The system of type T, created on first use.
    template <typename T> T& GetSystem();
    /// The system of type T if it exists, else null.
    template <typename T> T* FindSystem() const;

    /// Called by Object and Component when their state changes; not for game code.
    void OnComponentAdded(Component& component);
    void SetComponentRunning(Component& component, bool shouldRun);
    void RefreshActive(Object& object);
    void OnParentChanged(Object& object, Transform* oldParent);
    ChildList& RootList() { return roots_; }
    /// Objects created during a batch get no hooks until the batch ends (scene load, clone).
    void BeginBatch();
    void EndBatch();
    /// Holder of stored templates: inactive, never updated, survives loads.
    Object& TemplateRoot();
    /// Every live object, in creation order.
    const std::vector<Object*>& AllObjects() const { return objects_; }
    /// Every live component, in creation order.
    const std::vector<Component*>& AllComponents() const { return components_; }
    /// Counts calls that marked objects or components destroyed, so that systems search their lists for destroyed
    /// members only when it changed.
    uint64_t DestroyRequests() const { return destroyRequests_; }
    /// Changes whenever an object gains or loses a component or a child, a child moves among its siblings, an
    /// object changes parent, or a system is created: caches of looked-up components compare it.
    uint64_t StructureVersion() const { return structureVersion_; }
    /// Called by Transform when it reorders children; not for game code.
    void NoteStructureChanged() { ++structureVersion_; }
    /// Runs every queued start hook (tests use it after adding components by hand).
    void RunPendingStarts();
    /// Called when an exception escapes a hook: writes one error line naming the object and component.
    static void ReportFault(const Component* component, const char* where, const std::exception_ptr& error);

private:
    friend class Object;

    // Components that override one per-frame hook, in run order. Components started while their phase runs wait in
    // incoming until the pass ends, so the pass walks an array that does not move under it.
    struct Phase {
        uint32_t bit;
        std::vector<Component*> members;
        std::vector<Component*> incoming;
        bool running = false;
    };

    static bool RunsBefore(const Component* a, const Component* b);
    template <typename Hook> void RunPhase(Phase& phase, const char* name, Hook hook);
    Object& CloneTree(const Object& source, Transform* parent, RefRemap& remap, std::vector<Component*>& made);
    /// Copies one object and its components, without children.
    Object& CloneOne(const Object& source, Transform* parent, RefRemap& remap, std::vector<Component*>& made);
    void MarkDestroyed(Object& object);
    void RunDelayedDestroys();
    void LoadPendingScene();
    /// Records the outcome of a scene load; returns loaded.
    bool FinishLoad(bool loaded);
    void InsertIntoPhases(Component& component);
    static void InsertIntoPhase(std::vector<Component*>& members, Component& component);
    void DestroyNow(Object& object);
    /// Runs the teardown hooks of one object whose children are gone, and detaches it.
    void TearDown(Object& object);
    /// Updates one object's active state and hooks; true when it changed, so its children need a look.
    bool RefreshActiveSelf(Object& object);
    void DestroyComponentNow(Component& component);
    // OnDisable (when running) then OnDestroy (when created), each guarded.
    void RunTeardownHooks(Component& component);
    void FlushDestroyed();
    void UnloadScene();
    void ActivateBatch();
    void RunCreateAndEnable(Component& component);
    void SortedSystems(std::vector<WorldSystem*>& out) const;

    const Registry& registry_;
    Time time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<Object>> owned_;
    std::vector<Object*> objects_;
    std::vector<Component*> components_;
    // Changes whenever components_ does; FindAll keeps, per type asked for, the components of that type as of a
    // version, so that a frame's lookups cost the matches instead of a cast of every component in the world.
    uint64_t componentsVersion_ = 0;
    uint64_t destroyRequests_ = 0;
    uint64_t structureVersion_ = 1;
    struct TypeMatches {
        uint64_t version = ~uint64_t{0};
        std::vector<Component*> components;
    };
    mutable std::unordered_map<std::type_index, TypeMatches> typeMatches_;
    ChildList roots_;
    Phase fixedPhase_{kHookFixedUpdate, {}, {}, false};
    Phase updatePhase_{kHookUpdate, {}, {}, false};
    Phase latePhase_{kHookLateUpdate, {}, {}, false};
    std::vector<Component*> pendingStarts_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<std::pair<Ref<Object>, double>> delayedDestroy_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Component*> batchComponents_;
    int batchDepth_ = 0;
    uint64_t nextSequence_ = 1;
    double fixedAccumulator_ = 0;
    std::string activeSceneName_;
    std::vector<std::string> sceneLoadErrors_;
    std::function<void(const std::string& scene)> loadFailed_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::string assetRoot_;
    std::unique_ptr<SceneLoader> loader_;
    Object* templateRoot_ = nullptr;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;
    // The frame's copy of systemOrder_ (a system created mid-frame joins next frame), kept to reuse its memory.
    std::vector<WorldSystem*> frameSystems_;
    bool componentsDirty_ = false;
    bool objectsDirty_ = false;
};

template <typename T> T* World::FindFirst() const {
    for (Component* component : components_) {
        if (component->IsDestroyed() || !component->IsActiveAndEnabled()) {
            continue;
        }
        if (auto* typed = dynamic_cast<T*>(component)) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> World::FindAll(bool includeInactive) const {
    TypeMatches& matches = typeMatches_[std::type_index(typeid(T))];
    if (matches.version != componentsVersion_) {
        matches.components.clear();
        for (Component* component : components_) {
            if (dynamic_cast<T*>(component) != nullptr) {
                matches.components.push_back(component);
            }
        }
        matches.version = componentsVersion_;
    }
    std::vector<T*> found;
    for (Component* component : matches.components) {
        if (component->IsDestroyed()) {
            continue;
        }
        if (!includeInactive && !component->IsActiveAndEnabled()) {
            continue;
        }
        if (includeInactive && component->GetObject().IsTemplate()) {
            continue;
        }
        found.push_back(dynamic_cast<T*>(component)); // T may be an interface beside Component
    }
    return found;
}

template <typename T> std::vector<T*> World::FindAllIncludingTemplates() const {
    std::vector<T*> found;
    for (Component* component : components_) {
        if (auto* typed = dynamic_cast<T*>(component); typed != nullptr && !component->IsDestroyed()) {
            found.push_back(typed);
        }
    }
    return found;
}

template <typename T> T& World::GetSystem() {
    auto it = systems_.find(typeid(T));
    if (it != systems_.end()) {
        return static_cast<T&>(*it->second);
    }
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    systems_.emplace(typeid(T), std::move(system));
    systemOrder_.clear();
    ++structureVersion_;
    return ref;
}

template <typename T> T* World::FindSystem() const {
    auto it = systems_.find(typeid(T));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
}

} // namespace engine
