/*
 * Connects a component to its object and, through it, to the world that runs it. Apart from
 * SetEnabled, the functions that go through object_ need an attached component.
 */
#include "engine/scene/component.h"

#include "engine/scene/object.h"
#include "engine/scene/registry.h"
#include "engine/scene/world.h"

namespace engine {

uint32_t SlotOf(const Component* component) {
    return component->Slot();
}

Component::~Component() {
    // Slot 0 stands for no handle, so there is nothing to release.
    if (slot_ != 0) {
        HandleTable::Release(slot_);
    }
}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

World& Component::GetWorld() const {
    return object_->GetWorld();
}

const Time& Component::GetTime() const {
    return object_->GetWorld().GetTime();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // A component not yet attached (scene data switching it off while it is built) only keeps the flag; attaching
    // it reads the flag.
    if (destroyed_ || inBatch_ || object_ == nullptr) {
        return;
    }
    // Enabling under an inactive object passes false: the flag is kept, but the component does not
    // run yet.
    object_->GetWorld().SetComponentRunning(*this, enabled && object_->ActiveInHierarchy());
}

const std::string& Component::TypeName() const {
    static const std::string unregistered = "Component";
    // The name is returned by reference, so the fallback is a static string that outlives the
    // call.
    return info_ != nullptr ? info_->name : unregistered;
}

void Component::StartRoutine(Routine routine) {
    object_->GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    object_->GetWorld().Routines().StopAll(*this);
}

} // namespace engine
