/*
 * Ties an object's lifetime to its handle slot and to the components it owns, and tells the world
 * when activity or components change. The constructor takes the slot and the destructor gives it
 * back.
 */
#include "engine/scene/object.h"

#include "engine/scene/world.h"

namespace engine {

uint32_t SlotOf(const Object* object) {
    return object->Slot();
}

const std::vector<std::unique_ptr<Component>>& ComponentsOf(const Object& object) {
    return object.Components();
}

// Returns a separate list of raw pointers, so adding components while walking it does not disturb
// the loop; ownership stays with the object.
std::vector<Component*> ComponentList(Object& object) {
    std::vector<Component*> list;
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed()) {
            list.push_back(component.get());
        }
    }
    return list;
}

Object::Object(World& world, std::string objectName)
    : name(std::move(objectName)), world_(world), transform_(*this), slot_(HandleTable::Acquire(this)) {}

Object::~Object() {
    // Components go first, while the object's slot is still held.
    components_.clear();
    HandleTable::Release(slot_);
}

// The walk starts at the object itself, so the template root counts as well as everything below
// it.
bool Object::IsTemplate() const {
    for (const Transform* at = &transform_; at != nullptr; at = at->Parent()) {
        if (&at->GetObject() == world_.templateRoot_) {
            return true;
        }
    }
    return false;
}

void Object::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        activeSelf_ = destroyed_ ? activeSelf_ : active;
        return;
    }
    activeSelf_ = active;
    world_.RefreshActive(*this);
}

Component* Object::AddComponentInstance(std::unique_ptr<Component> component, const ComponentInfo* info,
                                        uint32_t hookMask) {
    Component* raw = component.get();
    raw->object_ = this;
    raw->info_ = info;
    raw->hookMask_ = hookMask;
    // The slot stores a Component pointer because Ref::Get casts back through Component before
    // reaching the concrete type.
    raw->slot_ = HandleTable::Acquire(raw);
    components_.push_back(std::move(component));
    // Comes last so that the world sees a component with its owner, info, hook mask and slot set.
    world_.OnComponentAdded(*raw);
    return raw;
}

} // namespace engine
