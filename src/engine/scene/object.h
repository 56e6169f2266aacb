#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/transform.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

/// A node of the scene tree: name, tag, layer, active flag, a transform and the components it owns.
class Object {
public:
    Object(World& world, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }

    /// Own active flag.
    bool ActiveSelf() const { return activeSelf_; }
    /// Active flag of this object and every ancestor.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Sets the own flag; enables or disables the components of every object whose hierarchy state changes.
    void SetActive(bool active);
    /// True once Destroy() was asked for this object or an ancestor.
    bool IsDestroyed() const { return destroyed_; }
    /// True when the object survives scene loads.
    bool SurvivesSceneLoad() const { return dontDestroyOnLoad_; }
    /// True for a stored template (prefab) that only serves as a source for clones.
    bool IsTemplate() const;

    /// Adds a component of type T; on an active object its create and enable hooks run at once.
    template <typename T, typename... Args> T* AddComponent(Args&&... args);
    /// Adds an already built component (scene loader, clone).
    Component* AddComponentInstance(std::unique_ptr<Component> component, const struct ComponentInfo* info,
                                    uint32_t hookMask);
    /// First component of type T (or derived from it), or null.
    template <typename T> T* GetComponent() const;
    /// Every component of type T on this object.
    template <typename T> std::vector<T*> GetComponents() const;
    /// First T on this object or a descendant (pre-order); inactive objects only when includeInactive.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants (pre-order).
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or an ancestor.
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Slot in the handle table.
    uint32_t Slot() const { return slot_; }
    /// Weak reference to this object.
    Ref<Object> GetRef() { return Ref<Object>(this); }

private:
    friend class World;
    friend class Transform;

    World& world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t slot_ = 0;
    uint64_t sequence_ = 0;
    size_t ownedIndex_ = 0;
    bool torn_ = false; // hooks of its teardown ran; memory goes at the end of the frame
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
};

template <typename T, typename... Args> T* Object::AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponentInstance(std::move(component), nullptr, HookMaskOf<T>());
    return raw;
}

template <typename T> T* Object::GetComponent() const {
    for (const auto& component : components_) {
        if (component->IsDestroyed()) {
            continue;
        }
        if (auto* typed = dynamic_cast<T*>(component.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> Object::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (auto* typed = dynamic_cast<T*>(component.get()); typed != nullptr && !component->IsDestroyed()) {
            found.push_back(typed);
        }
    }
    return found;
}

// Both walks are depth first in child order, with an explicit stack: hierarchies may be deeper than the call stack.
template <typename T> T* Object::GetComponentInChildren(bool includeInactive) const {
    std::vector<const Object*> pending{this};
    while (!pending.empty()) {
        const Object* at = pending.back();
        pending.pop_back();
        if (!includeInactive && !at->activeInHierarchy_) {
            continue;
        }
        if (T* own = at->GetComponent<T>()) {
            return own;
        }
        const std::vector<Transform*>& children = at->transform_.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back(&(*it)->GetObject());
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    std::vector<const Object*> pending{this};
    while (!pending.empty()) {
        const Object* at = pending.back();
        pending.pop_back();
        if (!includeInactive && !at->activeInHierarchy_) {
            continue;
        }
        for (T* own : at->GetComponents<T>()) {
            found.push_back(own);
        }
        const std::vector<Transform*>& children = at->transform_.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back(&(*it)->GetObject());
        }
    }
    return found;
}

template <typename T> T* Object::GetComponentInParent() const {
    for (const Transform* at = &transform_; at != nullptr; at = at->Parent()) {
        if (T* found = at->GetObject().GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace engine
