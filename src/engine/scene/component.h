#pragma once

#include "engine/scene/component_allocator.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;
class Transform;
class World;
struct Time;
class Collider2D;
struct Collision2D;
class Collider3D;
struct Collision3D;
struct PointerEventData;

/// Hooks a component type overrides that the host calls every frame or step; the rest are called when they happen.
enum HookBits : uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
};

/// Base of every behaviour attached to an object. Hooks do nothing by default; the host calls them in the frame order
/// (input, fixed steps, update, routines, late update, render, end of frame, destroys, scene load).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// Components come from a slab allocator so that passes over them walk memory in order.
    static void* operator new(std::size_t size) { return ComponentAllocator::Allocate(size); }
    static void operator delete(void* pointer, std::size_t size) noexcept { ComponentAllocator::Free(pointer, size); }

    /// Called once when the component first exists on an active object, before any start.
    virtual void OnCreate() {}
    /// Called whenever the component becomes enabled on an active object.
    virtual void OnEnable() {}
    /// Called once, before the component's first update.
    virtual void OnStart() {}
    /// Called every frame.
    virtual void OnUpdate() {}
    /// Called every frame after every update.
    virtual void OnLateUpdate() {}
    /// Called every fixed step (0.02 s of scaled time), before the physics step.
    virtual void OnFixedUpdate() {}
    /// Called whenever the component stops being enabled on an active object.
    virtual void OnDisable() {}
    /// Called once when the component or its object is destroyed.
    virtual void OnDestroy() {}

    /// 2D contacts, dispatched after the physics step; other is the collider of the other object.
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D& other) { (void)other; }
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
    /// 3D contacts, dispatched after the physics step.
    virtual void OnTriggerEnter(Collider3D& other) { (void)other; }
    virtual void OnTriggerExit(Collider3D& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision3D& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision3D& collision) { (void)collision; }

    /// Pointer hooks for user-interface elements (and world objects hit by the pointer raycast).
    virtual void OnPointerEnter(const PointerEventData& event) { (void)event; }
    virtual void OnPointerExit(const PointerEventData& event) { (void)event; }
    virtual void OnPointerDown(const PointerEventData& event) { (void)event; }
    virtual void OnPointerUp(const PointerEventData& event) { (void)event; }
    virtual void OnPointerClick(const PointerEventData& event) { (void)event; }
    virtual void OnDrag(const PointerEventData& event) { (void)event; }

    /// Called when the app is paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }

    /// The object this component is attached to.
    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    /// Frame timing of the world this component lives in.
    const Time& GetTime() const;

    /// Own enabled flag.
    bool Enabled() const { return enabled_; }
    /// Enables or disables; the host calls OnEnable/OnDisable when that changes whether the component runs.
    void SetEnabled(bool enabled);
    /// True when enabled and the object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    /// True after Destroy() was asked for this component or its object.
    bool IsDestroyed() const { return destroyed_; }
    /// Registered type name ("ScoreManager"), or "Component" for unregistered types.
    const std::string& TypeName() const;

    /// First component of type T on the same object.
    template <typename T> T* GetComponent() const;
    /// Weak reference to this component.
    template <typename T> Ref<T> RefTo(T* self) const { return Ref<T>(self); }

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    void StartRoutine(Routine routine);
    /// Ends every routine this component started.
    void StopAllRoutines();

    /// Slot of this component in the handle table.
    uint32_t Slot() const { return slot_; }

private:
    friend class World;
    friend class Object;
    friend class RoutineScheduler;

    // The flags the frame loop reads sit right after the vtable pointer, so one cache line serves the check and the
    // call.
    bool ticking_ = false; // running and not being destroyed: the one flag the per-frame passes check
    bool running_ = false; // enabled and active: OnEnable was called and OnDisable not yet
    bool destroyed_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool inBatch_ = false;
    Object* object_ = nullptr;
    const struct ComponentInfo* info_ = nullptr;
    uint64_t sequence_ = 0;
    uint32_t slot_ = 0;
    uint32_t hookMask_ = 0;
    int executionOrder_ = 0;
    uint32_t routineCount_ = 0;
};

/// The components of an object, in order (lets component code search its object without the full Object type).
const std::vector<std::unique_ptr<Component>>& ComponentsOf(const Object& object);

template <typename T> T* Component::GetComponent() const {
    for (const auto& component : ComponentsOf(*object_)) {
        if (component->IsDestroyed()) {
            continue;
        }
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

/// Compile-time list of the per-frame hooks T overrides (an override declared anywhere between T and Component).
template <typename T> constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) {
        mask |= kHookUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) {
        mask |= kHookLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) {
        mask |= kHookFixedUpdate;
    }
    return mask;
}

} // namespace engine
